#pragma once
#include <coroutine>
#include <exception>
#include <utility>

#include "platform/core/UniqueCoroutine.h"

namespace cb {

/// A coroutine stepped by hand: each step() runs it on to its next `co_yield`, whose value
/// is that step's result. For behaviour that goes through phases a frame at a time (watch,
/// back off, hold) and reads better as its steps than as timers. Move-only; it ends with its
/// owner. A finished coroutine gives T{}.
template <class T>
class Steps {
public:
    struct promise_type {
        T value{};
        std::exception_ptr error;
        Steps get_return_object() { return Steps(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(T v) {
            value = std::move(v);
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Steps() = default;
    explicit Steps(Handle h) : h_(h) {}

    T step() {
        Handle h = h_.get();  // not const: the older libc++ of the page has a non-const resume()
        if (!h || h.done()) return T{};
        h.resume();
        if (auto e = std::exchange(h.promise().error, nullptr)) std::rethrow_exception(e);
        return h.done() ? T{} : h.promise().value;
    }

private:
    UniqueCoroutine<promise_type> h_;
};

}  // namespace cb
