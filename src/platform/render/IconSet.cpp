/*
 * Keeps a list of distance shapes with the names that lead to them, and rasterises the shapes to
 * 8-bit coverage. An icon's id is its index in the shape list, so adding more icons leaves earlier
 * ids valid. Names are folded the same way when stored and when looked up. The sheet is assembled
 * from single-icon coverage, which samples the distances, and is cached in the state that copies
 * of a set share.
 */
#include "platform/render/IconSet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace cb {

namespace {

std::string keyOf(std::string_view name) {
    std::string key;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace

struct IconSet::Icons {
    std::vector<Shape> shapes;
    std::vector<std::pair<std::string, Id>> names;
    std::vector<std::uint8_t> sheet;
    // These three record what the cached sheet was built for, so that a change in any of them
    // forces a rebuild.
    int sheetCell = 0, sheetColumns = 0;
    std::size_t sheetIcons = 0;
};

IconSet::IconSet() : icons_(std::make_shared<Icons>()) {}

IconSet::Id IconSet::add(std::initializer_list<std::string_view> names, Shape shape) {
    // Taken before the push, so the first icon gets 0 and the id indexes its own shape.
    const Id id = static_cast<Id>(icons_->shapes.size());
    icons_->shapes.push_back(std::move(shape));
    for (std::string_view n : names) icons_->names.emplace_back(keyOf(n), id);
    return id;
}

std::optional<IconSet::Id> IconSet::find(std::string_view name) const {
    const std::string key = keyOf(name);
    // A name such as "--" folds to nothing and must not match an icon stored under an equally
    // empty key.
    if (key.empty()) return std::nullopt;
    // When two icons share a name, the one added first wins.
    for (const auto& [n, id] : icons_->names)
        if (n == key) return id;
    return std::nullopt;
}

float IconSet::distance(Id id, glm::vec2 p) const {
    return id < icons_->shapes.size() ? icons_->shapes[id](p) : 1.0f;
}

std::size_t IconSet::size() const { return icons_->shapes.size(); }

std::vector<std::uint8_t> IconSet::coverage(Id id, int cell) const {
    std::vector<std::uint8_t> out(std::size_t(cell) * std::size_t(cell), 0);
    // The shapes span -1..1; a small margin keeps mipmaps from bleeding between cells.
    const float extent = 1.12f;
    const float unitsPerPixel = 2.0f * extent / float(cell);
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
            // Samples at the pixel's centre and flips y, so row 0 lies near y = +1.12, the top of
            // the shape.
            glm::vec2 p{(float(x) + 0.5f) * unitsPerPixel - extent, extent - (float(y) + 0.5f) * unitsPerPixel};
            float d = distance(id, p);
            // Distance in pixels becomes a one-pixel soft edge: an edge through the pixel's centre
            // gives 0.5, stored as 128, and half a pixel further in or out gives 255 or 0.
            float c = std::clamp(0.5f - d / unitsPerPixel, 0.0f, 1.0f);
            out[std::size_t(y) * std::size_t(cell) + std::size_t(x)] = std::uint8_t(std::lround(c * 255.0f));
        }
    }
    return out;
}

const std::vector<std::uint8_t>& IconSet::sheet(int cell, int columns) const {
    Icons& s = *icons_;
    // The returned reference is to the shared buffer, so a later call with another cell size or
    // column count rewrites what an earlier caller holds.
    if (s.sheetCell == cell && s.sheetColumns == columns && s.sheetIcons == s.shapes.size()) return s.sheet;
    const int n = static_cast<int>(s.shapes.size());
    // Rounds up so a partly filled last row has room: 10 icons in 4 columns need 13 / 4 = 3 rows.
    // The column count must not be zero.
    const int rows = (n + columns - 1) / columns;
    const std::size_t width = std::size_t(cell) * std::size_t(columns);
    s.sheet.assign(width * std::size_t(cell) * std::size_t(rows), 0);
    for (int i = 0; i < n; ++i) {
        const std::vector<std::uint8_t> one = coverage(static_cast<Id>(i), cell);
        const int ox = (i % columns) * cell, oy = (i / columns) * cell;
        for (int y = 0; y < cell; ++y)
            std::copy_n(one.data() + std::size_t(y) * std::size_t(cell), cell,
                        s.sheet.data() + std::size_t(oy + y) * width + std::size_t(ox));
    }
    s.sheetCell = cell, s.sheetColumns = columns, s.sheetIcons = s.shapes.size();
    return s.sheet;
}

}  // namespace cb
