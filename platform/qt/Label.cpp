#include "platform/Backend.h"
#include "platform/NamePacing.h"

#include "platform/qt/Control.h"
#include "platform/qt/Native.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPainter>
#include <QStaticText>
#include <QTextDocument>
#include <QTimer>
#include <chrono>
#include <unordered_map>

namespace platform::qt {
namespace {

// A label that paints plain one-line text as QLabel does, from glyphs shaped
// once per text: a clock's label cycles through up to a thousand texts (three
// digits), and shaping and laying out the text anew was the larger part of
// every frame.
class LabelWidget : public Control<QLabel, NativeLabel> {
public:
    LabelWidget(NativeForm* parent, LabelEvents& events)
        : Control(parent), events_(events)
    {
        // A label fills its own background in the colour of the window behind
        // it, so it looks the same; being opaque, it can be repainted on its
        // own when its caption changes, without repainting the window under it.
        setAutoFillBackground(true);
        // A caption is text, as a label shows it on every platform: "<b>"
        // is no markup.
        setTextFormat(Qt::PlainText);
        // QLabel tells screen readers of every new text unless the widget
        // has a name of its own: a clock's label would tell them 60 to 260
        // times a second, for names they read on demand anyway (SpokenName
        // brings the time up to the moment). Given a name (the one a screen
        // reader reads is SpokenName's all the same), the label tells them
        // itself, as NamePacing says.
        setAccessibleName(QStringLiteral("label"));
        held_.setSingleShot(true);
        held_.setInterval(NamePacing::kRecheck);
        connect(&held_, &QTimer::timeout, this,
                [this] { Take(pacing_.Due(std::chrono::steady_clock::now())); });
    }

    void SetText(std::u16string_view text) override
    {
        const QString caption = ToQString(text);
        if (caption == this->text())
            return;
        setText(caption);
        if (QAccessible::isActive())
            Take(pacing_.Changed(std::chrono::steady_clock::now()));
    }

    void SetAccessibleName(std::u16string_view) override
    {
        if (QAccessible::isActive())
            Take(pacing_.Renamed(std::chrono::steady_clock::now()));
    }

    void SetBounds(const Bounds& place) override
    {
        // Of fixed size, a label tells its parent nothing when its text
        // changes; otherwise every new caption (a clock's, once a frame)
        // posts the parent a layout request that changes nothing.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setGeometry(place.left, place.top, place.width, place.height);
        setFixedSize(place.width, place.height);
    }

    // As QLabel measures plain text for its size hint, which here would
    // also keep at least the fixed size the label has now.
    Bounds TextSize() const override
    {
        const int flags = int(alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter)) | Qt::TextExpandTabs;
        const QSize text = fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), flags, this->text()).size();
        const QSize size = text.grownBy(contentsMargins());
        return {0, 0, size.width(), size.height()};
    }

    void SetFocusControl(NativeControl* control) override { setBuddy(control ? &WidgetOf(*control) : nullptr); }

    QString SpokenName() const { return ToQString(events_.SpokenName()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Take(NamePacing::Step step)
    {
        if (step == NamePacing::Step::Tell) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        } else if (step == NamePacing::Step::Hold && !held_.isActive()) {
            held_.start();
        }
    }

    LabelEvents& events_;
    NamePacing pacing_;
    QTimer held_;
    // Shaped texts; emptied when the font changes, or when full. Room for a
    // thousand: with less, a label going through a thousand texts in turn
    // empties it before it comes round again, and shapes every text anew.
    static constexpr std::size_t kShapedTexts = 1024;
    std::unordered_map<QString, QStaticText> shaped_;
    QFont shapedFont_;
};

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
    if (font() != shapedFont_ || shaped_.size() >= kShapedTexts) {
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

// A label as a screen reader sees it, called as the toolkit's label says.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(LabelWidget* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        return static_cast<const LabelWidget*>(widget())->SpokenName();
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

}  // namespace platform::qt

std::unique_ptr<platform::NativeLabel> platform::MakeNativeLabel(NativeForm* parent, LabelEvents& events)
{
    static const bool accessible = (QAccessible::installFactory(&qt::LabelInterface), true);
    (void)accessible;
    return std::make_unique<qt::LabelWidget>(parent, events);
}
