/*
 * Turns the dialog's settings into one request, runs it modally and takes over the answer.
 * ParseFilter cuts the decoded filter at '|' and then each pattern list at ';', both through
 * Split. Execute changes fileName_ only after a confirmed answer, so a cancelled or failed dialog
 * leaves the earlier name.
 */
#include "platform/FileDialog.h"

#include "platform/Cp932.h"
#include "platform/Dispatch.h"
#include "platform/Exception.h"

namespace platform {
namespace {

// The parts are views into the caller's characters, which must outlive them. An empty text gives
// one empty part.
std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator)
{
    std::vector<std::u16string_view> parts;
    for (;;) {
        const auto end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::u16string_view::npos)
            return parts;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

std::vector<FileFilter> ParseFilter(std::u16string_view filter)
{
    std::vector<FileFilter> filters;
    if (filter.empty())
        return filters;
    const auto parts = Split(filter, u'|');
    // Steps by pairs: "A|*.a;*.b|B" has three parts, so A is kept with two patterns and B is
    // dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter entry{std::u16string(parts[i]), {}};
        for (const auto pattern : Split(parts[i + 1], u';'))
            if (!pattern.empty())
                entry.patterns.emplace_back(pattern);
        if (!entry.patterns.empty())
            filters.push_back(std::move(entry));
    }
    return filters;
}

}  // namespace platform

bool TFileDialog::Execute()
{
    platform::FileDialogRequest request;
    request.save = save_;
    // Decoded whole before it is split: a '|' may be the second byte of a
    // double-byte character ("ポ" is 0x83 0x7C).
    request.filters = platform::ParseFilter(platform::FromCp932(filter_));
    request.defaultExt = platform::FromCp932(defaultExt_);
    request.mustExist = mustExist_;
    request.fileName = fileName_;
    platform::FileDialogAnswer answer;
    {
        // The modal scope ends with this block, before a failure is thrown.
        const platform::dispatch::ModalScope modal;
        answer = platform::RunFileDialog(Owner() ? &Owner()->Native() : nullptr, request);
    }
    if (!answer.failure.empty())
        throw Exception("the file dialog failed (" + answer.failure + ")");
    if (!answer.confirmed)
        return false;
    fileName_ = std::move(answer.fileName);
    return true;
}
