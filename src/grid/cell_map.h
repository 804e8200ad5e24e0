#pragma once
// The map's cells: each key's list of elements, with the keys kept in the order in which they first
// received an element. A cell stays once made (even when emptied) until everything is cleared, and the
// lists never move in memory, so a list handed out by the map stays readable while other cells grow.
//
// Beams, blocks and the robot ask about cells many times a frame, so the key index is one flat,
// open-addressed table: a lookup is a multiply, a shift and usually a single slot, and each slot points
// straight at its cell.
#include <cstdint>
#include <deque>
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

    CellMap() { Rehash(kInitialSlots); }
    // The index points into this map's own cells, so a copy would point into the wrong one.
    CellMap(const CellMap&) = delete;
    CellMap& operator=(const CellMap&) = delete;

    uint32_t IndexOf(Vec2i key) const {
        const Slot& s = slots_[SlotOf(key)];
        return s.cell ? s.index : npos;
    }
    const List* Find(Vec2i key) const {
        const Slot& s = slots_[SlotOf(key)];
        return s.cell ? &s.cell->elements : nullptr;
    }
    // The index of the cell with this key, made (at the end of the order) when it does not exist yet.
    uint32_t GetOrAdd(Vec2i key) {
        size_t i = SlotOf(key);
        if (slots_[i].cell) return slots_[i].index;
        // Half full at most, so that a probe seldom goes past its first slot.
        if ((cells_.size() + 1) * 2 > slots_.size()) {
            Rehash(slots_.size() * 2);
            i = SlotOf(key);
        }
        auto index = uint32_t(cells_.size());
        cells_.push_back({key, {}});
        cells_.back().elements.reserve(2);
        slots_[i] = {key, index, &cells_.back()};
        return index;
    }
    Cell& at(uint32_t i) { return cells_[i]; }
    const Cell& at(uint32_t i) const { return cells_[i]; }
    const std::deque<Cell>& cells() const { return cells_; }
    std::deque<Cell>& cells() { return cells_; }
    size_t size() const { return cells_.size(); }
    void Clear() {
        cells_.clear();
        Rehash(kInitialSlots);
    }

private:
    struct Slot {
        Vec2i key;
        uint32_t index = 0;
        Cell* cell = nullptr;  // null: the slot is free
    };
    static constexpr size_t kInitialSlots = 1024;

    // The slot holding the key, or the free slot where it would go.
    size_t SlotOf(Vec2i key) const {
        uint64_t k = (uint64_t(uint32_t(key.x)) << 32) | uint32_t(key.y);
        size_t i = size_t((k * 0x9E3779B97F4A7C15ull) >> shift_);
        while (slots_[i].cell && (slots_[i].key.x != key.x || slots_[i].key.y != key.y)) i = (i + 1) & mask_;
        return i;
    }
    void Rehash(size_t slotCount) {
        slots_.assign(slotCount, Slot{});
        mask_ = slotCount - 1;
        shift_ = 64;
        for (size_t n = slotCount; n > 1; n >>= 1) --shift_;
        for (uint32_t index = 0; index < cells_.size(); ++index) {
            Cell& c = cells_[index];
            slots_[SlotOf(c.key)] = {c.key, index, &c};
        }
    }

    std::deque<Cell> cells_;
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    int shift_ = 64;
};

}  // namespace pel
