/*
 * Keeps text and hands it to SDL's clipboard.
 */
#include "platform/os/Clipboard.h"

#include <SDL.h>

namespace cb {

bool Clipboard::setText(const std::string& text) {
    last_ = text;
    // Without SDL video, only last_ gets the text.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace cb
