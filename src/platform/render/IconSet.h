#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace cb {

/// Interface icons drawn in code: each a signed-distance shape in the square -1..1 (y up,
/// negative inside), known by the names sprites give it ("pause", "fuel-pump", "Steering
/// Wheel": case, spaces, dashes and underscores do not matter). A game brings its own set;
/// the interface rasterises it once into an atlas. Copies share their icons.
class IconSet {
public:
    using Id = std::uint16_t;
    using Shape = std::function<float(glm::vec2)>;

    IconSet();
    /// The next icon, under one or more names.
    Id add(std::initializer_list<std::string_view> names, Shape shape);
    std::optional<Id> find(std::string_view name) const;
    float distance(Id id, glm::vec2 p) const;
    std::size_t size() const;

    /// Coverage 0-255 of one icon in a `cell` × `cell` square, rows from the top; a margin
    /// keeps the edge of the square clear.
    std::vector<std::uint8_t> coverage(Id id, int cell) const;
    /// Every icon's coverage side by side, `columns` cells a row, in the order they were
    /// added: made once for a set and shared by its copies.
    const std::vector<std::uint8_t>& sheet(int cell, int columns) const;

private:
    struct Icons;
    std::shared_ptr<Icons> icons_;
};

}  // namespace cb
