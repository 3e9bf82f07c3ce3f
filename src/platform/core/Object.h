#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ContentError.h"

namespace cb {

class ClassInfo;

/// Base of everything a `Ref` can point at (objects and components). Each instance owns a
/// slot in a process-wide handle table; the slot's generation changes when it dies, so a
/// stale handle is detectably dead instead of dangling.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t handleIndex() const { return index_; }
    std::uint32_t handleGeneration() const { return generation_; }

    virtual const ClassInfo& classInfo() const = 0;
    /// A name for log lines: the object's name, or the component's class and object name.
    virtual std::string describe() const = 0;

    // Inline: refs are resolved millions of times a level.
    static Object* resolve(std::uint32_t index, std::uint32_t generation) {
        const std::vector<Slot>& s = slots();
        if (index >= s.size() || s[index].generation != generation) return nullptr;
        return s[index].object;
    }
    /// Number of live slots; for leak checks in tests.
    static std::size_t liveCount();

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    // Handles are only touched on the main thread, like every object.
    static std::vector<Slot>& slots() {
        static std::vector<Slot> s(1);  // slot 0 stays empty so that a zero ref is never valid
        return s;
    }

    std::uint32_t index_;
    std::uint32_t generation_;
};

/// A weak handle: object slot plus generation. `get()` is null once the object is gone;
/// `->` on a dead ref raises a ContentError rather than touching freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: refs are meant to be made from pointers freely
        if (p) {
            index_ = p->handleIndex();
            generation_ = p->handleGeneration();
        }
    }
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Object::resolve(index_, generation_));
    }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    bool isSet() const { return generation_ != 0; }
    void reset() { index_ = 0, generation_ = 0; }

    friend bool operator==(const Ref& a, const Ref& b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_;
    }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T& deref() const {
        T* p = get();
        if (!p) throw ContentError(isSet() ? "reference to a destroyed object" : "reference not set");
        return *p;
    }
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace cb
