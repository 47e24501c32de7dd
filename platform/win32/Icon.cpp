/*
 * Loads a named icon resource at the system's large and small sizes and gives the handles to
 * windows by message; the icons are loaded unshared, so a pair lasts until Release destroys it.
 */
#include "platform/win32/Icon.h"

namespace platform::win32 {

IconPair LoadIcons(const std::string& name)
{
    const std::wstring resource(name.begin(), name.end());
    HINSTANCE instance = GetModuleHandleW(nullptr);
    auto load = [&](int width, int height) {
        return static_cast<HICON>(LoadImageW(instance, resource.c_str(), IMAGE_ICON, width, height, 0));
    };
    return {load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)),
            load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON))};
}

void Release(IconPair& icons)
{
    if (icons.big)
        DestroyIcon(icons.big);
    if (icons.small)
        DestroyIcon(icons.small);
    // With the handles cleared, a second Release does nothing.
    icons = {};
}

IconPair& ApplicationIcons()
{
    static IconPair icons;
    return icons;
}

void SetIcons(HWND window, const IconPair& icons, const IconPair& own)
{
    // A null icon is skipped, as sending it would take away the icon the window has.
    if (icons.big && !own.big)
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.big));
    if (icons.small && !own.small)
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.small));
}

}  // namespace platform::win32
