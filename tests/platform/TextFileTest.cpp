/*
 * Checks the path of a text file from disk to screen: splitting and joining lines, reading and
 * saving real files, decoding code page 932 for display, and a list box fed from a large file. The
 * file tests work in a temporary folder of their own and pass each path through Native before the
 * platform functions see it. A refused read or save must throw Exception, and after a refused save
 * the tests also look at what is left in the folder. The last test puts a counting model between
 * the list and its view to show that decoding waits until a row is shown.
 */
#include "Controls.h"
#include "Cp932.h"
#include "Exception.h"
#include "FileIo.h"
#include "Files.h"
#include "Form.h"
#include "TextLines.h"

#include <QIdentityProxyModel>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using testing_support::Native;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// The line splitter's corners; the everyday line ends are covered through
// the window's load and save.
TEST(TextLines, SplitsAtEveryBreakAndWritesEachLineWithCrLf)
{
    // Splitting text must give lines, and joining those lines gives joined, which need not equal
    // text: every line gets its own CR LF, even a last one that had none.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
        std::string joined;
    };
    // A NUL ends the text, so "a\r\n\0b" gives only "a"; the s suffix keeps the bytes after the
    // NUL in the test string. In "a\r\r\n" the first CR ends "a", and the CR LF after it is one
    // break ending an empty line.
    const Case cases[] = {
        {"nothing", "", {}, ""},
        {"NUL first", "\0a\r\nb"s, {}, ""},
        {"only a break", "\n", {""}, "\r\n"},
        {"LF then CR is two breaks", "a\n\rb", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
        {"CR then CR LF", "a\r\r\n", {"a", ""}, "a\r\n\r\n"},
        {"CR last", "a\r", {"a"}, "a\r\n"},
        {"NUL right after a break", "a\r\n\0b"s, {"a"}, "a\r\n"},
        {"NUL between CR and LF", "a\r\0\nb"s, {"a"}, "a\r\n"},
        {"bytes of no code page", "\x80\xff\x82\r\n\xa0", {"\x80\xff\x82", "\xa0"}, "\x80\xff\x82\r\n\xa0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::SplitLines(c.text), c.lines);
        EXPECT_EQ(platform::JoinLines(c.lines), c.joined);
    }
}

// Each test gets a new fixture object and so a new, empty folder, which QTemporaryDir removes
// afterwards.
class FileIo : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST_F(FileIo, ReadsEveryByteOfALargeFile)
{
    // Past the read buffer, with NULs and every byte value in it.
    std::string bytes;
    // As 7 is odd, any 256 steps in a block give every byte value once, and i / 256 shifts the
    // next block by one: i = 0 gives 0, i = 256 gives 1. A block read twice or left out therefore
    // shows.
    for (int i = 0; i < 300'000; ++i)
        bytes += static_cast<char>((i * 7 + i / 256) & 0xff);
    WriteBytes(Path("big"), bytes);
    EXPECT_EQ(platform::ReadRegularFile(Native(Path("big"))), bytes);
}

TEST_F(FileIo, ReadRefusesWhatIsNotARegularFile)
{
    ASSERT_TRUE(testing_support::MakeFifo(Path("fifo")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // Each would go wrong differently if opened and read blindly: the fifo can block until a
    // writer comes, and /dev/zero never ends.
    const QString sources[] = {Path("folder"), Path("fifo"), "/dev/zero", Path("missing")};
    for (const auto& source : sources) {
        SCOPED_TRACE(source.toStdString());
        // Set up before the call, so that it covers the whole read.
        testing_support::FifoWatch watch(Path("fifo"));
        EXPECT_THROW(platform::ReadRegularFile(Native(source)), Exception);
        EXPECT_FALSE(watch.Finish()) << "the read waited for a writer";
    }
}

TEST_F(FileIo, ReadFailsOnAFileItMayNotRead)
{
    WriteBytes(Path("secret"), "a\r\n");
    // Others may enter the folder, so the refusal comes from the file's own mode and not from the
    // way to it.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                          | QFile::ExeOther);
    QFile::setPermissions(Path("secret"), QFile::WriteOwner);
    // Comes after the permission changes, which need the owner's rights. Root could read the file
    // whatever its mode, so the test cannot run as root here.
    testing_support::Unprivileged user;
    EXPECT_THROW(platform::ReadRegularFile(Native(Path("secret"))), Exception);
}

TEST_F(FileIo, WriteReplacesTheWholeFileAndKeepsItsPermissions)
{
    // Far longer than the 7 bytes saved over it, so a save that did not cut the old end off would
    // show.
    WriteBytes(Path("list.txt"), std::string(10'000, 'x'));
    // 0640 is neither the usual 0644 of a new file nor the 0600 of a temporary one, so a mode that
    // was not carried over shows.
    ASSERT_EQ(::chmod(Native(Path("list.txt")).c_str(), 0640), 0);

    platform::SaveFile(Native(Path("list.txt")), "short\r\n");

    EXPECT_EQ(ReadBytes(Path("list.txt")), "short\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(Native(Path("list.txt")).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(testing_support::Entries(dir.path()), QStringList{"list.txt"});
}

TEST_F(FileIo, WriteThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    WriteBytes(Path("real/list.txt"), "old\r\n");
    ASSERT_TRUE(QFile::link(Path("real/list.txt"), Path("link.txt")));

    platform::SaveFile(Native(Path("link.txt")), "new\r\n");

    // Renaming a new file over the link's own name would turn it into a regular file and leave the
    // target old; this check and the next catch both halves.
    EXPECT_TRUE(QFileInfo(Path("link.txt")).isSymLink());
    EXPECT_EQ(ReadBytes(Path("real/list.txt")), "new\r\n");
    EXPECT_EQ(testing_support::Entries(Path("real")), QStringList{"list.txt"});
}

TEST_F(FileIo, WriteRefusesWhatIsNotARegularFile)
{
    ASSERT_TRUE(testing_support::MakeFifo(Path("fifo")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // /dev/null would accept the bytes without an error, so the refusal has to come from looking
    // at the kind of file.
    const QString targets[] = {Path("folder"), Path("fifo"), "/dev/null"};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.toStdString());
        testing_support::FifoWatch watch(Path("fifo"));
        EXPECT_THROW(platform::SaveFile(Native(target), "a\r\n"), Exception);
        EXPECT_FALSE(watch.Finish()) << "the write waited for a reader";
    }
    EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
    EXPECT_EQ(QFileInfo(Path("fifo")).size(), 0);
    EXPECT_EQ(testing_support::Entries(dir.path()), (QStringList{"fifo", "folder"}));
}

TEST_F(FileIo, AWriteThatDoesNotFitLeavesTheOldFileAsItWas)
{
    testing_support::SmallDisk disk(256);
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    WriteBytes(disk.Path("list.txt"), "old\r\n");

    // Larger than the disk: some of it is written before the disk is full.
    EXPECT_THROW(platform::SaveFile(Native(disk.Path("list.txt")), std::string(400'000, 'n')),
                 Exception);

    // Compared inside EXPECT_TRUE so that a failure prints the size, not up to 400,000 bytes of
    // content.
    const std::string kept = ReadBytes(disk.Path("list.txt"));
    EXPECT_TRUE(kept == "old\r\n") << "now " << kept.size() << " bytes";
    EXPECT_EQ(testing_support::Entries(disk.Folder()), QStringList{"list.txt"});
}

TEST_F(FileIo, WriteFailsInAFolderItMayNotWrite)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    WriteBytes(Path("locked/list.txt"), "old\r\n");
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    // Locked only after the old file is written; others keep read and execute, so both targets can
    // be reached but no entry added.
    QFile::setPermissions(dir.path(), readOnly);
    QFile::setPermissions(Path("locked"), readOnly);
    {
        // The scope ends this before the permissions are changed back below.
        testing_support::Unprivileged user;
        EXPECT_THROW(platform::SaveFile(Native(Path("locked/new.txt")), "a\r\n"), Exception);
        EXPECT_THROW(platform::SaveFile(Native(Path("locked/list.txt")), "a\r\n"), Exception);
    }
    QFile::setPermissions(Path("locked"), readOnly | QFile::WriteOwner);
    EXPECT_EQ(ReadBytes(Path("locked/list.txt")), "old\r\n");
    EXPECT_EQ(testing_support::Entries(Path("locked")), QStringList{"list.txt"});
}

TEST(Cp932Display, ShowsEachByteThatDoesNotDecodeAsOneReplacementCharacter)
{
    struct Case {
        std::string bytes;
        QString shown;
    };
    // In the first case 0x5C is the second byte of "ソ", not a backslash. In the last, 0xE3 0x81
    // pair up as one character, which leaves 0x82 as a lead byte with nothing after it.
    const Case cases[] = {
        {"\x82\xa0\x83\x5c", QStringLiteral("あソ")},
        {"\x80x\xff", QStringLiteral("\uFFFDx\uFFFD")},
        {"lap \x82", QStringLiteral("lap \uFFFD")},  // a lead byte cut off at the end
        {"\x82\x0a", QStringLiteral("\uFFFD\n")},  // a lead byte before a byte that cannot follow it
        {"\xe3\x81\x82", QStringLiteral("\u7E3A\uFFFD")},  // UTF-8 "あ", read as code page 932
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FromCp932(c.bytes), c.shown) << QByteArray::fromStdString(c.bytes).toHex().toStdString();
}

// Counts the rows the view asks to see.
class DisplayCount : public QIdentityProxyModel {
public:
    QVariant data(const QModelIndex& index, const int role) const override
    {
        // A view asks for other roles too, such as fonts and size hints; only the display role
        // asks for the text.
        if (role == Qt::DisplayRole)
            ++asked;
        return QIdentityProxyModel::data(index, role);
    }
    mutable int asked = 0;
};

TEST(ListBoxFile, ALoadedListIsDecodedOnlyWhereTheViewShowsIt)
{
    QTemporaryDir dir;
    std::string text;
    // 100 + i % 900 stays within 100 to 999, so the last field always has three digits.
    for (int i = 0; i < 200'000; ++i)
        text += "00:00:01:" + std::to_string(100 + i % 900) + " \x83\x89\x83\x62\x83\x76 " + std::to_string(i) + "\r\n";
    WriteBytes(dir.filePath("big.txt"), text);

    TForm form;
    form.resize(240, 210);
    auto* list = new TListBox(&form);
    list->SetBounds(3, 104, 223, 73);
    list->SetItemHeight(12);
    DisplayCount count;
    count.setSourceModel(&list->Items());
    // The view now asks the counter, which passes each request on to the list's own items.
    list->setModel(&count);
    form.show();
    // Waits for the window before loading, as a view that is not on screen would ask for few rows
    // or none.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    list->Items().LoadFromFile(Native(dir.filePath("big.txt")));
    // Runs the event loop so the view can lay out and paint the top rows before it is sent to the
    // bottom.
    QTest::qWait(50);
    list->scrollToBottom();
    QTest::qWait(50);

    EXPECT_EQ(list->Items().Count(), 200'000);
    // 199,999 % 900 is 199, hence 299. This look goes through the counter as well and adds one to
    // it.
    EXPECT_EQ(count.index(199'999, 0).data().toString(), QStringLiteral("00:00:01:299 ラップ 199999"));
    // Two screenfuls of about six rows each, with room for the view's own look-ahead.
    EXPECT_LT(count.asked, 200);
}

}  // namespace
