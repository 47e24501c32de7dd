#include "platform/Controls.h"

#include "platform/Application.h"
#include "platform/Cp932.h"
#include "platform/Exception.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QStyledItemDelegate>
#include <QValidator>

namespace {

// A label as a screen reader sees it. A timer that keeps a label's text may
// be resting (its window out of sight) or a frame behind; the text is brought
// up to this moment before it is read.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        if (Application)
            Application->DeliverDueTicksBetweenHandlers();
        const auto* label = static_cast<const QLabel*>(widget());
        return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        const QWidget* buddy = static_cast<const QLabel*>(widget())->buddy();
        if (buddy && (match & QAccessible::Labelled))
            found.append({QAccessible::queryAccessibleInterface(const_cast<QWidget*>(buddy)), QAccessible::Labelled});
        return found;
    }
};

QAccessibleInterface* LabelInterface(const QString&, QObject* object)
{
    auto* label = dynamic_cast<TLabel*>(object);
    return label ? new LabelAccessible(label) : nullptr;
}

}  // namespace

TLabel::TLabel(TForm* owner) : TControl(owner)
{
    static const bool accessible = (QAccessible::installFactory(&LabelInterface), true);
    (void)accessible;
    // A label fills its own background in the colour of the window behind
    // it, so it looks the same; being opaque, it can be repainted on its own
    // when its caption changes, without repainting the window under it.
    setAutoFillBackground(true);
}

void TLabel::SetCaption(std::string caption)
{
    if (caption == caption_)
        return;
    caption_ = std::move(caption);
    setText(platform::FromCp932(caption_));
    if (autoSize_)
        adjustSize();
}

void TLabel::SetBounds(int left, int top, int width, int height)
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setGeometry(left, top, width, height);
    if (!autoSize_)
        setFixedSize(width, height);
}

void TLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = text();
    // Anything beyond plain text on one line, left aligned, is QLabel's.
    const bool plain = !shown.isEmpty() && isEnabled() && textFormat() != Qt::RichText && !wordWrap() && margin() == 0
                       && indent() < 0 && frameWidth() == 0 && alignment() == (Qt::AlignLeft | Qt::AlignVCenter)
                       && layoutDirection() == Qt::LeftToRight && !shown.contains(QLatin1Char('&'))
                       && !shown.contains(QLatin1Char('\n')) && !shown.contains(QLatin1Char('\t'))
                       && (textFormat() == Qt::PlainText || !Qt::mightBeRichText(shown));
    if (!plain) {
        QLabel::paintEvent(event);
        return;
    }
    if (font() != shapedFont_ || shaped_.size() >= 512) {
        shaped_.clear();
        shapedFont_ = font();
    }
    auto found = shaped_.find(shown);
    if (found == shaped_.end()) {
        QStaticText glyphs(shown);
        glyphs.setTextFormat(Qt::PlainText);
        glyphs.setPerformanceHint(QStaticText::AggressiveCaching);
        found = shaped_.emplace(shown, std::move(glyphs)).first;
    }
    QPainter painter(this);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    // Placed as QPainter::drawText places one line centred vertically.
    const QRect area = contentsRect();
    const QFontMetricsF metrics(font());
    const qreal height = metrics.ascent() + metrics.descent();
    const QPointF topLeft(area.x(), area.y() + (area.height() - height) / 2);
    const QRectF bounds(topLeft, QSizeF(found->second.size().width(), height));
    if (!QRectF(area).contains(bounds))
        painter.setClipRect(area, Qt::IntersectClip);
    painter.drawStaticText(topLeft, found->second);
}

void TLabel::SetAutoSize(bool on)
{
    autoSize_ = on;
    if (on) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        adjustSize();
    } else {
        // A label of fixed size tells its parent nothing when its text
        // changes; otherwise every new caption (a clock's, once a frame)
        // posts the parent a layout request that changes nothing.
        setFixedSize(size());
    }
}

TButton::TButton(TForm* owner) : TControl(owner)
{
    // No button is a default button: Enter and Escape start nothing.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (Application)
            Application->DispatchInput(OnClick);
    });
}

void TButton::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    setText(platform::FromCp932(caption_));
}

namespace {

// A field of one line: a line break inside it would split a record in two
// once saved. Breaks and the other control characters are dropped, as
// single-line fields in web browsers drop pasted breaks ("lap 1" copied with
// its line end pastes as "lap 1"); a tab becomes a blank, so that words
// copied from two cells stay apart. The cursor keeps its place in the text.
void KeepOneLine(QString& text, int& cursor)
{
    qsizetype kept = 0;
    int keptBeforeCursor = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == u'\t')
            c = u' ';
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            continue;
        if (i < cursor)
            ++keptBeforeCursor;
        text[kept++] = c;
    }
    if (kept == text.size())
        return;
    text.truncate(kept);
    cursor = keptBeforeCursor;
}

class FieldValidator : public QValidator {
public:
    explicit FieldValidator(TEdit* edit) : QValidator(edit), edit_(edit) {}

    // Text that is left over once made one line is taken whole or not at all:
    // the field refuses what has no CP932 form or does not fit MaxLength.
    State validate(QString& input, int& cursor) const override
    {
        KeepOneLine(input, cursor);
        return Fits(input) ? Acceptable : Invalid;
    }

    bool Fits(QStringView text) const
    {
        const auto bytes = platform::ToCp932(text);
        return bytes && (edit_->MaxLength() <= 0 || bytes->size() <= static_cast<size_t>(edit_->MaxLength()));
    }

private:
    const TEdit* edit_;
};

}  // namespace

TEdit::TEdit(TForm* owner) : TControl(owner)
{
    auto* validator = new FieldValidator(this);
    setValidator(validator);
    // Typing, paste, drop and input-method commits are refused by the
    // validator before they change the text. QLineEdit::setText, which an
    // assistive technology's edits also come through, applies the validator's
    // changes but keeps a text it finds invalid; such a text is undone here.
    connect(this, &QLineEdit::textChanged, this, [this, validator](const QString& text) {
        QString oneLine = text;
        int cursor = cursorPosition();
        if (validator->validate(oneLine, cursor) == QValidator::Acceptable && oneLine == text)
            accepted_ = text;
        else
            setText(accepted_);
    });
}

std::string TEdit::Text() const
{
    auto bytes = platform::ToCp932(text());
    if (!bytes)
        throw Exception("text has no CP932 form");
    return *std::move(bytes);
}

void TEdit::SetText(const std::string& text)
{
    setText(platform::FromCp932(text));
}

namespace {

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

}  // namespace

TListBox::TListBox(TForm* owner) : TControl(owner)
{
    setModel(&items_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row has the same height: the view takes one row's size for all
    // instead of asking for each of a million.
    setUniformItemSizes(true);
    // Scrolling by item keeps a second table of every row's position and
    // rebuilds it at each layout and each scroll to a row; by pixel needs
    // none. A scroll-bar step is still one row.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

int TListBox::ItemIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TListBox::SetItemIndex(int index)
{
    if (index < 0) {
        selectionModel()->clearSelection();
        return;
    }
    if (index >= items_.Count())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    const QModelIndex row = items_.index(index);
    selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    scrollTo(row);
}

void TListBox::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // In single selection the view would make a neighbour of a removed
    // current row current and selected. Without a current row it selects
    // nothing, and focus later makes a row current without selecting it.
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() >= start && current.row() <= end)
        selectionModel()->clearCurrentIndex();
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

void TListBox::SetItemHeight(int pixels)
{
    setItemDelegate(new FixedHeightDelegate(pixels, this));
    // On a grid the view steps from row to row without asking each row for
    // its size, which is most of what a layout of a million rows costs. Rows
    // are still as wide as the list; a line longer than that ends in an
    // ellipsis and never brings up a horizontal scroll bar.
    setGridSize(QSize(1, pixels));
}
