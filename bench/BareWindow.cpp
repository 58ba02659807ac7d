// The floor of the start-up benchmark: a Qt Widgets program that shows one
// empty window of the main form's size and nothing else. With --label the
// window also shows one line of text, which is what any text costs on its own.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(711, 557);
    if (argc == 2 && std::strcmp(argv[1], "--label") == 0)
        (new QLabel(QStringLiteral("Banco de Dados"), &window))->move(8, 8);
    window.show();
    return app.exec();
}
