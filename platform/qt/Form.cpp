#include "platform/Form.h"

#include "platform/Controls.h"
#include "platform/qt/Native.h"
#include "platform/qt/Text.h"

#include <QEvent>
#include <QIcon>
#include <QResizeEvent>
#include <QWindow>
#include <algorithm>

namespace platform {

NativeForm::NativeForm()
{
    // Created in the body, not the initialiser list: adding a child sends this
    // window events, and event() reads members that must be set by then.
    client_ = new QWidget(this);
    // Forms have the face colour of buttons, not the lighter window colour.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);
}

void NativeForm::SetOuterBounds(const QRect& outer)
{
    outer_ = outer;
    outerFitted_ = false;
    move(outer.topLeft());
    resize(outer.size());
    FitOuterSize();
}

void NativeForm::SetBorderWidth(int width)
{
    borderWidth_ = width;
    PlaceClient();
}

bool NativeForm::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The frame's size is known only once the window manager has framed the
    // window; until then the whole outer size went to the client area.
    if (!outerFitted_
        && (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Expose))
        FitOuterSize();
    return handled;
}

void NativeForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceClient();
}

void NativeForm::PlaceClient()
{
    client_->setGeometry(borderWidth_, borderWidth_, std::max(0, width() - 2 * borderWidth_),
                         std::max(0, height() - 2 * borderWidth_));
}

void NativeForm::FitOuterSize()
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

}  // namespace platform

namespace platform::qt {

QWidget& Window(const TForm& form)
{
    return form.Native();
}

QWidget& Client(const TForm& form)
{
    return form.Native().Client();
}

QString IconResource(const std::string& name)
{
    return QStringLiteral(":/") + QString::fromStdString(name) + QStringLiteral(".png");
}

}  // namespace platform::qt

TForm::TForm() : native_(std::make_unique<platform::NativeForm>())
{}

TForm::~TForm()
{
    DestroyComponents();
}

void TForm::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    native_->setWindowTitle(platform::qt::Decode(caption_));
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    native_->SetOuterBounds(QRect(left, top, width, height));
}

void TForm::SetBorderWidth(int width)
{
    native_->SetBorderWidth(width);
}

void TForm::SetFontFace(const std::string& face, int pixelHeight)
{
    QFont font(platform::qt::Decode(face));
    font.setPixelSize(pixelHeight);
    native_->setFont(font);
}

void TForm::SetIcon(const std::string& name)
{
    native_->setWindowIcon(QIcon(platform::qt::IconResource(name)));
}

void TForm::ApplyTabOrder(const std::vector<TControl*>& controls)
{
    for (size_t i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(&platform::qt::Widget(*controls[i - 1]), &platform::qt::Widget(*controls[i]));
}
