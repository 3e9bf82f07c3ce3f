#pragma once
#include <glm/glm.hpp>

namespace cb {

/// A colour texture with a depth buffer to draw into instead of the window, made again when
/// its size changes. Needs the GL context to be current.
struct OffscreenTarget {
    unsigned framebuffer = 0, colour = 0, depth = 0;
    glm::ivec2 size{0};
    glm::ivec2 failedSize{-1};  // the driver could not make one this big

    /// Ready at `wanted`; false (and released) when the driver cannot make one that big.
    bool prepare(glm::ivec2 wanted);
    /// Frees the GL objects; a size that failed stays known.
    void release();
};

}  // namespace cb
