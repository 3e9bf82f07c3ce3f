// The page's stand-in for the GL loader's header: WebGL 2 is GLES 3.0, and emscripten
// links its functions directly.
#pragma once
#include <GLES3/gl3.h>

inline int epoxy_gl_version() { return 30; }
inline bool epoxy_is_desktop_gl() { return false; }
