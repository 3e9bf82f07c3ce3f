#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/ContentError.h"

namespace cb {

/// A list filled by a scene. Reading outside its range raises a ContentError naming the list
/// and the index, so bad stored numbers never read outside an array. The engine names each
/// list after its class and field when the component is created.
template <class T>
class List {
public:
    List() = default;
    List(std::initializer_list<T> items) : items_(items) {}
    explicit List(std::vector<T> items) : items_(std::move(items)) {}

    T& operator[](long long i) { return items_[check(i)]; }
    const T& operator[](long long i) const { return items_[check(i)]; }

    std::size_t size() const { return items_.size(); }
    int length() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    void push_back(T v) { items_.push_back(std::move(v)); }
    void resize(std::size_t n) { items_.resize(n); }
    void clear() { items_.clear(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::vector<T>& items() { return items_; }
    const std::vector<T>& items() const { return items_; }

    void setName(std::string name) { name_ = std::move(name); }
    const std::string& name() const { return name_; }

    List& operator=(std::vector<T> items) {
        items_ = std::move(items);
        return *this;
    }

private:
    std::size_t check(long long i) const {
        if (i < 0 || static_cast<std::size_t>(i) >= items_.size())
            throw ContentError(name_ + "[" + std::to_string(i) + "] is out of range (" +
                               std::to_string(items_.size()) + " entries)");
        return static_cast<std::size_t>(i);
    }
    std::vector<T> items_;
    std::string name_ = "list";
};

}  // namespace cb
