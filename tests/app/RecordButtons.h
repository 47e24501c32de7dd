#pragma once

#include "app/Unit1.h"

#include <string>
#include <utility>

namespace testing_support {

// The record buttons the window offers (enabled), by name, in their order:
// "delete up down save clear" at most.
inline std::string OfferedRecordButtons(const TForm1& form)
{
    const std::pair<TButton*, const char*> buttons[] = {
        {form.Button4, "delete"}, {form.Button5, "up"},    {form.Button6, "down"},
        {form.Button7, "save"},   {form.Button9, "clear"},
    };
    std::string offered;
    for (const auto& [button, name] : buttons)
        if (button->Enabled())
            offered += (offered.empty() ? "" : " ") + std::string(name);
    return offered;
}

}  // namespace testing_support
