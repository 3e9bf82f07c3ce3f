#include "platform/os/Clipboard.h"

#include <emscripten.h>

namespace cb {

// The page's clipboard is the browser's: its asynchronous call where the page may use it
// (a secure origin), else the older copy command through a hidden text field.
bool Clipboard::setText(const std::string& text) {
    last_ = text;
    return EM_ASM_INT({
        const text = UTF8ToString($0);
        if (navigator.clipboard && window.isSecureContext) {
            navigator.clipboard.writeText(text).catch((e) => console.warn("The clipboard refused the text: " + e));
            return 1;
        }
        const field = document.createElement("textarea");
        field.value = text;
        field.style.position = "fixed";
        field.style.opacity = "0";
        document.body.appendChild(field);
        field.select();
        let ok = false;
        try { ok = document.execCommand("copy"); } catch (e) {}
        field.remove();
        return ok ? 1 : 0;
    }, text.c_str()) != 0;
}

}  // namespace cb
