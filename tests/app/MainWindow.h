#pragma once

// The program's window as its tests meet it, on every backend: made and shown
// as start-up makes it, on the driven tick count, with every box answered.

#include "app/Unit1.h"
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
    TLabel& HoursLabel() const { return *form->Label1; }
    TLabel& MinutesLabel() const { return *form->Label2; }
    TLabel& SecondsLabel() const { return *form->Label3; }
    TLabel& MillisecondsLabel() const { return *form->Label4; }
    TButton& StartButton() const { return *form->Button1; }
    TTimer& ClockTimer() const { return *form->Timer1; }
    TButton& InitButton() const { return *form->Button2; }
    TEdit& NameField() const { return *form->Edit1; }
    TButton& AddButton() const { return *form->Button3; }
    TListBox& RecordList() const { return *form->ListBox1; }
    TButton& DeleteButton() const { return *form->Button4; }
    TButton& UpButton() const { return *form->Button5; }
    TButton& DownButton() const { return *form->Button6; }
    TLabel& NameLabel() const { return *form->Label5; }
    TButton& SaveButton() const { return *form->Button7; }
    TButton& LoadButton() const { return *form->Button8; }
    TSaveDialog& SaveDialog() const { return *form->SaveDialog1; }
    TOpenDialog& OpenDialog() const { return *form->OpenDialog1; }
    TButton& ClearButton() const { return *form->Button9; }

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
