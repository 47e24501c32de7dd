#pragma once

// The program's window as its tests meet it, on every backend: made and shown
// as start-up makes it, on the driven tick count, with every box answered.

#include "app/Unit1.h"
#include "tests/app/Controls.h"
#include "records/RecordList.h"
#include "tests/support/Driver.h"
#include "tests/support/FakeTicks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override { Open(); }

    // A window of its own, past its OnCreate and on the screen with the focus.
    void Open()
    {
        form.reset();
        form = std::make_unique<TForm1>();
        form->DoCreate();
        driver::Show(*form);
    }

    // The window's controls by what they are.
    TLabel& HoursLabel() const { return controls::HoursLabel(*form); }
    TLabel& MinutesLabel() const { return controls::MinutesLabel(*form); }
    TLabel& SecondsLabel() const { return controls::SecondsLabel(*form); }
    TLabel& MillisecondsLabel() const { return controls::MillisecondsLabel(*form); }
    TButton& StartButton() const { return controls::StartButton(*form); }
    TTimer& ClockTimer() const { return controls::ClockTimer(*form); }
    TButton& InitButton() const { return controls::InitButton(*form); }
    TEdit& NameField() const { return controls::NameField(*form); }
    TButton& AddButton() const { return controls::AddButton(*form); }
    TListBox& RecordList() const { return controls::RecordList(*form); }
    TButton& DeleteButton() const { return controls::DeleteButton(*form); }
    TButton& UpButton() const { return controls::UpButton(*form); }
    TButton& DownButton() const { return controls::DownButton(*form); }
    TLabel& NameLabel() const { return controls::NameLabel(*form); }
    TButton& SaveButton() const { return controls::SaveButton(*form); }
    TButton& LoadButton() const { return controls::LoadButton(*form); }
    TSaveDialog& SaveDialog() const { return controls::SaveDialog(*form); }
    TOpenDialog& OpenDialog() const { return controls::OpenDialog(*form); }
    TButton& ClearButton() const { return controls::ClearButton(*form); }

    // "hh:mm:ss:mmm", as the four time labels show it.
    std::string Time() const
    {
        return driver::ShownText(HoursLabel()) + ":" + driver::ShownText(MinutesLabel()) + ":"
               + driver::ShownText(SecondsLabel()) + ":" + driver::ShownText(MillisecondsLabel());
    }

    // The name typed into the empty field (UTF-8), then add clicked.
    void Add(const char* name)
    {
        driver::Type(NameField(), name);
        driver::Click(AddButton());
    }

    // The records' names, in list order, separated by blanks.
    std::string Names() const
    {
        std::string names;
        for (const std::string& line : RecordList().Items().Lines()) {
            if (!names.empty())
                names += ' ';
            names += records::DataName(line);
        }
        return names;
    }

    // The record buttons on offer (enabled), by name, in their order:
    // "delete up down save clear" at most.
    std::string Offered() const
    {
        std::string offered;
        for (const auto& [button, name] : RecordButtons()) {
            if (!button->Enabled())
                continue;
            if (!offered.empty())
                offered += ' ';
            offered += name;
        }
        return offered;
    }

    // Records and the record buttons on offer ("delete save clear", say), as
    // a user would have left them: the list's own operations have been
    // tested on their own, and a long list is quicker put than typed.
    void Have(std::vector<std::string> records, const std::string& offered)
    {
        RecordList().Items().Assign(std::move(records));
        std::istringstream names(offered);
        std::vector<std::string> on{std::istream_iterator<std::string>(names), {}};
        for (const auto& [button, name] : RecordButtons())
            button->SetEnabled(std::find(on.begin(), on.end(), name) != on.end());
    }

    FakeTicks ticks{10'000};
    driver::ModalAnswers answers;
    std::unique_ptr<TForm1> form;

private:
    std::vector<std::pair<TButton*, const char*>> RecordButtons() const
    {
        return {{&DeleteButton(), "delete"},
                {&UpButton(), "up"},
                {&DownButton(), "down"},
                {&SaveButton(), "save"},
                {&ClearButton(), "clear"}};
    }
};

}  // namespace testing_support
