#pragma once
#include <coroutine>
#include <exception>
#include <utility>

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
    Steps(Steps&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Steps& operator=(Steps&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Steps() {
        if (h_) h_.destroy();
    }

    T step() {
        if (!h_ || h_.done()) return T{};
        h_.resume();
        if (auto e = std::exchange(h_.promise().error, nullptr)) std::rethrow_exception(e);
        return h_.done() ? T{} : h_.promise().value;
    }

private:
    Handle h_;
};

}  // namespace cb
