#include "platform/Edit.h"

#include "platform/qt/Control.h"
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
    FieldValidator(FieldJudge judge, QObject* parent) : QValidator(parent), judge_(std::move(judge)) {}

    State validate(QString& input, int& cursor) const override
    {
        const auto after = judge_(ToU16(input), cursor);
        if (!after)
            return Invalid;
        const QString text = ToQString(after->text);
        if (text != input)
            input = text;
        cursor = after->cursor;
        return Acceptable;
    }

private:
    FieldJudge judge_;
};

class EditWidget : public Control<QLineEdit, NativeEdit> {
public:
    EditWidget(NativeForm* parent, FieldJudge judge) : Control(parent)
    {
        auto* validator = new FieldValidator(std::move(judge), this);
        setValidator(validator);
        // QLineEdit::setText, which an assistive technology's edits also come
        // through, applies what the validator makes of a text but keeps one
        // it refuses; such a text is undone here.
        connect(this, &QLineEdit::textChanged, this, [this, validator](const QString& text) {
            QString judged = text;
            int cursor = static_cast<int>(text.size());
            if (validator->validate(judged, cursor) == QValidator::Acceptable && judged == text)
                accepted_ = text;
            else
                setText(accepted_);
        });
    }

    std::u16string Text() const override { return std::u16string(ToU16(text())); }
    // Unlike setText, keeps the undo history: Ctrl+Z brings back a name
    // that add has just taken.
    void Clear() override { clear(); }

private:
    // The last text the field took; a text it refuses is put back to this.
    QString accepted_;
};

}  // namespace

QLineEdit& Widget(const TEdit& edit)
{
    return static_cast<EditWidget&>(edit.Native());
}

}  // namespace platform::qt

std::unique_ptr<platform::NativeEdit> platform::MakeNativeEdit(NativeForm* parent, FieldJudge judge)
{
    return std::make_unique<qt::EditWidget>(parent, std::move(judge));
}
