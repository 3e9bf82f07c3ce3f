#pragma once
#include <string>

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace cb {

/// A one-line text field. Typing changes the text (value-changed for each change); leaving
/// the field ends the edit (end-of-edit with the text).
class InputField : public Selectable {
    CB_CLASS(InputField, Selectable)
public:
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;
    std::string placeholder = "Enter name...";
    int characterLimit = 16;

    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    /// Begins editing (the caret shows).
    void beginEdit() { editing_ = true; }
    bool editing() const { return editing_; }
    void endEdit();
    /// Keyboard input while editing.
    void typeText(const std::string& utf8);
    void backspace();
    /// A frame's typing in order: text is added, each '\b' deletes a character. True when
    /// it held a '\b', deleting or not.
    bool type(const std::string& typed);

private:
    std::string text_;
    bool editing_ = false;
};

}  // namespace cb
