#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A top-level window whose controls sit at fixed pixel positions in its
// client area. Resizing the window moves no control.
class TForm : public QWidget {
    Q_OBJECT
public:
    TForm();

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    // Position and outer size, frame included, as the user sees the window.
    void SetBounds(int left, int top, int width, int height);
    // A plain inner border around the client area, inside the frame.
    void SetBorderWidth(int width);
    void SetFontFace(const QString& face, int pixelHeight);

    // The parent of every control; control coordinates are relative to it.
    QWidget* Client() const { return client_; }

    // Keyboard focus visits controls in ascending order.
    void SetTabOrder(QWidget* control, int order);

    std::function<void()> OnCreate;
    // Called by the application once the form is constructed.
    void DoCreate();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceClient();
    void FitOuterSize();

    QWidget* client_ = nullptr;
    std::string caption_;
    QRect outer_;
    int borderWidth_ = 0;
    bool outerFitted_ = false;
    std::vector<std::pair<int, QWidget*>> tabOrder_;
};
