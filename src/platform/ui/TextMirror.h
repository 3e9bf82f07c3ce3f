#pragma once
#include <optional>
#include <string>

namespace cb {

class InputField;

/// Keeps the field being edited and an outside editor's copy of its text the same (a page's
/// hidden text box, which a phone's on-screen keyboard edits). The editor hands over its
/// whole text after each change, so a word still being composed, a correction or a deletion
/// arrives as it stands rather than as keys added to what the field already has.
class TextMirror {
public:
    /// The editor's whole text; the field takes it at the next sync.
    void fromEditor(std::string text) { pending_ = std::move(text); }

    /// Once a frame with the field being edited, or null when none is. Returns the text the
    /// editor must be given when it no longer holds the field's: a field just begun, keys
    /// typed into the field directly, or the editor's text clipped to the field's limit.
    std::optional<std::string> sync(InputField* field);

private:
    const InputField* field_ = nullptr;
    std::optional<std::string> pending_;
    std::string editorHas_;
};

}  // namespace cb
