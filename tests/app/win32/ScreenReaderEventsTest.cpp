// What a screen reader hooked to the window's events from its own process
// hears as the focus moves. The system's standard controls announce the
// focus themselves; wine raises nothing else of theirs (no new caption, no
// list row made current), so only the focus is checked here.
#include "app/Unit1.h"
#include "tests/support/win32/Native.h"
#include "tests/app/MainWindow.h"
#include "tests/platform/win32/OutsideReader.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::win32::Handle;

class ScreenReaderEvents : public testing_support::MainWindow {
protected:
    // The focus events heard, as "CONTROL CHILD" by the controls' names
    // here, in the order heard.
    std::vector<std::string> Focus(const std::vector<std::string>& heard) const
    {
        const std::pair<TControl*, const char*> names[] = {
            {&NameField(), "field"}, {&AddButton(), "add"}, {&RecordList(), "list"}};
        std::vector<std::string> focus;
        for (const std::string& line : heard) {
            for (const auto& [control, name] : names) {
                const std::string prefix = "focus " + Hex(*control) + " " + std::to_string(OBJID_CLIENT) + " ";
                if (line.rfind(prefix, 0) == 0)
                    focus.push_back(std::string(name) + " " + line.substr(prefix.size()));
            }
        }
        return focus;
    }

private:
    static std::string Hex(const TControl& control)
    {
        const std::wstring hex = testing_support::HexHandle(Handle(control));
        return std::string(hex.begin(), hex.end());
    }
};

// Add gives the focus back to the field, and the reader hears it there,
// after the add button that was clicked.
TEST_F(ScreenReaderEvents, AfterAddTheFieldIsHeardFocused)
{
    testing_support::EventsFromOutside events(Handle(*form));
    ASSERT_TRUE(events.Hooked());
    Add("lap");
    // Taken in the click's handler, which gives the focus back before it ends.
    ASSERT_TRUE(driver::WaitFor([&] { return RecordList().Items().Count() == 1; }));
    const std::vector<std::string> focus = Focus(events.Heard());
    ASSERT_GE(focus.size(), 2u);
    EXPECT_EQ(focus[focus.size() - 2], "add 0");
    EXPECT_EQ(focus.back(), "field 0");
}

// A row clicked puts the focus on the list: the reader hears the list, or
// (where the system announces rows) the row by its child id.
TEST_F(ScreenReaderEvents, AClickedRowIsHeardOnTheList)
{
    Have({"00:00:01:000 lap", "00:00:02:000 split"}, "delete up save clear");
    testing_support::EventsFromOutside events(Handle(*form));
    ASSERT_TRUE(events.Hooked());
    driver::SelectRow(RecordList(), 1);
    ASSERT_TRUE(driver::WaitFor([&] { return RecordList().ItemIndex() == 1; }));
    const std::vector<std::string> focus = Focus(events.Heard());
    ASSERT_FALSE(focus.empty());
    EXPECT_TRUE(focus.back() == "list 0" || focus.back() == "list 2") << focus.back();
}

}  // namespace
