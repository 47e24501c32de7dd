// The application's behaviour as its user meets it, through the window
// driver: the same test on every backend.
#include "app/Unit1.h"
#include "platform/Cp932.h"
#include "tests/app/MainWindow.h"
#include "tests/support/Driver.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Behaviour : public testing_support::MainWindow {};

// Start, stop and init in turn; the display is read right after each click,
// before any tick of the timer could come: what it shows is the click's.
TEST_F(Behaviour, TheClockRunsFromTheStartClickToTheStopClickAndInitResetsIt)
{
    struct Step {
        std::uint32_t wait;  // ms since the step before
        TButton& (*button)(const TForm1&);
        const char* time;  // shown after the click
        const char* caption;
        bool init;
    };
    const Step steps[] = {
        {500, controls::StartButton, "00:00:00:000", "stop", false},  // time before the start is not counted
        {1'234, controls::StartButton, "00:00:01:234", "start", true},
        {5'000, controls::StartButton, "00:00:01:234", "stop", false},  // paused time is not counted
        {61'001, controls::StartButton, "00:01:02:235", "start", true},
        {7, controls::InitButton, "00:00:00:000", "start", false},
        {3, controls::StartButton, "00:00:00:000", "stop", false},
        {3'600'000, controls::StartButton, "01:00:00:000", "start", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.time);
        ticks.Advance(step.wait);
        driver::Click(step.button(*form));
        EXPECT_EQ(Time(), step.time);
        EXPECT_EQ(driver::ShownText(StartButton()), step.caption);
        EXPECT_EQ(InitButton().Enabled(), step.init);
    }
    EXPECT_TRUE(answers.Boxes().empty());
}

TEST_F(Behaviour, InitHandsTheFocusToStart)
{
    driver::Click(StartButton());
    ticks.Advance(10);
    driver::Click(StartButton());
    driver::Click(InitButton());
    EXPECT_TRUE(driver::HasFocus(StartButton()));
    EXPECT_FALSE(InitButton().Enabled());
}

// The display is brought up to date once a frame; a click reads the time
// of the click, not of the last frame shown: a record made 7 ms after a
// frame holds those 7 ms, and a stop 5 ms later shows 5 more.
TEST_F(Behaviour, AClickReadsTheTimeOfTheClickNotOfTheLastFrame)
{
    driver::Click(StartButton());
    driver::Type(NameField(), "lap");
    ticks.Advance(3'723'456);
    ASSERT_TRUE(driver::WaitFor([&] { return Time() == "01:02:03:456"; })) << Time();

    ticks.Advance(7);
    ASSERT_EQ(Time(), "01:02:03:456") << "the display must be behind the click for this to show anything";
    driver::Click(AddButton());
    ASSERT_EQ(RecordList().Items().Count(), 1);
    EXPECT_EQ(RecordList().Items().Strings(0), "01:02:03:463 lap");
    EXPECT_EQ(driver::ShownText(NameField()), "");
    EXPECT_TRUE(driver::HasFocus(NameField()));

    ticks.Advance(5);
    ASSERT_EQ(Time(), "01:02:03:463");
    driver::Click(StartButton());
    EXPECT_EQ(Time(), "01:02:03:468");
}

struct Step {
    // "add NAME", "refuse NAME" (a name already there), "select ROW",
    // "delete", "up", "down" or "clear"
    const char* action;
    const char* names;  // the records' names afterwards, in list order
    int selected;
    const char* offered;  // the record buttons enabled afterwards
    const char* focus;  // "field", "delete", or nullptr: not checked
};

const char kAll[] = "delete up down save clear";

// Every record operation in turn, with the buttons each one leaves enabled.
const Step kSteps[] = {
    {"add a", "a", -1, "delete save clear", "field"},
    {"add b", "a b", -1, kAll, "field"},
    // Up, down and delete are offered with nothing selected, and do nothing.
    {"up", "a b", -1, kAll, nullptr},
    {"down", "a b", -1, kAll, nullptr},
    {"delete", "a b", -1, kAll, nullptr},
    {"add c", "a b c", -1, kAll, "field"},
    {"refuse b", "a b c", -1, kAll, nullptr},
    {"select 0", "a b c", 0, kAll, nullptr},
    {"up", "a b c", 0, kAll, nullptr},
    {"down", "b a c", 1, kAll, nullptr},
    {"down", "b c a", 2, kAll, nullptr},
    {"down", "b c a", 2, kAll, nullptr},
    {"up", "b a c", 1, kAll, nullptr},
    {"add d", "b a c d", 1, kAll, "field"},
    {"delete", "b c d", -1, kAll, "delete"},
    {"select 2", "b c d", 2, kAll, nullptr},
    {"delete", "b c", -1, kAll, "delete"},
    {"select 1", "b c", 1, kAll, nullptr},
    {"delete", "b", -1, "delete save clear", "delete"},
    {"select 0", "b", 0, "delete save clear", nullptr},
    // Emptied by deletion: save and clear stay on offer, and the focus goes
    // to the name field.
    {"delete", "", -1, "save clear", "field"},
    {"add e", "e", -1, "delete save clear", "field"},
    {"add f", "e f", -1, kAll, "field"},
    {"select 1", "e f", 1, kAll, nullptr},
    {"clear", "", -1, "", nullptr},
    {"add g", "g", -1, "delete save clear", "field"},
    {"clear", "", -1, "", nullptr},
};

class RecordSequence : public Behaviour, public ::testing::WithParamInterface<bool> {};

TEST_P(RecordSequence, ButtonsFollowEachOperation)
{
    const bool running = GetParam();
    if (running)
        driver::Click(StartButton());
    const std::string caption = StartButton().Caption();
    ASSERT_EQ(caption, running ? "stop" : "start");
    const bool initOffered = InitButton().Enabled();
    std::string lastTime;

    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.action);
        std::istringstream action(step.action);
        std::string verb, argument;
        action >> verb >> argument;
        ticks.Advance(1'000);
        if (verb == "add") {
            Add(argument.c_str());
            EXPECT_EQ(RecordList().Items().Lines().back(), Time() + " " + argument);
            // Running, each record holds a later time; paused, the same.
            EXPECT_EQ(Time() != lastTime, running || lastTime.empty());
            lastTime = Time();
        } else if (verb == "refuse") {
            Add(argument.c_str());
            EXPECT_EQ(answers.Texts(), std::vector<std::string>{"already existing int list"});
            // The name stays for the user to change.
            EXPECT_EQ(NameField().Text(), argument);
            NameField().Clear();
        } else if (verb == "select") {
            driver::SelectRow(RecordList(), std::stoi(argument));
        } else {
            TButton* button = verb == "delete" ? &DeleteButton()
                              : verb == "up"   ? &UpButton()
                              : verb == "down" ? &DownButton()
                                               : &ClearButton();
            driver::Click(*button);
        }
        EXPECT_EQ(Names(), step.names);
        EXPECT_EQ(RecordList().ItemIndex(), step.selected);
        EXPECT_EQ(Offered(), step.offered);
        if (step.focus) {
            const TControl& expected = std::string(step.focus) == "field" ? static_cast<TControl&>(NameField())
                                                                          : DeleteButton();
            EXPECT_TRUE(driver::HasFocus(expected));
        }
        // The clock's own buttons are not the records' business.
        EXPECT_EQ(StartButton().Caption(), caption);
        EXPECT_EQ(InitButton().Enabled(), initOffered);
        EXPECT_TRUE(AddButton().Enabled());
        EXPECT_TRUE(LoadButton().Enabled());
    }
    EXPECT_EQ(answers.Boxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Clock, RecordSequence, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Running" : "Paused"; });

TEST_F(Behaviour, EveryMessageIsCaptionedWithTheTitleAndHasNoIcon)
{
    driver::Click(AddButton());
    Add("x");
    Add("x");
    ASSERT_EQ(answers.Boxes().size(), 2u);
    EXPECT_EQ(answers.Texts(), (std::vector<std::string>{"please input data name", "already existing int list"}));
    for (const auto& box : answers.Boxes()) {
        EXPECT_EQ(box.caption, "Ketralune");
        EXPECT_FALSE(box.errorIcon);
    }
    EXPECT_EQ(Names(), "x");
}

// The field takes at most 20 bytes of narrow text, a double-byte character
// counting two; what does not fit is refused whole, and a line break never
// enters.
TEST_F(Behaviour, TheNameFieldKeepsTwentyBytesOnOneLine)
{
    struct Case {
        const char* typed;  // UTF-8
        const char* kept;  // UTF-8
    };
    const Case cases[] = {
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
        {"ラップ一二三四五六七八九十", "ラップ一二三四五六七"},
        {"abcdefghijklmnopqrsあ", "abcdefghijklmnopqrs"},
        {"lap\r\n1\ttwo", "lap1 two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        NameField().Clear();
        driver::Type(NameField(), c.typed);
        EXPECT_EQ(NameField().Text(), platform::Cp932FromUtf8(c.kept));
    }
}

// No button is the window's default or cancel button: Enter and Escape start
// no operation. The space bar presses the focused button.
TEST_F(Behaviour, SpaceAndNotEnterOrEscapePressesAButton)
{
    driver::Type(NameField(), "name");
    TControl* controls[] = {&NameField(), &StartButton(), &AddButton(), &LoadButton(), &RecordList()};
    for (TControl* control : controls) {
        control->SetFocus();
        driver::Press(*control, driver::Key::Enter);
        driver::Press(*control, driver::Key::Escape);
    }
    EXPECT_EQ(RecordList().Items().Count(), 0);
    EXPECT_EQ(StartButton().Caption(), "start");
    EXPECT_EQ(NameField().Text(), "name");
    EXPECT_TRUE(answers.Boxes().empty());
    EXPECT_TRUE(answers.FileDialogs().empty());

    StartButton().SetFocus();
    driver::Press(StartButton(), driver::Key::Space);
    EXPECT_EQ(driver::ShownText(StartButton()), "stop");
}

class RecordFiles : public Behaviour {
protected:
    std::string Path(const char* name) const { return folder.Path(name); }

    testing_support::TempFolder folder;
};

TEST_F(RecordFiles, SaveThenLoadGivesTheListBackAndOffersWhatItsCountAllows)
{
    Add("a");
    Add("b");
    const std::vector<std::string> saved = RecordList().Items().Lines();
    answers.AnswerFile(Path("laps.txt"));
    driver::Click(SaveButton());
    EXPECT_EQ(testing_support::ReadFileBytes(Path("laps.txt")), saved[0] + "\r\n" + saved[1] + "\r\n");

    driver::Click(ClearButton());
    EXPECT_EQ(Offered(), "");
    answers.AnswerFile(Path("laps.txt"));
    driver::Click(LoadButton());
    EXPECT_EQ(RecordList().Items().Lines(), saved);
    EXPECT_EQ(RecordList().ItemIndex(), -1);
    EXPECT_EQ(Offered(), kAll);

    ASSERT_EQ(answers.FileDialogs().size(), 2u);
    EXPECT_TRUE(answers.FileDialogs()[0].save);
    EXPECT_FALSE(answers.FileDialogs()[1].save);
    for (const auto& dialog : answers.FileDialogs())
        EXPECT_EQ(dialog.defaultExt, "txt");
    EXPECT_TRUE(answers.Boxes().empty());
}

// Neither the list, its selection, the buttons on offer nor any file.
TEST_F(RecordFiles, CancelChangesNothing)
{
    Add("a");
    Add("b");
    driver::SelectRow(RecordList(), 1);
    answers.AnswerFile(std::nullopt);
    driver::Click(SaveButton());
    answers.AnswerFile(std::nullopt);
    driver::Click(LoadButton());
    EXPECT_EQ(Names(), "a b");
    EXPECT_EQ(RecordList().ItemIndex(), 1);
    EXPECT_EQ(Offered(), kAll);
    EXPECT_EQ(answers.FileDialogs().size(), 2u);
    EXPECT_TRUE(answers.Boxes().empty());
    EXPECT_TRUE(folder.Entries().empty());
}

// A failed save or load shows its one Message; the list, the selection, the
// buttons on offer and the files stay as they were.
TEST_F(RecordFiles, AFailureSaysSoAndChangesNothing)
{
    Add("a");
    Add("b");
    driver::SelectRow(RecordList(), 0);
    const std::string missingFolder = testing_support::FileName(folder.Folder() / "no such folder" / "laps.txt");
    // A folder whose name a file dialog leaves as it is (it has an extension).
    const std::string aFolder = Path("folder.txt");
    std::filesystem::create_directory(aFolder);
    struct Case {
        TButton& (*button)(const TForm1&);
        std::string file;
        const char* message;
    };
    const Case cases[] = {
        {controls::SaveButton, missingFolder, "saving failed"},
        {controls::SaveButton, aFolder, "saving failed"},
        {controls::LoadButton, Path("missing.txt"), "loading failed"},
        {controls::LoadButton, aFolder, "loading failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const size_t before = answers.Boxes().size();
        answers.AnswerFile(c.file);
        driver::Click(c.button(*form));
        ASSERT_EQ(answers.Boxes().size(), before + 1);
        EXPECT_EQ(answers.Boxes().back().text, c.message);
        EXPECT_EQ(answers.Boxes().back().caption, "Ketralune");
        EXPECT_EQ(Names(), "a b");
        EXPECT_EQ(RecordList().ItemIndex(), 0);
        EXPECT_EQ(Offered(), kAll);
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"folder.txt"});
        EXPECT_TRUE(std::filesystem::is_empty(aFolder));
    }
}

}  // namespace
