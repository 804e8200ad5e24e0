#pragma once
// The map's cells: each key's list of elements, with the keys kept in the order in which they first
// received an element. A cell stays once made (even when emptied) until everything is cleared, and the
// lists never move in memory, so a list handed out by the map stays readable while other cells grow.
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "core/math.h"
#include "grid/map_element.h"

namespace pel {

class CellMap {
public:
    using List = std::vector<MapElementRef>;
    struct Cell {
        Vec2i key;
        List elements;
    };
    static constexpr uint32_t npos = UINT32_MAX;

    CellMap() { index_.reserve(1024); }

    uint32_t IndexOf(Vec2i key) const {
        auto it = index_.find(key);
        return it == index_.end() ? npos : it->second;
    }
    const List* Find(Vec2i key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &cells_[it->second].elements;
    }
    // The index of the cell with this key, made (at the end of the order) when it does not exist yet.
    uint32_t GetOrAdd(Vec2i key) {
        auto [it, added] = index_.try_emplace(key, uint32_t(cells_.size()));
        if (added) {
            cells_.push_back({key, {}});
            cells_.back().elements.reserve(2);
        }
        return it->second;
    }
    Cell& at(uint32_t i) { return cells_[i]; }
    const Cell& at(uint32_t i) const { return cells_[i]; }
    const std::deque<Cell>& cells() const { return cells_; }
    std::deque<Cell>& cells() { return cells_; }
    size_t size() const { return cells_.size(); }
    void Clear() {
        cells_.clear();
        index_.clear();
    }

private:
    std::deque<Cell> cells_;
    std::unordered_map<Vec2i, uint32_t, Vec2iHash> index_;
};

}  // namespace pel
