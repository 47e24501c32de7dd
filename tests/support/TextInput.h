#pragma once

// The ways text reaches a one-line field other than typing, as a user or an
// assistive technology brings it; shared by the field's tests and its fuzz
// target. Header only, with no test framework in it.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>

namespace testing_support {

enum class TextWay { Paste, Drop, InputMethod, AssistiveSetText, AssistiveInsertText };

inline constexpr TextWay kTextWays[] = {TextWay::Paste, TextWay::Drop, TextWay::InputMethod, TextWay::AssistiveSetText,
                                        TextWay::AssistiveInsertText};

inline const char* Name(TextWay way)
{
    switch (way) {
    case TextWay::Paste:
        return "paste";
    case TextWay::Drop:
        return "drop";
    case TextWay::InputMethod:
        return "input-method commit";
    case TextWay::AssistiveSetText:
        return "assistive setText";
    case TextWay::AssistiveInsertText:
        return "assistive insertText";
    }
    return "?";
}

// Offers the whole text at once, at the cursor (a drop: in the middle).
inline void Offer(QLineEdit* field, TextWay way, const QString& text)
{
    switch (way) {
    case TextWay::Paste:
        QApplication::clipboard()->setText(text);
        field->paste();
        return;
    case TextWay::Drop: {
        QMimeData data;
        data.setText(text);
        const QPoint at = field->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        return;
    }
    case TextWay::InputMethod: {
        // The reading while it is composed, then the converted text as one commit.
        QInputMethodEvent preedit(QStringLiteral("よみ"), {});
        QApplication::sendEvent(field, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
        return;
    }
    case TextWay::AssistiveSetText:
        QAccessible::queryAccessibleInterface(field)->setText(QAccessible::Value, text);
        return;
    case TextWay::AssistiveInsertText:
        QAccessible::queryAccessibleInterface(field)->editableTextInterface()->insertText(field->cursorPosition(),
                                                                                          text);
        return;
    }
}

}  // namespace testing_support
