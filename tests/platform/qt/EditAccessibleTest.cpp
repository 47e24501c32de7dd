// The field as a screen reader reads it over the accessibility bus: every
// question about its text answers at once, for every text it can hold, and
// the answers fit together (the items at, before and after an offset are
// neighbours, and each is the text between the offsets it names).
#include "platform/Cp932.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "tests/support/qt/Native.h"
#include "tests/support/Driver.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

using platform::Cp932FromUtf8;

// Ends the whole run when a question does not come back in time, saying
// which: a question that loops holds the main thread, which nothing else can
// interrupt, and would keep the suite waiting until its time-out.
class Watchdog {
public:
    explicit Watchdog(std::chrono::milliseconds limit) : limit_(limit), thread_([this] { Watch(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    template <class Question>
    auto Ask(const std::string& what, Question&& question)
    {
        {
            std::lock_guard lock(mutex_);
            what_ = what;
            ++asked_;
            waiting_ = true;
        }
        changed_.notify_all();
        struct Answered {
            Watchdog& dog;
            ~Answered()
            {
                {
                    std::lock_guard lock(dog.mutex_);
                    dog.waiting_ = false;
                }
                dog.changed_.notify_all();
            }
        } answered{*this};
        return question();
    }

private:
    void Watch()
    {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            changed_.wait(lock, [this] { return stop_ || waiting_; });
            const long long asked = asked_;
            if (!changed_.wait_for(lock, limit_, [&] { return stop_ || !waiting_ || asked_ != asked; })) {
                std::fprintf(stderr, "\nNo answer within %lld ms: %s\n", static_cast<long long>(limit_.count()),
                             what_.c_str());
                std::fflush(stderr);
                std::_Exit(EXIT_FAILURE);
            }
            changed_.wait(lock, [&] { return stop_ || !waiting_ || asked_ != asked; });
        }
    }

    const std::chrono::milliseconds limit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string what_;
    long long asked_ = 0;
    bool waiting_ = false;
    bool stop_ = false;
    std::thread thread_;
};

struct Item {
    QString text;
    int start = -2;
    int end = -2;
};

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

std::ostream& operator<<(std::ostream& out, const Item& item)
{
    return out << '"' << Utf8(item.text) << "\" [" << item.start << ", " << item.end << ")";
}

class FieldText : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit->SetBounds(8, 8, 222, 20);
        form.DoCreate();
        driver::Show(form);
        edit->SetFocus();
        accessible = QAccessible::queryAccessibleInterface(&platform::qt::Widget(*edit));
        ASSERT_NE(accessible, nullptr);
        text = accessible->textInterface();
        ASSERT_NE(text, nullptr);
    }

    void Hold(const char* utf8)
    {
        edit->SetText(Cp932FromUtf8(utf8));
        ASSERT_EQ(edit->Text(), Cp932FromUtf8(utf8)) << "the field does not hold " << utf8;
    }

    // A text as the field holds it: CP932's forms of a few characters differ
    // from the ones typed here ("〜" is held as "～").
    static QString Held(const char* utf8)
    {
        return QString::fromStdU16String(platform::FromCp932(Cp932FromUtf8(utf8)));
    }

    enum class Where { Before, At, After };
    Item Ask(Where where, int offset, QAccessible::TextBoundaryType boundary)
    {
        static const char* const kWheres[] = {"before", "at", "after"};
        static const char* const kBoundaries[] = {"character", "word", "sentence", "paragraph", "line", "none"};
        const std::string what = std::string("the ") + kBoundaries[boundary] + " " + kWheres[int(where)] + " offset "
                                 + std::to_string(offset) + " of \"" + edit->Text() + "\" (CP932)";
        return watchdog.Ask(what, [&] {
            Item item;
            switch (where) {
            case Where::Before:
                item.text = text->textBeforeOffset(offset, boundary, &item.start, &item.end);
                break;
            case Where::At:
                item.text = text->textAtOffset(offset, boundary, &item.start, &item.end);
                break;
            case Where::After:
                item.text = text->textAfterOffset(offset, boundary, &item.start, &item.end);
                break;
            }
            return item;
        });
    }

    TForm form;
    TEdit* edit = new TEdit(&form);
    QAccessibleInterface* accessible = nullptr;
    QAccessibleTextInterface* text = nullptr;
    Watchdog watchdog{std::chrono::milliseconds(2000)};
};

// Every kind of text the field takes: nothing, blanks, symbols alone,
// Japanese, half-width kana with a voiced mark (two characters, one to the
// eye), sentences, and mixtures.
const char* const kTexts[] = {
    "",
    " ",
    "   ",
    "!",
    "。",
    "〜",
    "ab",
    "ab cd",
    "alpha",
    "a  b ",
    "日本語",
    "ｶﾞｯﾂ",
    "①②③",
    "lap 1, lap 2!",
    "ab. cd. ",
    "ラップ 1〜2。次",
    "データ名abc、です。",
    "!?#",
    "〜〜 〜",
};

const QAccessible::TextBoundaryType kBoundaries[] = {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                                     QAccessible::SentenceBoundary, QAccessible::LineBoundary,
                                                     QAccessible::ParagraphBoundary};

TEST_F(FieldText, EveryBoundaryAtEveryOffsetIsAnsweredAndTheItemsFitTogether)
{
    for (const char* utf8 : kTexts) {
        ASSERT_NO_FATAL_FAILURE(Hold(utf8));
        const QString whole = Held(utf8);
        const int length = int(whole.size());
        ASSERT_EQ(text->characterCount(), length) << utf8;
        for (const auto boundary : kBoundaries) {
            for (int offset = 0; offset <= length; ++offset) {
                SCOPED_TRACE(std::string("\"") + utf8 + "\", boundary " + std::to_string(boundary) + ", offset "
                             + std::to_string(offset));
                const Item at = Ask(Where::At, offset, boundary);
                const Item before = Ask(Where::Before, offset, boundary);
                const Item after = Ask(Where::After, offset, boundary);
                for (const Item& item : {at, before, after}) {
                    EXPECT_TRUE(0 <= item.start && item.start <= item.end && item.end <= length) << item;
                    EXPECT_EQ(item.text, whole.mid(item.start, item.end - item.start)) << item;
                }
                // The item at an offset holds the character there; at the
                // end, a character is nothing and any longer item is the last.
                ASSERT_LE(at.start, offset) << at;
                if (offset < length) {
                    EXPECT_GT(at.end, offset) << at;
                } else if (boundary == QAccessible::CharBoundary) {
                    EXPECT_EQ(at.start, length) << at;
                } else {
                    EXPECT_TRUE(at.end == length && (length == 0 || at.start < length)) << at;
                }
                // Its neighbours touch it, and only the ends have none.
                EXPECT_EQ(before.end == at.start && before.start<before.end, at.start> 0) << before << at;
                EXPECT_EQ(after.start == at.end && after.start < after.end, at.end < length) << at << after;
                if (at.start == 0) {
                    EXPECT_TRUE(before.text.isEmpty()) << before;
                }
                if (at.end == length) {
                    EXPECT_TRUE(after.text.isEmpty()) << after;
                }
                // One line: no line or paragraph but the whole text.
                if (boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary) {
                    EXPECT_EQ(at.text, whole) << at;
                }
            }
        }
    }
}

// What a screen reader says on Ctrl+Left and Ctrl+Right, Home and Left.
TEST_F(FieldText, WordsAndCharactersAreWhatTheReaderSays)
{
    struct Case {
        const char* text;
        int offset;
        QAccessible::TextBoundaryType boundary;
        const char* item;
    };
    const Case cases[] = {
        {"ab", 2, QAccessible::WordBoundary, "ab"},    {"ab cd", 5, QAccessible::WordBoundary, "cd"},
        {"ab cd", 3, QAccessible::WordBoundary, "cd"}, {"ab cd", 1, QAccessible::WordBoundary, "ab"},
        {"〜", 0, QAccessible::WordBoundary, "〜"},    {"!", 0, QAccessible::SentenceBoundary, "!"},
        {"〜", 0, QAccessible::CharBoundary, "〜"},    {"ｶﾞｯﾂ", 1, QAccessible::CharBoundary, "ｶﾞ"},
        {"ab", 2, QAccessible::CharBoundary, ""},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Hold(c.text));
        EXPECT_EQ(Ask(Where::At, c.offset, c.boundary).text, Held(c.item))
            << c.text << " at " << c.offset << ", boundary " << c.boundary;
    }

    // -1 names the end, -2 the cursor; offsets outside the text name nothing.
    ASSERT_NO_FATAL_FAILURE(Hold("ab cd"));
    EXPECT_EQ(Utf8(Ask(Where::At, -1, QAccessible::WordBoundary).text), "cd");
    driver::SelectText(*edit, 1, 1);
    EXPECT_EQ(Utf8(Ask(Where::At, -2, QAccessible::WordBoundary).text), "ab");
    for (const int outside : {6, -3}) {
        const Item item = Ask(Where::At, outside, QAccessible::WordBoundary);
        EXPECT_TRUE(item.text.isEmpty() && item.start == -1 && item.end == -1) << outside << ": " << item;
    }
}

// A screen reader reads the text run by run, each run from the end of the
// one before: the runs cover every offset, the end included, and the text
// is read once, whole.
TEST_F(FieldText, AttributeRunsCoverTheTextOnce)
{
    for (const char* utf8 : {"", "alpha", "ab cd", "日本語"}) {
        ASSERT_NO_FATAL_FAILURE(Hold(utf8));
        const int length = text->characterCount();
        for (int offset = 0; offset <= length; ++offset) {
            int start = -2;
            int end = -2;
            watchdog.Ask("attributes at " + std::to_string(offset) + " of " + utf8,
                         [&] { return text->attributes(offset, &start, &end); });
            EXPECT_TRUE(0 <= start && start <= offset && offset <= end && end <= length
                        && (offset == length || offset < end))
                << utf8 << " at " << offset << ": [" << start << ", " << end << ")";
        }
        QString read;
        for (int offset = 0, runs = 0; offset < length && runs <= length; ++runs) {
            int start = -2;
            int end = -2;
            text->attributes(offset, &start, &end);
            if (end <= offset)
                break;
            read += text->text(offset, end);
            offset = end;
        }
        EXPECT_EQ(read, Held(utf8));
    }
}

// What the stock line edit's interface offered stays: caret, selection,
// place of a character, and edits by the field's rule.
TEST_F(FieldText, CaretSelectionPlacesAndEditsStay)
{
    QLineEdit& field = platform::qt::Widget(*edit);
    ASSERT_NO_FATAL_FAILURE(Hold("ab cd"));
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().editable);
    EXPECT_TRUE(accessible->state().selectableText);
    EXPECT_EQ(Utf8(accessible->text(QAccessible::Value)), "ab cd");

    text->setCursorPosition(2);
    EXPECT_EQ(field.cursorPosition(), 2);
    EXPECT_EQ(text->cursorPosition(), 2);
    text->setSelection(0, 1, 4);
    EXPECT_EQ(Utf8(field.selectedText()), "b c");
    ASSERT_EQ(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);

    // Each character in sight is where the field finds it, also in a text
    // too long for the field, scrolled to its end.
    const QRect inSight(field.mapToGlobal(field.contentsRect().topLeft()), field.contentsRect().size());
    for (const char* utf8 : {"ab cd", "日本語 and a text far too long to be seen whole"}) {
        ASSERT_NO_FATAL_FAILURE(Hold(utf8));
        int seen = 0;
        for (int offset = 0; offset < text->characterCount(); ++offset) {
            const QRect place = text->characterRect(offset);
            ASSERT_FALSE(place.isEmpty()) << offset;
            if (!inSight.contains(place))
                continue;
            ++seen;
            EXPECT_EQ(text->offsetAtPoint(place.center() + QPoint(place.width() / 4 - place.width() / 2, 0)), offset)
                << utf8 << " at " << offset;
        }
        EXPECT_GT(seen, 4) << utf8;
        EXPECT_TRUE(text->characterRect(text->characterCount()).isEmpty());
    }
    ASSERT_NO_FATAL_FAILURE(Hold("ab cd"));

    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    editable->deleteText(2, 3);
    EXPECT_EQ(edit->Text(), "abcd");
    editable->replaceText(0, 2, QStringLiteral("日"));
    EXPECT_EQ(edit->Text(), Cp932FromUtf8("日cd"));
    // What the field's rule refuses leaves it as it was; of what passes its
    // limit, what fits is kept, wherever it goes in.
    editable->insertText(1, QStringLiteral("é"));
    EXPECT_EQ(edit->Text(), Cp932FromUtf8("日cd"));
    edit->SetMaxLength(4);
    editable->insertText(1, QStringLiteral("xyz"));
    EXPECT_EQ(edit->Text(), Cp932FromUtf8("日cd"));
    editable->replaceText(1, 2, QStringLiteral("xyz"));
    EXPECT_EQ(edit->Text(), Cp932FromUtf8("日xd"));
}

}  // namespace
