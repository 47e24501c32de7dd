#include "platform/Form.h"

#include "platform/Application.h"
#include "platform/Cp932.h"

#include <QEvent>
#include <QIcon>
#include <QResizeEvent>
#include <QWindow>
#include <algorithm>

TForm::TForm()
{
    // Created in the body, not the initialiser list: adding a child sends this
    // form events, and event() reads members that must be set by then.
    client_ = new QWidget(this);
    // Forms have the face colour of buttons, not the lighter window colour.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);
}

void TForm::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    setWindowTitle(platform::FromCp932(caption_));
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    outer_ = QRect(left, top, width, height);
    outerFitted_ = false;
    move(left, top);
    resize(width, height);
    FitOuterSize();
}

void TForm::SetBorderWidth(int width)
{
    borderWidth_ = width;
    PlaceClient();
}

void TForm::SetFontFace(const QString& face, int pixelHeight)
{
    QFont font(face);
    font.setPixelSize(pixelHeight);
    setFont(font);
}

void TForm::SetIcon(const QString& resource)
{
    setWindowIcon(QIcon(resource));
}

void TForm::SetTabOrder(QWidget* control, int order)
{
    tabOrder_.emplace_back(order, control);
}

void TForm::DoCreate()
{
    std::stable_sort(tabOrder_.begin(), tabOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < tabOrder_.size(); ++i)
        QWidget::setTabOrder(tabOrder_[i - 1].second, tabOrder_[i].second);
    if (Application)
        Application->Dispatch(OnCreate);
    else if (OnCreate)
        OnCreate();
}

bool TForm::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The frame's size is known only once the window manager has framed the
    // window; until then the whole outer size went to the client area.
    if (!outerFitted_ && (event->type() == QEvent::Show || event->type() == QEvent::Move
                          || event->type() == QEvent::Expose))
        FitOuterSize();
    return handled;
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceClient();
}

void TForm::PlaceClient()
{
    client_->setGeometry(borderWidth_, borderWidth_, std::max(0, width() - 2 * borderWidth_),
                         std::max(0, height() - 2 * borderWidth_));
}

void TForm::FitOuterSize()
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
