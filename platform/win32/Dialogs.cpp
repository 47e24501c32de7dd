#include "platform/Dialogs.h"

#include "platform/Exception.h"
#include "platform/Form.h"
#include "platform/win32/Native.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

platform::win32::FileDialogResult RunSystemDialog(OPENFILENAMEA& request, TFileDialog::Kind kind)
{
    const BOOL confirmed = kind == TFileDialog::Kind::Save ? GetSaveFileNameA(&request) : GetOpenFileNameA(&request);
    return {confirmed != FALSE, confirmed ? 0 : CommDlgExtendedError()};
}

platform::win32::FileDialogRunner& Runner()
{
    static platform::win32::FileDialogRunner runner;
    return runner;
}

// "name|pattern|name|pattern" as the system wants it: each part ended by a
// NUL, the whole by a second one. A '|' that is the second byte of a
// double-byte character ("ポ" is 0x83 0x7C) is part of that character.
std::string SystemFilter(const std::string& filter)
{
    std::string parts;
    parts.reserve(filter.size() + 2);
    for (size_t i = 0; i < filter.size(); ++i) {
        const char c = filter[i];
        if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < filter.size()) {
            parts += c;
            parts += filter[++i];
        } else {
            parts += c == '|' ? '\0' : c;
        }
    }
    parts += '\0';
    parts += '\0';
    return parts;
}

}  // namespace

namespace platform::win32 {

FileDialogRunner SetFileDialogRunner(FileDialogRunner runner)
{
    return std::exchange(Runner(), std::move(runner));
}

}  // namespace platform::win32

TFileDialog::TFileDialog(TForm* owner, Kind kind)
    : TComponent(owner), native_(std::make_unique<platform::NativeFileDialog>()), kind_(kind)
{
    native_->form = owner ? &owner->Native() : nullptr;
}

TFileDialog::~TFileDialog() = default;

bool TFileDialog::Execute()
{
    // Room for the longest name the narrow functions take, or the given one
    // whole, which ever is longer: a name is never cut.
    std::vector<char> name(std::max<size_t>(MAX_PATH, fileName_.size() + 1), '\0');
    std::copy(fileName_.begin(), fileName_.end(), name.begin());
    const std::string filter = SystemFilter(filter_);

    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    HWND active = GetActiveWindow();
    request.hwndOwner = active ? active : native_->form ? native_->form->window : nullptr;
    request.lpstrFilter = filter_.empty() ? nullptr : filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = name.data();
    request.nMaxFile = static_cast<DWORD>(name.size());
    request.lpstrDefExt = defaultExt_.empty() ? nullptr : defaultExt_.c_str();
    // No overwrite prompt: saving replaces a file without asking.
    request.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
    if (mustExist_)
        request.Flags |= OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;

    const auto& runner = Runner();
    const platform::win32::FileDialogResult result = runner ? runner(request, kind_) : RunSystemDialog(request, kind_);
    if (!result.confirmed) {
        if (result.error == 0)
            return false;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04lX", static_cast<unsigned long>(result.error));
        throw Exception(std::string("the file dialog failed (") + code + ")");
    }
    name.back() = '\0';
    fileName_ = name.data();
    return true;
}
