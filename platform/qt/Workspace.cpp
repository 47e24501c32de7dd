/*
 * Keeps track of whether a watched window is away from the desktop an X server is showing, and
 * calls back when the answer changes. Watch picks the window, and a native event filter hears
 * property changes on that window and on the root; both lead to Refresh, which reads the
 * properties again and compares the result with the last one. Where Qt does not run on X11,
 * Connection gives null, no filter is installed and Watch does nothing.
 */
#include "platform/qt/Workspace.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::qt {
namespace {

struct Atoms {
    xcb_atom_t windowDesktop = XCB_ATOM_NONE;
    xcb_atom_t shownDesktop = XCB_ATOM_NONE;
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t hidden = XCB_ATOM_NONE;
};

// The display Qt talks to, where it is an X server.
xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Intern(xcb_connection_t* connection, const char* name)
{
    // The 0 has the server create a name it does not know yet, so the atom still matches if a
    // window manager starts using it later.
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

const Atoms& AtomsOf(xcb_connection_t* connection)
{
    // Each name costs a round trip to the server, so they are looked up on the first call only;
    // later calls ignore the connection passed.
    static const Atoms atoms{Intern(connection, "_NET_WM_DESKTOP"), Intern(connection, "_NET_CURRENT_DESKTOP"),
                             Intern(connection, "_NET_WM_STATE"), Intern(connection, "_NET_WM_STATE_HIDDEN")};
    return atoms;
}

xcb_window_t Root(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The 32-bit values of a property, none where it is missing.
std::vector<std::uint32_t> Cardinals(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                     xcb_atom_t type)
{
    // Reads at most 64 values: the length counts 32-bit units, not bytes.
    const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, 64);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // A missing property comes back as a reply with format 0, not as a null reply.
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: two atoms are 8, which gives 2 values. It is 0 when the property has
    // another type.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

std::optional<std::uint32_t> Desktop(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    const std::vector<std::uint32_t> values = Cardinals(connection, window, property, XCB_ATOM_CARDINAL);
    // Desktop 0 is a real desktop, so a missing property has to stay distinct from it.
    return values.empty() ? std::nullopt : std::optional(values.front());
}

}  // namespace

WorkspaceWatch::WorkspaceWatch(std::function<void()> changed) : changed_(std::move(changed))
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    // The desktop shown is a property of the root window, whose changes Qt
    // may not have asked to hear of: asked for on top of what it asked.
    const xcb_window_t root = Root(connection);
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr),
        &std::free);
    if (attributes && !(attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        // Setting the mask replaces this client's old one; without the bits already there, Qt
        // would stop getting its own root events.
        const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WorkspaceWatch::~WorkspaceWatch()
{
    // The application object may be gone before the watch is.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void WorkspaceWatch::Watch(QWindow* window)
{
    if (!Connection())
        return;
    // winId() would create the native window if there were none, hence the check of handle()
    // first. 0 stands for no window.
    const std::uint32_t id = window && window->handle() ? static_cast<std::uint32_t>(window->winId()) : 0;
    if (id == window_)
        return;
    window_ = id;
    Refresh();
}

void WorkspaceWatch::Refresh()
{
    xcb_connection_t* connection = Connection();
    bool away = false;
    if (connection && window_) {
        const Atoms& atoms = AtomsOf(connection);
        const std::vector<std::uint32_t> states = Cardinals(connection, window_, atoms.state, XCB_ATOM_ATOM);
        const bool hidden = std::find(states.begin(), states.end(), atoms.hidden) != states.end();
        away = AwayFromWorkspace(Desktop(connection, window_, atoms.windowDesktop),
                                 Desktop(connection, Root(connection), atoms.shownDesktop), hidden);
    }
    if (away == away_)
        return;
    // Stored before the call, so that a callback leading back here finds the new answer and is not
    // called again for it.
    away_ = away;
    changed_();
}

bool WorkspaceWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!window_ || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event another client sent: 156 is 28, a property change, with that bit
    // set.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    xcb_connection_t* connection = Connection();
    const Atoms& atoms = AtomsOf(connection);
    if ((notify->window == window_ && (notify->atom == atoms.windowDesktop || notify->atom == atoms.state))
        || (notify->window == Root(connection) && notify->atom == atoms.shownDesktop))
        Refresh();
    // Qt still has to handle the event itself.
    return false;
}

}  // namespace platform::qt
