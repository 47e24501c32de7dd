/*
 * Asks the user for a file name through the system's open or save dialog, or through a runner
 * installed in its place. The request is turned into wide buffers, the dialog writes the chosen
 * name over the one given, and that name is converted back for the answer. Failures found on the
 * way come back as text in the answer.
 */
#include "platform/Backend.h"

#include "platform/win32/Control.h"
#include "platform/win32/FileName.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace platform::win32 {
namespace {

// The longest path the system's wide file functions take.
constexpr size_t kNameRoom = 32768;

FileDialogRunner& Runner()
{
    static FileDialogRunner runner;
    return runner;
}

FileDialogResult RunSystemDialog(OPENFILENAMEW& request, bool save)
{
    const BOOL confirmed = save ? GetSaveFileNameW(&request) : GetOpenFileNameW(&request);
    // The extended error is 0 when the user merely cancelled, which is how the caller tells a
    // cancel from a failure.
    return {confirmed != FALSE, confirmed ? 0 : CommDlgExtendedError()};
}

// As the system takes them: a name, its patterns separated by ';', each
// ended by a NUL, and the whole by a second one.
std::wstring SystemFilter(const std::vector<FileFilter>& filters)
{
    // One filter "Text" with patterns *.txt and *.log becomes "Text\0*.txt;*.log\0\0".
    std::wstring parts;
    for (const FileFilter& filter : filters) {
        parts += Wide(filter.name);
        parts += L'\0';
        for (size_t i = 0; i < filter.patterns.size(); ++i) {
            if (i > 0)
                parts += L';';
            parts += Wide(filter.patterns[i]);
        }
        parts += L'\0';
    }
    parts += L'\0';
    return parts;
}

}  // namespace

FileDialogRunner SetFileDialogRunner(FileDialogRunner runner)
{
    // Hands back the runner replaced, so a caller can restore it later; an empty one brings the
    // system dialog back.
    return std::exchange(Runner(), std::move(runner));
}

}  // namespace platform::win32

platform::FileDialogAnswer platform::RunFileDialog(NativeForm* form, const FileDialogRequest& request)
{
    FileDialogAnswer answer;
    const std::optional<std::wstring> given = win32::WideFileName(request.fileName);
    if (!given) {
        answer.failure = "the name given is not a file name";
        return answer;
    }
    // The name given fits whole, and so does the longest one the user picks.
    std::vector<wchar_t> name(std::max(win32::kNameRoom, given->size() + 1), L'\0');
    std::copy(given->begin(), given->end(), name.begin());
    // The dialog structure only points into these strings, so they must outlive the call that runs
    // it.
    const std::wstring filter = win32::SystemFilter(request.filters);
    const std::wstring defaultExt = win32::Wide(request.defaultExt);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = win32::ModalOwner(form);
    dialog.lpstrFilter = request.filters.empty() ? nullptr : filter.c_str();
    // Filters count from 1, so the first is preselected.
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
    // No overwrite prompt: saving replaces a file without asking.
    dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
    if (request.mustExist)
        dialog.Flags |= OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;

    const auto& runner = win32::Runner();
    const win32::FileDialogResult result =
        runner ? runner(dialog, request.save) : win32::RunSystemDialog(dialog, request.save);
    if (!result.confirmed) {
        // With error 0 the answer goes back unconfirmed and without a failure text.
        if (result.error != 0) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%04lX", static_cast<unsigned long>(result.error));
            answer.failure = code;
        }
        return answer;
    }
    // Guarantees an end for the conversion below, even if a runner filled the whole buffer.
    name.back() = L'\0';
    auto chosen = win32::Utf8FileName(name.data());
    if (!chosen) {
        answer.failure = "the name chosen is not text";
        return answer;
    }
    answer.confirmed = true;
    answer.fileName = *std::move(chosen);
    return answer;
}
