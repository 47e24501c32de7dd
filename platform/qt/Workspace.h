#pragma once

// Whether a window is on a workspace its user has left, as an X11 window
// manager says it (the desktops and states of the EWMH). Some window managers
// unmap such windows, and Qt then takes them as out of sight; others keep
// them mapped (KWin, mutter), and to Qt they stay exposed.

#include <QAbstractNativeEventFilter>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <optional>

namespace platform::qt {

// A window on this desktop is on every workspace.
inline constexpr std::uint32_t kEveryDesktop = 0xFFFFFFFF;

// The window's desktop and the one shown (nothing where the window manager
// says none), and whether the window manager calls the window hidden.
inline bool AwayFromWorkspace(std::optional<std::uint32_t> windowDesktop, std::optional<std::uint32_t> shownDesktop,
                              bool hidden)
{
    if (hidden)
        return true;
    return windowDesktop && shownDesktop && *windowDesktop != kEveryDesktop && *windowDesktop != *shownDesktop;
}

// Follows one window's workspace on X11; does nothing elsewhere.
class WorkspaceWatch : private QAbstractNativeEventFilter {
public:
    // changed: told, from the event loop, whenever Away() has changed.
    explicit WorkspaceWatch(std::function<void()> changed);
    ~WorkspaceWatch() override;
    WorkspaceWatch(const WorkspaceWatch&) = delete;
    WorkspaceWatch& operator=(const WorkspaceWatch&) = delete;

    // The window to follow, once it has a native window; none for nullptr.
    void Watch(QWindow* window);
    bool Away() const { return away_; }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void Refresh();

    std::function<void()> changed_;
    std::uint32_t window_ = 0;
    bool away_ = false;
};

}  // namespace platform::qt
