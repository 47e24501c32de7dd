#include "platform/qt/EditAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>
#include <vector>

namespace platform::qt {
namespace {

struct Span {
    int start = -1;
    int end = -1;
};

// Whether a place falls between the halves of a surrogate pair, where no
// character begins.
bool SplitsPair(const QString& text, int place)
{
    return place > 0 && place < text.size() && text.at(place).isLowSurrogate() && text.at(place - 1).isHighSurrogate();
}

// The text cut into items of the kind: the places where one ends and the
// next begins, 0 and the length among them, in order. Words and sentences
// are cut where one begins or ends, so that what lies between two (blanks,
// symbols) is an item of its own; a line is cut after a line feed.
std::vector<int> Cuts(const QString& text, QAccessible::TextBoundaryType kind)
{
    const int length = static_cast<int>(text.size());
    std::vector<int> cuts{0};
    const auto cut = [&](int place) {
        if (place > cuts.back() && place < length && !SplitsPair(text, place))
            cuts.push_back(place);
    };
    switch (kind) {
    case QAccessible::CharBoundary:
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary: {
        const auto type = kind == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                          : kind == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                              : QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder(type, text);
        if (!finder.isValid())
            break;
        const auto ends = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
        // Each step moves forward or ends (-1); the bound is there so that
        // no answer could ever loop.
        qsizetype last = 0;
        for (qsizetype place = finder.toNextBoundary(); place > last && place <= length;
             last = place, place = finder.toNextBoundary()) {
            if (kind == QAccessible::CharBoundary || (finder.boundaryReasons() & ends))
                cut(static_cast<int>(place));
        }
        break;
    }
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        for (int place = 0; place < length; ++place)
            if (text.at(place) == QChar::LineFeed)
                cut(place + 1);
        break;
    case QAccessible::NoBoundary:
        break;
    }
    if (length > 0)
        cuts.push_back(length);
    return cuts;
}

// The item holding the character at the offset (0 <= offset <= length).
// At the end there is no character, yet a word, a sentence or a line ends
// there: the last one, as a reader asks for the word a caret has just
// passed.
Span ItemAt(const std::vector<int>& cuts, int offset, QAccessible::TextBoundaryType kind)
{
    const int length = cuts.back();
    if (length == 0 || (offset == length && kind == QAccessible::CharBoundary))
        return {offset, offset};
    const auto next = std::upper_bound(cuts.begin(), cuts.end(), std::min(offset, length - 1));
    return {*(next - 1), *next};
}

Span ItemBefore(const std::vector<int>& cuts, const Span& at)
{
    const auto start = std::lower_bound(cuts.begin(), cuts.end(), at.start);
    if (start == cuts.begin())
        return {at.start, at.start};
    return {*(start - 1), at.start};
}

Span ItemAfter(const std::vector<int>& cuts, const Span& at)
{
    const auto end = std::lower_bound(cuts.begin(), cuts.end(), at.end);
    if (end == cuts.end() || end + 1 == cuts.end())
        return {at.end, at.end};
    return {at.end, *(end + 1)};
}

// A line edit as screen readers read and edit it: what Qt's own interface
// for QLineEdit offers, with questions about its text that always come back.
// Edits are offered to the field as a whole new text, as Qt's are, so that
// the field's rule takes or refuses them.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        QString said = kind == QAccessible::Value ? Edit()->displayText() : QString();
        if (said.isEmpty())
            said = QAccessibleWidget::text(kind);
        if (said.isEmpty() && kind == QAccessible::Description)
            said = Edit()->placeholderText();
        return said;
    }

    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind == QAccessible::Value)
            Offer(text, static_cast<int>(text.size()));
        else
            QAccessibleWidget::setText(kind, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = Edit()->isReadOnly();
        state.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // The text interface, in UTF-16 units as the rest of Qt counts.
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return {};
        return Edit()->displayText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Edit()->displayText().size()); }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }

    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0)
            return;
        *startOffset = Edit()->selectionStart();
        *endOffset = *startOffset + Edit()->selectionLength();
    }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        const int length = characterCount();
        startOffset = std::clamp(startOffset, 0, length);
        endOffset = std::clamp(endOffset, 0, length);
        Edit()->setSelection(startOffset, endOffset - startOffset);
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        Edit()->setCursorPosition(endIndex);
        Edit()->setCursorPosition(startIndex);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType kind, int* startOffset,
                             int* endOffset) const override
    {
        return Answer(offset, kind, startOffset, endOffset, &ItemBefore);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType kind, int* startOffset,
                         int* endOffset) const override
    {
        return Answer(offset, kind, startOffset, endOffset, nullptr);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType kind, int* startOffset,
                            int* endOffset) const override
    {
        return Answer(offset, kind, startOffset, endOffset, &ItemAfter);
    }

    // The whole text is one run of the field's font: a reader that reads
    // run by run reads it once.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        const int length = characterCount();
        if (offset == -1)
            offset = length;
        const bool inside = offset >= 0 && offset <= length;
        *startOffset = inside ? 0 : -1;
        *endOffset = inside ? length : -1;
        return {};
    }

    // On the screen, as Qt's interface has it.
    QRect characterRect(int offset) const override
    {
        QLineEdit* edit = Edit();
        const QString shown = edit->displayText();
        if (offset < 0 || offset >= shown.size())
            return {};
        const int cursor = std::clamp(edit->cursorPosition(), 0, static_cast<int>(shown.size()));
        const QFontMetrics metrics(edit->font());
        // The cursor's rectangle, where the field draws its cursor (scrolled
        // with the text), begins five pixels before the cursor's place
        // (QWidgetLineControl::rectForPos); the other characters lie the
        // width of the text between them away from it.
        const QRect cursorPlace = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int left = cursorPlace.x() + 5 + metrics.horizontalAdvance(shown.left(offset))
                         - metrics.horizontalAdvance(shown.left(cursor));
        const int width = metrics.horizontalAdvance(shown.mid(offset, SplitsPair(shown, offset + 1) ? 2 : 1));
        QRect place(left, cursorPlace.y(), width, metrics.height());
        place.moveTo(edit->mapToGlobal(place.topLeft()));
        return place;
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }

    void deleteText(int startOffset, int endOffset) override
    {
        Offer(Edit()->text().remove(startOffset, endOffset - startOffset), startOffset);
    }
    void insertText(int offset, const QString& text) override
    {
        Offer(Edit()->text().insert(offset, text), offset + static_cast<int>(text.size()));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        Offer(Edit()->text().replace(startOffset, endOffset - startOffset, text),
              startOffset + static_cast<int>(text.size()));
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

    // -2 names the cursor, -1 the end; any other offset outside the text
    // names nothing.
    QString Answer(int offset, QAccessible::TextBoundaryType kind, int* startOffset, int* endOffset,
                   Span (*beside)(const std::vector<int>&, const Span&)) const
    {
        const QString shown = Edit()->displayText();
        const int length = static_cast<int>(shown.size());
        if (offset == -2)
            offset = cursorPosition();
        else if (offset == -1)
            offset = length;
        *startOffset = *endOffset = -1;
        if (offset < 0 || offset > length)
            return {};
        const std::vector<int> cuts = Cuts(shown, kind);
        Span item = ItemAt(cuts, offset, kind);
        if (beside)
            item = beside(cuts, item);
        *startOffset = item.start;
        *endOffset = item.end;
        return shown.mid(item.start, item.end - item.start);
    }

    // As a typed change, the caret after what came in: what the validator
    // makes of it, or nothing when it refuses it. The rule keeps what fits of
    // what came in, so it must know where that ends.
    void Offer(QString text, int cursor)
    {
        QLineEdit* edit = Edit();
        if (const QValidator* validator = edit->validator()) {
            if (validator->validate(text, cursor) != QValidator::Acceptable)
                return;
        }
        edit->setText(text);
        edit->setCursorPosition(cursor);
    }
};

QAccessibleInterface* EditInterface(const QString&, QObject* object)
{
    auto* edit = qobject_cast<QLineEdit*>(object);
    return edit ? new EditAccessible(edit) : nullptr;
}

}  // namespace

void InstallEditAccessible()
{
    static const bool installed = (QAccessible::installFactory(&EditInterface), true);
    (void)installed;
}

}  // namespace platform::qt
