#include "platform/ui/TextMirror.h"

#include "platform/ui/InputField.h"

namespace cb {

std::optional<std::string> TextMirror::sync(InputField* field) {
    if (field != field_) {
        // A new edit: what the editor held belonged to another field, or to none.
        field_ = field;
        pending_.reset();
        if (!field) return std::nullopt;
        editorHas_ = field->text();
        return editorHas_;
    }
    if (!field) return std::nullopt;
    if (pending_) {
        editorHas_ = std::move(*pending_);
        pending_.reset();
        field->setText(editorHas_);
    }
    if (field->text() == editorHas_) return std::nullopt;
    editorHas_ = field->text();
    return editorHas_;
}

}  // namespace cb
