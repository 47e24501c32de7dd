// The records where only the Qt backend can show it: the real save dialog at
// work, and a field that holds what its rule refuses.
#include "app/Unit1.h"
#include "tests/support/qt/Native.h"
#include "tests/app/MainWindow.h"
#include "tests/support/Driver.h"
#include "tests/support/TempFolder.h"

#include <QSignalBlocker>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::qt::Widget;

class Records : public testing_support::MainWindow {};

// Texts the field would have refused, put there behind its back (the
// validator gone, its own check not told): one has no narrow form, the other
// would not stay one line. No record can be made of either, and add says
// nothing of it.
TEST_F(Records, AnAddThatFailsChangesNothingAndSaysNothing)
{
    Add("a");
    QLineEdit& field = Widget(NameField());
    field.setValidator(nullptr);
    for (const QString& text : {QStringLiteral("é"), QStringLiteral("cut\nhere")}) {
        SCOPED_TRACE(text.toStdString());
        {
            const QSignalBlocker behindItsBack(&field);
            field.setText(text);
        }
        driver::Click(AddButton());
        EXPECT_TRUE(answers.Boxes().empty());
        EXPECT_EQ(Names(), "a");
        EXPECT_EQ(field.text(), text);
        EXPECT_EQ(Offered(), "delete save clear");
    }
}

// The dialog itself, not an answer put in its place: under the filter for
// all files it lists a name without an extension, and a name given without
// one gets the default extension.
TEST_F(Records, TheRealSaveDialogAddsTheDefaultExtensionToATypedName)
{
    testing_support::TempFolder folder;
    Have({"00:00:01:000 lap"}, "delete save clear");
    testing_support::WriteFileBytes(folder.Path("records"), "");  // no extension: listed only under all files
    answers.AnswerFileInDialog(folder.Path("laps"), 1);

    driver::Click(SaveButton());

    ASSERT_EQ(answers.FileDialogs().size(), 1u);
    const std::vector<std::string>& listed = answers.FileDialogs()[0].listed;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "records"), 1) << testing::PrintToString(listed);
    EXPECT_EQ(testing_support::ReadFileBytes(folder.Path("laps.txt")), "00:00:01:000 lap\r\n");
    EXPECT_TRUE(answers.Boxes().empty());
}

}  // namespace
