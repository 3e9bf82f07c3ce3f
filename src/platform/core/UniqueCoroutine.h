/*
 * Holds a coroutine handle as its sole owner, so that the frame is destroyed exactly once; a
 * moved-from or released holder is left null and destroys nothing.
 */
#pragma once
#include <coroutine>
#include <utility>

namespace cb {

/// Owns a coroutine's frame: destroys it with itself, moves, never copies.
template <class Promise>
class UniqueCoroutine {
public:
    using Handle = std::coroutine_handle<Promise>;

    UniqueCoroutine() = default;
    explicit UniqueCoroutine(Handle h) : h_(h) {}
    UniqueCoroutine(UniqueCoroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    UniqueCoroutine& operator=(UniqueCoroutine&& o) noexcept {
        // Self-move must not destroy the frame it is about to keep.
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~UniqueCoroutine() {
        if (h_) h_.destroy();
    }

    Handle get() const { return h_; }
    // After this the caller must destroy the frame.
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

}  // namespace cb
