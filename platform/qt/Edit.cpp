#include "platform/Backend.h"

#include "platform/qt/Control.h"
#include "platform/qt/EditAccessible.h"
#include "platform/qt/Native.h"

#include <QLineEdit>
#include <QValidator>

namespace platform::qt {
namespace {

// Typing, paste, drop and input-method commits reach the validator before
// they change the text, with the text they would make: it gives back what
// the rule makes of it, cursor included, or refuses it.
class FieldValidator : public QValidator {
public:
    FieldValidator(const FieldKeeper& keeper, QObject* parent) : QValidator(parent), keeper_(keeper) {}

    State validate(QString& input, int& cursor) const override
    {
        const auto after = keeper_.Judge(ToU16(input), cursor);
        if (!after)
            return Invalid;
        const QString text = ToQString(after->text);
        if (text != input)
            input = text;
        cursor = after->cursor;
        return Acceptable;
    }

private:
    const FieldKeeper& keeper_;
};

class EditWidget : public Control<QLineEdit, NativeEdit> {
public:
    EditWidget(NativeForm* parent, const EditEvents& events) : Control(parent), keeper_(events)
    {
        setValidator(new FieldValidator(keeper_, this));
        // QLineEdit::setText, which an assistive technology's edits also come
        // through, applies what the validator makes of a text but keeps one
        // it refuses: the keeper settles it.
        connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (const auto instead = keeper_.Changed(ToU16(text), cursorPosition())) {
                setText(ToQString(instead->text));
                setCursorPosition(instead->cursor);
            }
        });
    }

    std::u16string Text() const override { return std::u16string(ToU16(text())); }
    // Unlike setText, keeps the undo history: Ctrl+Z brings back a name
    // that add has just taken.
    void Clear() override { clear(); }

private:
    FieldKeeper keeper_;
};

}  // namespace

}  // namespace platform::qt

std::unique_ptr<platform::NativeEdit> platform::MakeNativeEdit(NativeForm* parent, const EditEvents& events)
{
    qt::InstallEditAccessible();
    return std::make_unique<qt::EditWidget>(parent, events);
}
