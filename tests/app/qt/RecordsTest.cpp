// The records where only the Qt backend can show it: the real save dialog at
// work, and a field that holds what its rule refuses.
#include "app/Unit1.h"
#include "platform/qt/Modal.h"
#include "platform/qt/Native.h"
#include "tests/app/MainWindow.h"
#include "tests/support/Driver.h"
#include "tests/support/TempFolder.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QSignalBlocker>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <utility>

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
    QLineEdit& field = Widget(*form->Edit1);
    field.setValidator(nullptr);
    for (const QString& text : {QStringLiteral("é"), QStringLiteral("cut\nhere")}) {
        SCOPED_TRACE(text.toStdString());
        {
            const QSignalBlocker behindItsBack(&field);
            field.setText(text);
        }
        driver::Click(*form->Button3);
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
    const QString dir = QFile::decodeName(QByteArray::fromStdString(folder.Folder().string()));
    bool listed = false;
    platform::qt::ModalRunner answering = platform::qt::SetModalRunner([&](QDialog& dialog) {
        auto* dialogForFiles = qobject_cast<QFileDialog*>(&dialog);
        if (!dialogForFiles)
            return answering(dialog);
        QFileDialog& files = *dialogForFiles;
        files.setDirectory(dir);
        // The name as typed. Given before the dialog shows: once its name field
        // has the focus, the dialog leaves that field to the keyboard.
        files.selectFile(QStringLiteral("laps"));
        files.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&files));
        files.selectNameFilter(files.nameFilters().at(1));
        // The dialog has no public word for what it lists, so its views are
        // read whatever they are named; the folder is read in the background,
        // hence the wait for the name to come.
        listed = QTest::qWaitFor([&] {
            for (const QAbstractItemView* view : files.findChildren<QAbstractItemView*>())
                for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                    if (view->model()->index(row, 0, view->rootIndex()).data().toString() == u"records")
                        return true;
            return false;
        });
        static_cast<QDialog&>(files).accept();  // as its Save button does
        return files.result();
    });

    driver::Click(*form->Button7);
    platform::qt::SetModalRunner(std::move(answering));

    EXPECT_TRUE(listed);
    EXPECT_EQ(testing_support::ReadFileBytes(folder.Path("laps.txt")), "00:00:01:000 lap\r\n");
    EXPECT_TRUE(answers.Boxes().empty());
}

}  // namespace
