/*
 * Talks to the X server through xcb, partly before the toolkit runs and partly over the toolkit's
 * own connection. ChosenDisplay and DisplayOpens need no application object: one reads the
 * environment and arguments, the other makes a short-lived connection. The title and frame
 * functions go through Connection(), and its null result makes them do nothing on other platforms.
 * Window properties are read by way of Atom and CardinalProperty, and each of these calls waits
 * for the server's reply.
 */
#include "X11.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <xcb/xcb.h>

namespace clx {
namespace {

// The connection belongs to the toolkit, so callers must never disconnect it. Null when the
// toolkit does not run on xcb.
xcb_connection_t *Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    // The 0 asks the server to create the atom if it does not exist yet, so XCB_ATOM_NONE comes
    // back only when the request fails.
    const auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The values of a 32-bit property of a window; empty when it has none.
std::vector<uint32_t> CardinalProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    // The length counts 32-bit units, so at most 1024 values are read.
    const auto cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_ANY, 0, 1024);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // A missing property still gets a reply, but with format 0, so this test covers it too.
    if (!reply || reply->format != 32)
        return {};
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes make 4 values. They are copied out because the reply is
    // freed on return.
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

bool WindowManagerSupports(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t hint)
{
    for (uint32_t supported : CardinalProperty(connection, root, Atom(connection, "_NET_SUPPORTED")))
        if (supported == hint)
            return true;
    return false;
}

void ClearNetTitle(QWidget *window)
{
    xcb_connection_t *connection = Connection();
    // The windowHandle test comes before winId(), which would otherwise create the native window
    // as a side effect.
    if (!connection || !window->windowTitle().isEmpty() || !window->windowHandle())
        return;
    // Replacing with zero elements leaves the property present but empty, rather than deleting it.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING"), 8, 0, nullptr);
    xcb_flush(connection);
}

class EmptyTitleKeeper : public QObject {
public:
    // The window is also the QObject parent, so the filter is deleted with it and window_ does not
    // outlive its target.
    explicit EmptyTitleKeeper(QWidget *window) : QObject(window), window_(window) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The toolkit writes the title when the native window is made and at every change.
        if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::WinIdChange ||
            event->type() == QEvent::Show)
            ClearNetTitle(window_);
        // False lets the event go on to the window as usual.
        return false;
    }

private:
    QWidget *window_;
};

} // namespace

TDisplayChoice ChosenDisplay(int argc, char **argv)
{
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    QString display = qEnvironmentVariable("DISPLAY");
    // Arguments override the environment, and the last one wins. An option at the very end has no
    // value and is ignored. With "app -platform xcb -display :1" the result is UsesX true and Name
    // ":1".
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0)
            platform = QString::fromLocal8Bit(argv[i + 1]);
        else if (std::strcmp(argv[i], "-display") == 0)
            display = QString::fromLocal8Bit(argv[i + 1]);
    }
    // Without a choice the toolkit prefers Wayland in a Wayland session.
    const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                         qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
    // An explicit platform decides alone; the Wayland signs count only when none is named.
    const bool usesX = platform == QLatin1String("xcb") || (platform.isEmpty() && !wayland);
    return {usesX, display};
}

bool DisplayOpens(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QByteArray display = name.toLocal8Bit();
    // xcb_connect returns an object even on failure, so the error has to be queried, and the
    // object disconnected in both cases.
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const bool opens = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opens;
}

void KeepEmptyTitleEmpty(QWidget *window) { window->installEventFilter(new EmptyTitleKeeper(window)); }

QMargins FrameExtentsBeforeMap(QWidget *window)
{
    xcb_connection_t *connection = Connection();
    if (!connection)
        return {};
    // winId() creates the native window if needed, which gives the request an id to name before
    // the window is shown.
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    // Leaving here spares the full wait below when the window manager does not list the request.
    if (!WindowManagerSupports(connection, root, request))
        return {};
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    // Sent to the root with the substructure masks, since that is where a window manager listens
    // for client messages.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    // The window manager answers at once; one that does not is not waited for long.
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    do {
        const std::vector<uint32_t> frame = CardinalProperty(connection, id, extents);
        // The property's order differs from that of QMargins, which takes left, top, right,
        // bottom: 1, 2, 30, 4 becomes QMargins(1, 30, 2, 4).
        if (frame.size() == 4)  // left, right, top, bottom
            return QMargins(int(frame[0]), int(frame[2]), int(frame[1]), int(frame[3]));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
    // Time ran out: the caller gets zero margins, the same as for a window without a frame.
    return {};
}

} // namespace clx
