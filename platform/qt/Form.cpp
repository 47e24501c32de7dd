#include "platform/Backend.h"

#include "platform/qt/Accessible.h"
#include "platform/qt/Control.h"
#include "platform/qt/Display.h"
#include "platform/qt/Native.h"
#include "platform/qt/Text.h"
#include "platform/qt/Workspace.h"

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
    // Qt sizes a window's inside, and places its frame's corner.
    void SetPlace(const WindowPlace& place) override
    {
        move(place.left, place.top);
        resize(place.clientWidth, place.clientHeight);
    }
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
        return isVisible() && !(windowState() & Qt::WindowMinimized) && window_ && window_->isExposed()
               && !workspace_.Away();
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
    void WatchWindow();

    FormEvents& events_;
    QPointer<QWindow> window_;
    // Told as the other changes are, once the window has handled them.
    WorkspaceWatch workspace_{[this] {
        QMetaObject::invokeMethod(
            this, [this] { events_.SeenMayHaveChanged(false); }, Qt::QueuedConnection);
    }};
    DisplayWatch display_{[this] { events_.DisplayChanged(); }};
};

void FormWidget::WatchWindow()
{
    QWindow* now = windowHandle();
    workspace_.Watch(now);
    display_.Watch(now);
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

QWidget& WindowOf(const NativeForm& form)
{
    return static_cast<FormWidget&>(const_cast<NativeForm&>(form));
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
