/*
 * Edits UTF-8 text by whole code points. Typing and deleting both end in setText(), which clips to
 * the limit and raises onValueChanged only if the text differs.
 */
#include "platform/ui/InputField.h"

namespace cb {

CB_REFLECT(InputField) {}

void InputField::setText(const std::string& t) {
    std::string clipped = t;
    if (characterLimit > 0) {
        // Count code points, not bytes, so a name with accents keeps its length.
        std::size_t cps = 0, i = 0;
        // Stops on the first byte of the code point over the limit, so none is split: at limit 2,
        // "aéb" keeps three bytes.
        for (; i < clipped.size(); ++i)
            if ((static_cast<unsigned char>(clipped[i]) & 0xC0) != 0x80 && ++cps > static_cast<std::size_t>(characterLimit))
                break;
        clipped.resize(i);
    }
    if (clipped == text_) return;
    text_ = clipped;
    onValueChanged.invoke(world(), text_);
}

void InputField::endEdit() {
    editing_ = false;
    onEndEdit.invoke(world(), text_);
}

void InputField::typeText(const std::string& utf8) { setText(text_ + utf8); }

bool InputField::type(const std::string& typed) {
    bool erased = false;
    std::size_t from = 0;
    // Runs one step past the end to flush the last run: "ab\bc" adds "ab", deletes "b", then adds
    // "c".
    for (std::size_t i = 0; i <= typed.size(); ++i) {
        if (i < typed.size() && typed[i] != '\b') continue;
        if (i > from) typeText(typed.substr(from, i - from));
        if (i < typed.size()) {
            backspace();
            erased = true;
        }
        from = i + 1;
    }
    return erased;
}

void InputField::backspace() {
    if (text_.empty()) return;
    std::string t = text_;
    std::size_t i = t.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
    t.resize(i);
    setText(t);
}

}  // namespace cb
