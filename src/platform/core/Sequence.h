#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>

#include "platform/core/Time.h"
#include "platform/core/UniqueCoroutine.h"

namespace cb {

struct WaitSeconds {
    double seconds;
};
struct NextFrame {};

/// `co_await wait(s)`: s seconds of game time (stretched by the time scale, never ending at 0).
inline WaitSeconds wait(double seconds) { return {seconds}; }
/// `co_await nextFrame()`: go on in the next frame.
inline NextFrame nextFrame() { return {}; }

/// A timed sequence: a coroutine owned by the component that starts it. It runs at once up
/// to its first wait, then resumes on later frames; it ends when its owner is destroyed.
class Sequence {
public:
    struct promise_type {
        const Time* time = nullptr;
        double resumeAt = 0;
        std::int64_t resumeFrame = 0;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w) {
            resumeAt = time->time + w.seconds;
            resumeFrame = time->frameCount + 1;
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            resumeAt = time->time;
            resumeFrame = time->frameCount + 1;
            return {};
        }
        bool due() const {
            if (time->frameCount < resumeFrame) return false;
            // A small tolerance so that waits summed from fixed frame steps end on the frame
            // where they are due, not one frame later through rounding.
            return time->time >= resumeAt - 1e-7;
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Handle release() { return h_.release(); }

private:
    UniqueCoroutine<promise_type> h_;
};

}  // namespace cb
