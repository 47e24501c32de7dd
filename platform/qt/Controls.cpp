#include "platform/Controls.h"

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/Form.h"
#include "platform/qt/Native.h"
#include "platform/qt/Text.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStaticText>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QValidator>
#include <unordered_map>

void platform::NativeControl::SetBounds(int left, int top, int width, int height)
{
    Widget().setGeometry(left, top, width, height);
}

namespace {

// Controls sit in their form's client area.
QWidget* ClientOf(TForm* owner)
{
    return owner ? &platform::qt::Client(*owner) : nullptr;
}

// A label that paints plain one-line text as QLabel does, from glyphs shaped
// once per text: a clock's label cycles through a few hundred texts, and
// shaping and laying out the text anew was the larger part of every frame.
class LabelWidget : public QLabel, public platform::NativeControl {
public:
    explicit LabelWidget(QWidget* parent) : QLabel(parent) {}

    QWidget& Widget() override { return *this; }
    void SetBounds(int left, int top, int width, int height) override;
    void SetAutoSize(bool on);
    bool AutoSize() const { return autoSize_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool autoSize_ = false;
    // Shaped texts; emptied when full or when the font changes.
    std::unordered_map<QString, QStaticText> shaped_;
    QFont shapedFont_;
};

class ButtonWidget : public QPushButton, public platform::NativeControl {
public:
    explicit ButtonWidget(QWidget* parent) : QPushButton(parent) {}
    QWidget& Widget() override { return *this; }
};

class EditWidget : public QLineEdit, public platform::NativeControl {
public:
    explicit EditWidget(QWidget* parent) : QLineEdit(parent) {}
    QWidget& Widget() override { return *this; }

    // The last text the field took; a text it refuses is put back to this.
    QString accepted;
};

// The items of a list box as the view reads them. The bytes stay the items:
// a row is decoded when the view asks for it, which is when it is drawn.
class ItemsModel : public QAbstractListModel, public TStrings::Observer {
public:
    ItemsModel(const TStrings& items, QObject* parent) : QAbstractListModel(parent), items_(&items) {}

    // The items are going: the view sees an empty list from now on.
    void Detach()
    {
        beginResetModel();
        items_ = nullptr;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !items_ ? 0 : items_->Count();
    }

    // The view asks for every row's index at each layout; the inherited one
    // makes three virtual calls for what is a bounds check here.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override
    {
        if (!items_ || row < 0 || row >= items_->Count() || column != 0 || parent.isValid())
            return {};
        return createIndex(row, column);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!items_ || !index.isValid() || index.row() >= items_->Count())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return platform::qt::Decode(items_->Lines()[static_cast<size_t>(index.row())]);
        return {};
    }

    void Changing(Change change, int index) override
    {
        switch (change) {
        case Change::Insert:
            beginInsertRows({}, index, index);
            break;
        case Change::Remove:
            beginRemoveRows({}, index, index);
            break;
        case Change::Reset:
            beginResetModel();
            break;
        }
    }

    void Changed(Change change, int) override
    {
        switch (change) {
        case Change::Insert:
            endInsertRows();
            break;
        case Change::Remove:
            endRemoveRows();
            break;
        case Change::Reset:
            endResetModel();
            break;
        }
    }

private:
    const TStrings* items_;
};

class ListWidget : public QListView, public platform::NativeControl {
public:
    ListWidget(QWidget* parent, const TStrings& items) : QListView(parent), model(items, this) {}
    QWidget& Widget() override { return *this; }

    ItemsModel model;

protected:
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
};

template <class Native>
Native& NativeOf(const TControl& control)
{
    return static_cast<Native&>(control.Native());
}

}  // namespace

namespace platform::qt {

QWidget& Widget(const TControl& control)
{
    return control.Native().Widget();
}

QLabel& Widget(const TLabel& label)
{
    return NativeOf<LabelWidget>(label);
}

QPushButton& Widget(const TButton& button)
{
    return NativeOf<ButtonWidget>(button);
}

QLineEdit& Widget(const TEdit& edit)
{
    return NativeOf<EditWidget>(edit);
}

QListView& Widget(const TListBox& list)
{
    return NativeOf<ListWidget>(list);
}

}  // namespace platform::qt

TControl::TControl(TForm* owner, std::unique_ptr<platform::NativeControl> native)
    : TComponent(owner), native_(std::move(native))
{}

TControl::~TControl() = default;

bool TControl::Enabled() const
{
    return native_->Widget().isEnabled();
}

void TControl::SetEnabled(bool on)
{
    native_->Widget().setEnabled(on);
}

void TControl::SetFocus()
{
    native_->Widget().setFocus(Qt::OtherFocusReason);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    native_->SetBounds(left, top, width, height);
}

void TControl::SetTabOrder(int order)
{
    if (Owner())
        Owner()->SetTabOrder(this, order);
}

void TControl::SetAccessibleName(const std::string& name)
{
    native_->Widget().setAccessibleName(platform::qt::Decode(name));
}

void TControl::SetAccessibleDescription(const std::string& description)
{
    native_->Widget().setAccessibleDescription(platform::qt::Decode(description));
}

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

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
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
    auto* label = dynamic_cast<LabelWidget*>(object);
    return label ? new LabelAccessible(label) : nullptr;
}

}  // namespace

TLabel::TLabel(TForm* owner) : TControl(owner, std::make_unique<LabelWidget>(ClientOf(owner)))
{
    static const bool accessible = (QAccessible::installFactory(&LabelInterface), true);
    (void)accessible;
    // A label fills its own background in the colour of the window behind
    // it, so it looks the same; being opaque, it can be repainted on its own
    // when its caption changes, without repainting the window under it.
    NativeOf<LabelWidget>(*this).setAutoFillBackground(true);
}

void TLabel::SetCaption(std::string caption)
{
    if (caption == caption_)
        return;
    caption_ = std::move(caption);
    auto& label = NativeOf<LabelWidget>(*this);
    label.setText(platform::qt::Decode(caption_));
    if (label.AutoSize())
        label.adjustSize();
}

void TLabel::SetAutoSize(bool on)
{
    NativeOf<LabelWidget>(*this).SetAutoSize(on);
}

void TLabel::SetFocusControl(TControl* control)
{
    NativeOf<LabelWidget>(*this).setBuddy(control ? &platform::qt::Widget(*control) : nullptr);
}

namespace {

void LabelWidget::SetBounds(int left, int top, int width, int height)
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setGeometry(left, top, width, height);
    if (!autoSize_)
        setFixedSize(width, height);
}

void LabelWidget::paintEvent(QPaintEvent* event)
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

void LabelWidget::SetAutoSize(bool on)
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

}  // namespace

TButton::TButton(TForm* owner) : TControl(owner, std::make_unique<ButtonWidget>(ClientOf(owner)))
{
    auto& button = NativeOf<ButtonWidget>(*this);
    // No button is a default button: Enter and Escape start nothing.
    button.setAutoDefault(false);
    QObject::connect(&button, &QPushButton::clicked, &button, [this] {
        if (Application)
            Application->DispatchInput(OnClick);
    });
}

void TButton::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    NativeOf<ButtonWidget>(*this).setText(platform::qt::Decode(caption_));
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
    FieldValidator(const TEdit* edit, QObject* parent) : QValidator(parent), edit_(edit) {}

    // Text that is left over once made one line is taken whole or not at all:
    // the field refuses what has no CP932 form or does not fit MaxLength.
    State validate(QString& input, int& cursor) const override
    {
        KeepOneLine(input, cursor);
        return Fits(input) ? Acceptable : Invalid;
    }

    bool Fits(QStringView text) const
    {
        const auto bytes = platform::qt::Encode(text);
        return bytes && (edit_->MaxLength() <= 0 || bytes->size() <= static_cast<size_t>(edit_->MaxLength()));
    }

private:
    const TEdit* edit_;
};

}  // namespace

TEdit::TEdit(TForm* owner) : TControl(owner, std::make_unique<EditWidget>(ClientOf(owner)))
{
    auto& field = NativeOf<EditWidget>(*this);
    auto* validator = new FieldValidator(this, &field);
    field.setValidator(validator);
    // Typing, paste, drop and input-method commits are refused by the
    // validator before they change the text. QLineEdit::setText, which an
    // assistive technology's edits also come through, applies the validator's
    // changes but keeps a text it finds invalid; such a text is undone here.
    QObject::connect(&field, &QLineEdit::textChanged, &field, [&field, validator](const QString& text) {
        QString oneLine = text;
        int cursor = field.cursorPosition();
        if (validator->validate(oneLine, cursor) == QValidator::Acceptable && oneLine == text)
            field.accepted = text;
        else
            field.setText(field.accepted);
    });
}

std::string TEdit::Text() const
{
    auto bytes = platform::qt::Encode(NativeOf<EditWidget>(*this).text());
    if (!bytes)
        throw Exception("text has no CP932 form");
    return *std::move(bytes);
}

void TEdit::SetText(const std::string& text)
{
    NativeOf<EditWidget>(*this).setText(platform::qt::Decode(text));
}

void TEdit::Clear()
{
    // Unlike setText, keeps the undo history: Ctrl+Z brings back a name that
    // add has just taken.
    NativeOf<EditWidget>(*this).clear();
}

void TEdit::SetMaxLength(int bytes)
{
    maxBytes_ = bytes;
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

TListBox::TListBox(TForm* owner) : TControl(owner, std::make_unique<ListWidget>(ClientOf(owner), items_))
{
    auto& view = NativeOf<ListWidget>(*this);
    // Told from here on; the items were made after the view.
    items_.SetObserver(&view.model);
    view.setModel(&view.model);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row has the same height: the view takes one row's size for all
    // instead of asking for each of a million.
    view.setUniformItemSizes(true);
    // Scrolling by item keeps a second table of every row's position and
    // rebuilds it at each layout and each scroll to a row; by pixel needs
    // none. A scroll-bar step is still one row.
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

TListBox::~TListBox()
{
    items_.SetObserver(nullptr);
    NativeOf<ListWidget>(*this).model.Detach();
}

int TListBox::ItemIndex() const
{
    const QModelIndexList selected = NativeOf<ListWidget>(*this).selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TListBox::SetItemIndex(int index)
{
    auto& view = NativeOf<ListWidget>(*this);
    if (index < 0) {
        view.selectionModel()->clearSelection();
        return;
    }
    if (index >= items_.Count())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    const QModelIndex row = view.model.index(index);
    view.selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    view.scrollTo(row);
}

void ListWidget::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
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
    auto& view = NativeOf<ListWidget>(*this);
    view.setItemDelegate(new FixedHeightDelegate(pixels, &view));
    // On a grid the view steps from row to row without asking each row for
    // its size, which is most of what a layout of a million rows costs. Rows
    // are still as wide as the list; a line longer than that ends in an
    // ellipsis and never brings up a horizontal scroll bar.
    view.setGridSize(QSize(1, pixels));
}
