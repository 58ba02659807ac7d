#include "FormFixture.h"

#include "clx/Forms.h"
#include "db/SQLConnection.h"
#include "db/SQLTable.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

class MessageBoxCatcher::Watcher : public QObject {
public:
    explicit Watcher(MessageBoxCatcher *catcher) : catcher_(catcher)
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start();
    }

private:
    void Poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (!catcher_->seen_) {
            MessageBoxSeen seen;
            seen.Text = box->text();
            seen.Title = box->windowTitle();
            seen.Critical = box->icon() == QMessageBox::Critical;
            seen.Buttons = int(box->buttons().size());
            seen.ParentIsForm = FTabulon && box->parentWidget() == FTabulon->Widget();
            catcher_->seen_ = seen;
        }
        box->defaultButton() ? box->defaultButton()->click() : box->buttons().first()->click();
    }

    MessageBoxCatcher *catcher_;
    QTimer timer_;
};

MessageBoxCatcher::MessageBoxCatcher() : watcher_(new Watcher(this)) {}

MessageBoxCatcher::~MessageBoxCatcher() { delete watcher_; }

void MessageBoxCatcher::ExpectNone() const
{
    EXPECT_FALSE(seen_.has_value()) << "message box: " << seen_->Text.toStdString();
}

QString MessageBoxCatcher::Text() const
{
    EXPECT_TRUE(seen_.has_value()) << "no message box was shown";
    return seen_ ? seen_->Text : QString();
}

void FormTest::SetUp()
{
    clx::Application->CreateForm(FTabulon);
    FTabulon->Show();
    QApplication::processEvents();
}

void FormTest::TearDown()
{
    delete FTabulon;
    FTabulon = nullptr;
    QApplication::processEvents();
}

void FormTest::UseDatabase(const QString &location)
{
    rtl::TStringList &params = FTabulon->IbDataBase1->Params();
    QStringList lines = params.ToList();
    for (QString &line : lines)
        if (line.startsWith(QLatin1String("Database=")))
            line = QStringLiteral("Database=") + location;
    params.Assign(lines);
}

QString Isql(const QString &database, const QString &sql)
{
    QProcess isql;
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")};
    if (!database.isEmpty())
        arguments.append(database);
    isql.start(QStringLiteral("isql-fb"), arguments);
    isql.write(sql.toUtf8());
    isql.closeWriteChannel();
    isql.waitForFinished(60000);
    return QString::fromUtf8(isql.readAllStandardOutput() + isql.readAllStandardError());
}
