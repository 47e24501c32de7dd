// Saving and loading the records where only a POSIX file system can put
// them: a FIFO, a folder or file its user may not use, a full disk, a
// machine short of memory. Through the window driver; the files are made
// with Linux's own calls.
#include "app/Unit1.h"
#include "tests/app/MainWindow.h"
#include "tests/support/Driver.h"
#include "tests/support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// The record buttons on offer with two records or more.
const char kAll[] = "delete up down save clear";

class RecordFileOnLinux : public testing_support::MainWindow {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    void Save(const QString& path)
    {
        answers.AnswerFile(testing_support::Native(path));
        driver::Click(SaveButton());
    }
    void Load(const QString& path)
    {
        answers.AnswerFile(testing_support::Native(path));
        driver::Click(LoadButton());
    }

    std::vector<std::string> Records() const { return RecordList().Items().Lines(); }

    QTemporaryDir dir;
};

// A failed save or load shows its one Message; the list, the selection, the
// buttons and every file stay as they were. A missing folder or file, and a
// folder in place of a file, are the behaviour tests' (every platform has
// them).
class RecordFileFailure : public RecordFileOnLinux {
protected:
    void SetUp() override
    {
        RecordFileOnLinux::SetUp();
        // Reachable for the unprivileged user some cases take on.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther);
        ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
        WriteBytes(Path("locked/laps.txt"), "00:00:09:000 old\r\n");
        QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        WriteBytes(Path("secret.txt"), "00:00:09:000 secret\r\n");
        QFile::setPermissions(Path("secret.txt"), QFile::WriteOwner);
        ASSERT_TRUE(testing_support::MakeFifo(Path("fifo")));
        Have({"00:00:01:000 a", "00:00:02:000 b"}, kAll);
        driver::SelectRow(RecordList(), 0);
    }
    void TearDown() override
    {
        QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // boxes: how many boxes were shown before the operation.
    void ExpectNothingChanged(size_t boxes, const char* message)
    {
        const std::vector<std::string> texts = answers.Texts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(boxes), texts.end()),
                  std::vector<std::string>{message});
        EXPECT_EQ(Records(), (std::vector<std::string>{"00:00:01:000 a", "00:00:02:000 b"}));
        EXPECT_EQ(RecordList().ItemIndex(), 0);
        EXPECT_EQ(Offered(), kAll);
        EXPECT_EQ(testing_support::Entries(dir.path()), (QStringList{"fifo", "locked", "secret.txt"}));
        EXPECT_EQ(ReadBytes(Path("locked/laps.txt")), "00:00:09:000 old\r\n");
        EXPECT_EQ(QFileInfo(Path("fifo")).size(), 0);
    }
};

TEST_F(RecordFileFailure, SaveShowsSavingFailed)
{
    const QString targets[] = {Path("fifo"), Path("locked/laps.txt"), Path("locked/new.txt")};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.toStdString());
        const size_t boxes = answers.Boxes().size();
        testing_support::FifoWatch watch(Path("fifo"));
        {
            testing_support::Unprivileged user;
            Save(target);
        }
        EXPECT_FALSE(watch.Finish()) << "the save waited for a reader";
        ExpectNothingChanged(boxes, "saving failed");
    }
}

TEST_F(RecordFileFailure, LoadShowsLoadingFailed)
{
    const QString sources[] = {Path("fifo"), Path("secret.txt"), "/dev/zero"};
    for (const auto& source : sources) {
        SCOPED_TRACE(source.toStdString());
        const size_t boxes = answers.Boxes().size();
        testing_support::FifoWatch watch(Path("fifo"));
        {
            testing_support::Unprivileged user;
            Load(source);
        }
        EXPECT_FALSE(watch.Finish()) << "the load waited for a writer";
        ExpectNothingChanged(boxes, "loading failed");
    }
}

// On a machine short of memory a load that does not fit is refused with its
// message and the list stays; taking the file would have had the program
// killed, and the unsaved records with it.
TEST_F(RecordFileOnLinux, AFileTooBigForTheMemoryThereIsIsRefusedAndTheListStays)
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
            RecordList().Items().Assign(kept);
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
            const bool refused = answers.Texts() == std::vector<std::string>{"loading failed"} && Records() == kept;
            const bool loaded = answers.Boxes().empty() && RecordList().Items().Count() == c.loaded;
            return (c.loaded ? loaded : refused) ? 0 : 1;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// Whether the file is replaced or, having a second name, overwritten in
// place: the old records stay byte for byte and the user is told.
TEST_F(RecordFileOnLinux, SavingOntoAFullDiskKeepsTheOldFile)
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

        const size_t boxes = answers.Boxes().size();
        Save(disk.Path("laps.txt"));

        ASSERT_EQ(answers.Boxes().size(), boxes + 1);
        EXPECT_EQ(answers.Boxes().back().text, "saving failed");
        const std::string kept = ReadBytes(disk.Path("laps.txt"));
        EXPECT_TRUE(kept == old) << "now " << kept.size() << " bytes";
        const QStringList names = inPlace ? QStringList{"laps.txt", "other.txt"} : QStringList{"laps.txt"};
        EXPECT_EQ(testing_support::Entries(disk.Folder()), names);
        EXPECT_EQ(RecordList().Items().Count(), 10'000);
    }
}

}  // namespace
