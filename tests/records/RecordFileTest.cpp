#include "tests/support/Files.h"
#include "platform/qt/Native.h"
#include "tests/support/Support.h"
#include "tests/support/qt/Window.h"
#include "app/Unit1.h"

#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using platform::qt::Widget;
using platform::qt::Window;

using namespace std::string_literals;
using testing_support::ModalAnswers;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// delete, up, down, save, clear: the buttons that save and load may switch.
using Offered = std::array<bool, 5>;
// What the window offers with one record, and with more.
constexpr Offered kOneRecord{true, false, false, true, true};
constexpr Offered kAll{true, true, true, true, true};

class RecordFile : public ::testing::Test {
protected:
    void SetUp() override { form = testing_support::Created<TForm1>(); }

    QString Path(const QString& name) const { return dir.filePath(name); }

    void Save(const QString& path)
    {
        answers.AnswerFile(path);
        form->Button7Click();
    }
    void Load(const QString& path)
    {
        answers.AnswerFile(path);
        form->Button8Click();
    }

    // Records as a user would have added them, and the buttons the window
    // offers then.
    void Have(const std::vector<std::string>& records, Offered offered)
    {
        for (const auto& record : records)
            form->ListBox1->Items().Add(record);
        TButton* const buttons[] = {form->Button4, form->Button5, form->Button6, form->Button7, form->Button9};
        for (std::size_t i = 0; i < offered.size(); ++i)
            buttons[i]->SetEnabled(offered[i]);
    }

    std::vector<std::string> Records() const { return form->ListBox1->Items().Lines(); }

    Offered Buttons() const
    {
        return {form->Button4->Enabled(), form->Button5->Enabled(), form->Button6->Enabled(), form->Button7->Enabled(),
                form->Button9->Enabled()};
    }

    QTemporaryDir dir;
    ModalAnswers answers;
    std::unique_ptr<TForm1> form;
};

TEST_F(RecordFile, SaveWritesEachRecordFollowedByCrLfAndNothingElse)
{
    const std::string goal = "00:01:02:345 " + testing_support::Bytes("ゴール地点");
    Have({"00:00:01:000 lap 1", goal}, kAll);
    form->ListBox1->SetItemIndex(1);
    WriteBytes(Path("laps.txt"), std::string(100, 'x'));  // replaced without a question

    Save(Path("laps.txt"));

    EXPECT_EQ(ReadBytes(Path("laps.txt")), "00:00:01:000 lap 1\r\n" + goal + "\r\n");
    EXPECT_TRUE(answers.boxes.empty());
    EXPECT_EQ(Records(), (std::vector<std::string>{"00:00:01:000 lap 1", goal}));
    EXPECT_EQ(form->ListBox1->ItemIndex(), 1);
    EXPECT_EQ(Buttons(), kAll);
}

TEST_F(RecordFile, SavingTheListEmptiedByDeletionWritesAnEmptyFile)
{
    Have({"00:00:01:000 lap"}, kOneRecord);
    form->ListBox1->SetItemIndex(0);
    form->Button4Click();
    ASSERT_TRUE(form->Button7->Enabled());
    WriteBytes(Path("laps.txt"), "00:00:09:000 old\r\n");

    Save(Path("laps.txt"));

    EXPECT_EQ(ReadBytes(Path("laps.txt")), "");
    EXPECT_TRUE(answers.boxes.empty());
}

// What a file gives as records, and what saving them writes back: the same
// bytes, with every break made CR LF, a last line always ended, and nothing
// from the first NUL on.
struct FileCase {
    const char* name;
    std::string file;
    std::vector<std::string> records;
    std::string saved;
};

const FileCase kFiles[] = {
    {"CR LF",
     "00:00:01:000 a\r\n00:00:02:000 b\r\n",
     {"00:00:01:000 a", "00:00:02:000 b"},
     "00:00:01:000 a\r\n00:00:02:000 b\r\n"},
    {"LF",
     "00:00:01:000 a\n00:00:02:000 b\n",
     {"00:00:01:000 a", "00:00:02:000 b"},
     "00:00:01:000 a\r\n00:00:02:000 b\r\n"},
    {"CR",
     "00:00:01:000 a\r00:00:02:000 b\r",
     {"00:00:01:000 a", "00:00:02:000 b"},
     "00:00:01:000 a\r\n00:00:02:000 b\r\n"},
    {"mixed", "a\r\nb\nc\rd\r\n", {"a", "b", "c", "d"}, "a\r\nb\r\nc\r\nd\r\n"},
    {"blank lines", "\r\na\n\n\r\r\nb\r\n", {"", "a", "", "", "", "b"}, "\r\na\r\n\r\n\r\n\r\nb\r\n"},
    {"no final break", "a\r\nb", {"a", "b"}, "a\r\nb\r\n"},
    {"NUL in the middle", "a\r\nb\0c\r\nd\r\n"s, {"a", "b"}, "a\r\nb\r\n"},
    {"not code page 932",
     "\xe3\x83\xa9\xe3\x83\x83\xe3\x83\x97 utf-8\r\n\x80\xff\xfe\x82\r\n",
     {"\xe3\x83\xa9\xe3\x83\x83\xe3\x83\x97 utf-8", "\x80\xff\xfe\x82"},
     "\xe3\x83\xa9\xe3\x83\x83\xe3\x83\x97 utf-8\r\n\x80\xff\xfe\x82\r\n"},
};

TEST_F(RecordFile, LoadTakesEveryLineAsARecordAndSaveGivesTheBytesBack)
{
    for (const auto& c : kFiles) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path("in.txt"), c.file);
        Load(Path("in.txt"));
        EXPECT_EQ(Records(), c.records);

        Save(Path("out.txt"));
        EXPECT_EQ(ReadBytes(Path("out.txt")), c.saved);
    }
    EXPECT_TRUE(answers.boxes.empty());
}

// How such bytes are shown is the list box's (tests/platform/ListBoxTest.cpp).
TEST_F(RecordFile, BytesThatDoNotDecodeAreKeptAsTheyAre)
{
    WriteBytes(Path("in.txt"), "\x80 lap \x83\x89\r\n");
    Load(Path("in.txt"));
    EXPECT_EQ(Records(), std::vector<std::string>{"\x80 lap \x83\x89"});
}

TEST_F(RecordFile, LoadReplacesTheListSelectsNothingAndOffersWhatTheCountAllows)
{
    struct Case {
        const char* file;
        int count;
        Offered offered;
    };
    const Case cases[] = {
        {"00:00:01:000 only\r\n", 1, {true, false, false, true, true}},
        {"a\r\nb\r\n", 2, {true, true, true, true, true}},
        {"a\r\nb\r\nc", 3, {true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        form = testing_support::Created<TForm1>();
        WriteBytes(Path("in.txt"), c.file);
        Load(Path("in.txt"));
        EXPECT_EQ(form->ListBox1->Items().Count(), c.count);
        EXPECT_EQ(Buttons(), c.offered);
    }

    // Over a list with a selection: the old records go, and so does the selection.
    form->ListBox1->SetItemIndex(2);
    WriteBytes(Path("in.txt"), "x\r\ny\r\n");
    Load(Path("in.txt"));
    EXPECT_EQ(Records(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(form->ListBox1->ItemIndex(), -1);
    // Load never switches a button off, even with fewer records than before.
    WriteBytes(Path("in.txt"), "z");
    Load(Path("in.txt"));
    EXPECT_EQ(Buttons(), kAll);
}

TEST_F(RecordFile, AnEmptyFileEmptiesTheListAndSwitchesNothing)
{
    Have({"00:00:01:000 a"}, kOneRecord);
    WriteBytes(Path("empty.txt"), "");
    Load(Path("empty.txt"));
    EXPECT_EQ(form->ListBox1->Items().Count(), 0);
    EXPECT_EQ(Buttons(), kOneRecord);
    EXPECT_TRUE(answers.boxes.empty());
}

TEST_F(RecordFile, TheDialogsHaveTheirOwnFiltersAndOnlyOpenNeedsAnExistingFile)
{
    Have({"a"}, kOneRecord);
    answers.AnswerFile(std::nullopt);
    form->Button7Click();
    answers.AnswerFile(std::nullopt);
    form->Button8Click();

    ASSERT_EQ(answers.fileDialogs.size(), 2u);
    const auto& save = answers.fileDialogs[0];
    EXPECT_EQ(save.acceptMode, QFileDialog::AcceptSave);
    EXPECT_EQ(save.fileMode, QFileDialog::AnyFile);
    EXPECT_EQ(save.defaultSuffix, QStringLiteral("txt"));
    EXPECT_FALSE(save.confirmsOverwrite);
    EXPECT_EQ(save.shownFilters, (QStringList{"テキストファイル(*.txt)", "全てのファイル(*.*)"}));

    const auto& open = answers.fileDialogs[1];
    EXPECT_EQ(open.acceptMode, QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode, QFileDialog::ExistingFile);
    EXPECT_EQ(open.defaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(open.shownFilters, (QStringList{"テキストファイル(*.txt)", "すべてのファイル(*.*)"}));
}

TEST_F(RecordFile, CancelChangesNothing)
{
    Have({"a", "b"}, kAll);
    form->ListBox1->SetItemIndex(1);
    answers.AnswerFile(std::nullopt);
    form->Button7Click();
    answers.AnswerFile(std::nullopt);
    form->Button8Click();

    EXPECT_EQ(answers.fileDialogs.size(), 2u);
    EXPECT_TRUE(answers.boxes.empty());
    EXPECT_TRUE(testing_support::Entries(dir.path()).isEmpty());
    EXPECT_EQ(Records(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(form->ListBox1->ItemIndex(), 1);
    EXPECT_EQ(Buttons(), kAll);
}

// A failed save or load shows its one Message; the list, the selection, the
// buttons and every file stay as they were.
class RecordFileFailure : public RecordFile {
protected:
    void SetUp() override
    {
        RecordFile::SetUp();
        // Reachable for the unprivileged user some cases take on.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther);
        ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
        ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
        WriteBytes(Path("locked/laps.txt"), "00:00:09:000 old\r\n");
        QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        WriteBytes(Path("secret.txt"), "00:00:09:000 secret\r\n");
        QFile::setPermissions(Path("secret.txt"), QFile::WriteOwner);
        ASSERT_TRUE(testing_support::MakeFifo(Path("fifo")));
        Have({"00:00:01:000 a", "00:00:02:000 b"}, kAll);
        form->ListBox1->SetItemIndex(0);
    }
    void TearDown() override
    {
        QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void ExpectNothingChanged(const char* message)
    {
        EXPECT_EQ(answers.Texts(), QStringList{QString::fromLatin1(message)});
        answers.boxes.clear();
        EXPECT_EQ(Records(), (std::vector<std::string>{"00:00:01:000 a", "00:00:02:000 b"}));
        EXPECT_EQ(form->ListBox1->ItemIndex(), 0);
        EXPECT_EQ(Buttons(), kAll);
        EXPECT_EQ(testing_support::Entries(dir.path()), (QStringList{"fifo", "folder", "locked", "secret.txt"}));
        EXPECT_TRUE(testing_support::Entries(Path("folder")).isEmpty());
        EXPECT_EQ(ReadBytes(Path("locked/laps.txt")), "00:00:09:000 old\r\n");
        EXPECT_EQ(QFileInfo(Path("fifo")).size(), 0);
    }
};

TEST_F(RecordFileFailure, SaveShowsSavingFailed)
{
    const QString targets[] = {Path("folder"), Path("fifo"), Path("locked/laps.txt"), Path("locked/new.txt"),
                               Path("missing/laps.txt")};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.toStdString());
        testing_support::FifoWatch watch(Path("fifo"));
        {
            testing_support::Unprivileged user;
            Save(target);
        }
        EXPECT_FALSE(watch.Finish()) << "the save waited for a reader";
        ExpectNothingChanged("saving failed");
    }
}

TEST_F(RecordFileFailure, LoadShowsLoadingFailed)
{
    const QString sources[] = {Path("folder"), Path("fifo"), Path("secret.txt"), Path("vanished.txt"), "/dev/zero"};
    for (const auto& source : sources) {
        SCOPED_TRACE(source.toStdString());
        testing_support::FifoWatch watch(Path("fifo"));
        {
            testing_support::Unprivileged user;
            Load(source);
        }
        EXPECT_FALSE(watch.Finish()) << "the load waited for a writer";
        ExpectNothingChanged("loading failed");
    }
}

// On a machine short of memory a load that does not fit is refused with its
// message and the list stays: taking the file would have had the program
// killed, or left without memory for its window, and the unsaved records
// lost with it. The limit here is a child process's own address space
// (RLIMIT_AS), which any user may lower.
TEST_F(RecordFile, AFileTooBigForTheMemoryThereIsIsRefusedAndTheListStays)
{
    // What the child may take on top of what it holds when the load starts.
    constexpr std::uint64_t kRoom = 160 << 20;
    // Bigger than the room; within it as bytes but not once split into
    // lines; within it, but leaving the window less than the 32 MB that the
    // load keeps free for it; and a file that fits.
    WriteBytes(Path("huge.txt"), "00:00:01:000 lap\r\n");
    ASSERT_TRUE(QFile::resize(Path("huge.txt"), qint64{256} << 20));
    std::string shortLines;
    for (int i = 0; i < (12 << 20); ++i)
        shortLines += "a\n";
    WriteBytes(Path("short-lines.txt"), shortLines);
    // 72 MB of text that becomes 73 MB of lines: 145 MB while loading.
    const std::string longLine = "00:00:01:000 " + std::string(4081, 'x') + "\r\n";
    std::string longLines;
    for (int i = 0; i < 18'432; ++i)
        longLines += longLine;
    WriteBytes(Path("long-lines.txt"), longLines);
    std::string records;
    for (int i = 0; i < 30'000; ++i)
        records += "00:00:01:000 lap " + std::to_string(i) + "\r\n";
    WriteBytes(Path("fits.txt"), records);
    WriteBytes(Path("one.txt"), "00:00:01:000 one\r\n");

    const struct {
        const char* file;
        int loaded;  // records after the load; 0 when refused
    } cases[] = {{"huge.txt", 0}, {"short-lines.txt", 0}, {"long-lines.txt", 0}, {"fits.txt", 30'000}};
    const std::vector<std::string> kept = {"00:00:01:000 a", "00:00:02:000 b"};
    Have(kept, kAll);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // In a child of its own, so that only the child is limited, and a
        // failure ends only the child.
        const int status = testing_support::InChild([&] {
            // The dialog and the list at work once, so that the room is what
            // the load itself has.
            Load(Path("one.txt"));
            form->ListBox1->Items().Assign(kept);
            std::ifstream status("/proc/self/status");
            std::string field;
            std::uint64_t kilobytes = 0;
            while (status >> field && field != "VmSize:") {
            }
            rlimit limit{};
            if (!(status >> kilobytes) || ::getrlimit(RLIMIT_AS, &limit) != 0)
                return 2;
            limit.rlim_cur = kilobytes * 1024 + kRoom;
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                return 2;
            Load(Path(c.file));
            const bool refused = answers.Texts() == QStringList{"loading failed"} && Records() == kept;
            const bool loaded = answers.boxes.empty() && form->ListBox1->Items().Count() == c.loaded;
            return (c.loaded ? loaded : refused) ? 0 : 1;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// Whether the file is replaced or, having a second name, overwritten in
// place: the old records stay byte for byte and the user is told.
TEST_F(RecordFile, SavingOntoAFullDiskKeepsTheOldFile)
{
    testing_support::SmallDisk disk(128);
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    std::string old;
    for (int i = 0; i < 2'000; ++i)
        old += "00:00:09:" + std::to_string(100 + i % 900) + " old " + std::to_string(i) + "\r\n";
    WriteBytes(disk.Path("laps.txt"), old);
    std::vector<std::string> many;
    for (int i = 0; i < 10'000; ++i)
        many.push_back("00:00:01:000 lap " + std::to_string(i));
    Have(many, kAll);

    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        if (inPlace) {
            ASSERT_EQ(::link(testing_support::Native(disk.Path("laps.txt")).c_str(),
                             testing_support::Native(disk.Path("other.txt")).c_str()),
                      0);
        }

        Save(disk.Path("laps.txt"));

        EXPECT_EQ(answers.Texts(), QStringList{"saving failed"});
        answers.boxes.clear();
        const std::string kept = ReadBytes(disk.Path("laps.txt"));
        EXPECT_TRUE(kept == old) << "now " << kept.size() << " bytes";
        const QStringList names = inPlace ? QStringList{"laps.txt", "other.txt"} : QStringList{"laps.txt"};
        EXPECT_EQ(testing_support::Entries(disk.Folder()), names);
        EXPECT_EQ(form->ListBox1->Items().Count(), 10'000);
    }
}

// The dialog itself, not an answer put in its place: under the filter for
// all files it lists a name without an extension, and a name given without
// one gets the default extension.
TEST_F(RecordFile, TheRealSaveDialogAddsTheDefaultExtensionToATypedName)
{
    Have({"00:00:01:000 lap"}, kOneRecord);
    WriteBytes(Path("records"), "");  // no extension: listed only under all files
    bool listed = false;
    platform::qt::ModalRunner answering = platform::qt::SetModalRunner([&](QDialog& dialog) {
        auto* dialogForFiles = qobject_cast<QFileDialog*>(&dialog);
        if (!dialogForFiles)
            return answering(dialog);
        QFileDialog& files = *dialogForFiles;
        files.setDirectory(dir.path());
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

    form->Button7Click();
    platform::qt::SetModalRunner(std::move(answering));

    EXPECT_TRUE(listed);
    EXPECT_EQ(ReadBytes(Path("laps.txt")), "00:00:01:000 lap\r\n");
    EXPECT_TRUE(answers.boxes.empty());
}

}  // namespace
