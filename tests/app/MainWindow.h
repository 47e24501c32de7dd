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

    // "hh:mm:ss:mmm", as the four time labels show it.
    std::string Time() const
    {
        return driver::ShownText(*form->Label1) + ":" + driver::ShownText(*form->Label2) + ":"
               + driver::ShownText(*form->Label3) + ":" + driver::ShownText(*form->Label4);
    }

    // The name typed into the empty field (UTF-8), then add clicked.
    void Add(const char* name)
    {
        driver::Type(*form->Edit1, name);
        driver::Click(*form->Button3);
    }

    // The records' names, in list order, separated by blanks.
    std::string Names() const
    {
        std::string names;
        for (const std::string& line : form->ListBox1->Items().Lines()) {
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
        form->ListBox1->Items().Assign(std::move(records));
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
        return {{form->Button4, "delete"},
                {form->Button5, "up"},
                {form->Button6, "down"},
                {form->Button7, "save"},
                {form->Button9, "clear"}};
    }
};

}  // namespace testing_support
