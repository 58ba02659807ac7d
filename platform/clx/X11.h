#pragma once

// What a top-level window needs from the X window manager that the toolkit
// does not give: an empty title that stays empty, the frame's size before the
// window is mapped, and a clear word when there is no display. Everything here
// does nothing on other platforms.
#include <QMargins>
#include <QString>

class QWidget;

namespace clx {

// The display that the toolkit's X platform would open, when it is the one
// the toolkit will use: the -display argument, else DISPLAY.
struct TDisplayChoice {
    bool UsesX = false;
    QString Name;
};
TDisplayChoice ChosenDisplay(int argc, char **argv);
bool DisplayOpens(const QString &name);

// Keeps the window's X title (both WM_NAME and _NET_WM_NAME) empty whenever
// its caption is empty: the toolkit puts the application's name there instead.
void KeepEmptyTitleEmpty(QWidget *window);

// The window manager's frame around the window, asked for before it is mapped;
// empty when there is no window manager that answers.
QMargins FrameExtentsBeforeMap(QWidget *window);

} // namespace clx
