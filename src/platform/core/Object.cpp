/*
 * Hands out slots in the handle table to objects as they are built and takes them back as they
 * die. Freed slots are reused, last freed first, and the generation tells the new occupant from
 * the old one.
 */
#include "platform/core/Object.h"

namespace cb {

namespace {
std::vector<std::uint32_t>& freeSlots() {
    static std::vector<std::uint32_t> f;
    return f;
}
std::size_t& live() {
    static std::size_t n = 0;
    return n;
}
}  // namespace

Object::Object() {
    auto& s = slots();
    auto& f = freeSlots();
    if (!f.empty()) {
        index_ = f.back();
        f.pop_back();
    } else {
        index_ = static_cast<std::uint32_t>(s.size());
        s.push_back({});
    }
    s[index_].object = this;
    generation_ = s[index_].generation;
    ++live();
}

Object::~Object() {
    auto& s = slots();
    s[index_].object = nullptr;
    // Generation 0 marks an unset Ref, so a counter that wraps from 4294967295 skips to 1.
    if (++s[index_].generation == 0) s[index_].generation = 1;
    freeSlots().push_back(index_);
    --live();
}

std::size_t Object::liveCount() { return live(); }

}  // namespace cb
