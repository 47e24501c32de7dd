#include "platform/Form.h"

#include "platform/qt/Accessible.h"
#include "platform/qt/Control.h"
#include "platform/qt/Native.h"
#include "platform/qt/Text.h"

#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QPointer>
#include <QWindow>

namespace platform::qt {
namespace {

// The window behind a form: a top-level widget whose children are the
// controls.
class FormWidget : public QWidget, public NativeForm {
public:
    explicit FormWidget(FormEvents& events) : events_(events)
    {
        // Forms have the face colour of buttons, not the lighter window colour.
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        setPalette(palette);
        setAutoFillBackground(true);
    }

    void SetCaption(std::u16string_view caption) override { setWindowTitle(ToQString(caption)); }
    void SetBounds(const Bounds& outer) override;
    void SetFont(std::u16string_view face, int pixelHeight) override
    {
        QFont font(ToQString(face));
        font.setPixelSize(pixelHeight);
        setFont(font);
    }
    void SetIcon(const std::string& name) override { setWindowIcon(QIcon(IconResource(name))); }
    void SetTabOrder(const std::vector<NativeControl*>& controls) override
    {
        for (size_t i = 1; i < controls.size(); ++i)
            QWidget::setTabOrder(&WidgetOf(*controls[i - 1]), &WidgetOf(*controls[i]));
    }
    void Show() override { show(); }
    void Hide() override { hide(); }
    bool Seen() const override
    {
        return isVisible() && !(windowState() & Qt::WindowMinimized) && window_ && window_->isExposed();
    }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        events_.Closed();
    }

private:
    void FitOuterSize();
    void WatchWindow();

    FormEvents& events_;
    QPointer<QWindow> window_;
    QRect outer_;
    bool outerFitted_ = false;
};

void FormWidget::SetBounds(const Bounds& outer)
{
    outer_ = QRect(outer.left, outer.top, outer.width, outer.height);
    outerFitted_ = false;
    move(outer_.topLeft());
    resize(outer_.size());
    FitOuterSize();
}

// Qt places and sizes the inside of a window; the frame's size is known only
// once the window manager has framed it, and until then the whole outer
// size went to the inside.
void FormWidget::FitOuterSize()
{
    if (outer_.isNull() || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return;
    outerFitted_ = true;
    resize(outer_.width() - frame.left() - frame.right(), outer_.height() - frame.top() - frame.bottom());
    move(outer_.topLeft());
}

void FormWidget::WatchWindow()
{
    QWindow* now = windowHandle();
    if (window_ == now)
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = now;
    if (now)
        now->installEventFilter(this);
}

bool FormWidget::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::WinIdChange:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        WatchWindow();
        // Told once the window has handled it: a window coming back from
        // minimised shows its controls again only then, and a control changed
        // before that would not be repainted.
        QMetaObject::invokeMethod(
            this, [this] { events_.SeenMayHaveChanged(false); }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    // A new size is drawn next, as on an exposure, yet with no exposure
    // first (it comes after the paint): told here, before that paint.
    if (event->type() == QEvent::Resize && isVisible())
        events_.SeenMayHaveChanged(true);
    if (!outerFitted_
        && (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Expose))
        FitOuterSize();
    return handled;
}

bool FormWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Seen before the window handles it, that is before it paints.
    if (watched == window_ && event->type() == QEvent::Expose)
        events_.SeenMayHaveChanged(window_->isExposed());
    return false;
}

}  // namespace

QWidget& Window(const TForm& form)
{
    return static_cast<FormWidget&>(form.Native());
}

QWidget* ParentWidget(NativeForm* form)
{
    return form ? static_cast<FormWidget*>(form) : nullptr;
}

QString IconResource(const std::string& name)
{
    return QStringLiteral(":/") + QString::fromStdString(name) + QStringLiteral(".png");
}

}  // namespace platform::qt

std::unique_ptr<platform::NativeForm> platform::MakeNativeForm(FormEvents& events)
{
    qt::InstallFormAccessible();
    return std::make_unique<qt::FormWidget>(events);
}
