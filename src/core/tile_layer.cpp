/*
 * Turns authored character rows and a legend into a grid of tile ids, then serves reads and
 * repaints from that grid. The codecs parse and dump the authored fields; the first read or change
 * builds the grid from them, and later calls use the grid, not the fields, until Rebuild starts
 * over. A tile is set by growing the grid with Cover where needed and writing through Put, which
 * keeps count, bounds flag and version in step. Ids index the layer's own name table, so an id
 * from one layer need not mean the same tile in another.
 */
#include "core/tile_layer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "core/log.h"
#include "core/scene.h"

namespace pel {

// ---- codecs ----

bool FieldCodec<TileLegend>::Parse(TileLegend& out, const DataValue& v, LoadContext& ctx) {
    if (v.kind != DataValue::Kind::Record) {
        ctx.Error(v.line, std::string("expected a legend { \"#\" = tileName, ... } but found a ") + v.KindName());
        return false;
    }
    // Filled aside and moved into `out` at the end, so a legend with an error leaves `out` as it
    // was.
    TileLegend legend;
    for (auto& [key, value] : v.fields) {
        // Size counts bytes: a character that takes several bytes in UTF-8 is refused too, because
        // rows are matched byte by byte.
        if (key.size() != 1) {
            ctx.Error(value.line, "legend key '" + key + "' must be a single character");
            return false;
        }
        char c = key[0];
        if (c == '.' || c == ' ') {
            ctx.Error(value.line, std::string("legend key '") + c + "' is reserved: '.' and ' ' always mean no tile");
            return false;
        }
        if (legend.Find(c)) {
            ctx.Error(value.line, "legend key '" + key + "' is given twice");
            return false;
        }
        if ((value.kind != DataValue::Kind::Word && value.kind != DataValue::Kind::String) || value.text.empty()) {
            ctx.Error(value.line, "legend entry '" + key + "' needs a tile name but has a " + value.KindName());
            return false;
        }
        // The prefix is optional: "tile:grass" and "grass" both store "grass", and Dump writes the
        // short form.
        std::string name = value.text.rfind("tile:", 0) == 0 ? value.text.substr(5) : value.text;
        legend.entries.emplace_back(c, std::move(name));
    }
    out = std::move(legend);
    return true;
}

Json FieldCodec<TileLegend>::Dump(const TileLegend& l) {
    Json j = Json::object();
    for (auto& [c, name] : l.entries) j[std::string(1, c)] = name;
    return j;
}

bool FieldCodec<TileRows>::Parse(TileRows& out, const DataValue& v, LoadContext& ctx) {
    if (v.kind != DataValue::Kind::Rows) {
        ctx.Error(v.line, std::string("expected character rows (a 'field:' line followed by |...| rows) but found a ") +
                              v.KindName());
        return false;
    }
    out.rows = v.rows;
    // Kept so that Build can name the source line of a bad character.
    out.line = v.line;
    return true;
}

Json FieldCodec<TileRows>::Dump(const TileRows& r) {
    Json a = Json::array();
    for (auto& row : r.rows) a.push_back(row);
    return a;
}

PEL_REGISTER_COMPONENT(TileLayer) {
    type.CellField("origin", &TileLayer::origin);
    type.Field("legend", &TileLayer::legend);
    type.Field("cells", &TileLayer::cells);
    type.Field("tiles", &TileLayer::tiles);
    type.State("tileCount", [](const TileLayer& t) { return t.tileCount(); });
    type.State("bounds", [](const TileLayer& t) {
        TileBounds b = t.cellBounds();
        return Json::array({Json::array({b.min.x, b.min.y}), Json::array({b.max.x, b.max.y})});
    });
    // A clone of a live layer takes its tiles as they are now (they may have been repainted since the
    // layer was loaded), not as they were authored. Not a data field: copying only.
    FieldInfo live;
    live.name = "(live tiles)";
    live.copy = [](void* dst, const void* src, const CloneMap&) {
        static_cast<TileLayer*>(dst)->CopyTilesFrom(*static_cast<const TileLayer*>(src));
    };
    type.info().fields.push_back(std::move(live));
}

// ---- storage ----

namespace {

bool FitsInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

std::string Where(const TileLayer& layer) {
    GameObject* o = layer.gameObject();
    if (!o) return "TileLayer";
    std::string s = "TileLayer on '" + o->name() + "'";
    if (o->scene()) s += " (scene '" + o->scene()->path() + "')";
    return s;
}

// Rows may hold control bytes or parts of a multi-byte character; those are shown as hex, so byte
// 0xC3 reads \xC3 in the log.
std::string Printable(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) return std::string(1, c);
    static const char* hex = "0123456789ABCDEF";
    return std::string("\\x") + hex[u >> 4] + hex[u & 15];
}

}  // namespace

// Row-major index of a world tile, or -1 outside the grid. The subtraction is done in 64 bits
// since two distant int32 coordinates can overflow. With min (-8, -8) and w 17, tile (0, 0) gives
// 8 * 17 + 8 = 144.
int TileLayer::IndexIn(const Grid& g, Vec2i t) {
    int64_t x = int64_t(t.x) - g.min.x, y = int64_t(t.y) - g.min.y;
    if (x < 0 || y < 0 || x >= g.w || y >= g.h) return -1;
    return int(y * g.w + x);
}

void TileLayer::Put(Grid& g, int index, uint16_t id) {
    uint16_t& slot = g.ids[size_t(index)];
    // Writing the same id again leaves the version alone, so whoever compares versions sees no
    // change.
    if (slot == id) return;
    // Filling an empty slot adds 1, clearing a filled one subtracts 1, and swapping one tile for
    // another adds 0.
    g.count += (id != kNoTile) - (slot != kNoTile);
    slot = id;
    g.boundsDirty = true;
    ++g.version;
}

// Grows the grid so that it holds tile t; false (nothing changed) when that would stretch the layer past
// kMaxExtent along an axis.
bool TileLayer::Cover(Grid& g, Vec2i t) const {
    if (IndexIn(g, t) >= 0) return true;
    // Widened before abs, because the lowest int32 has no positive counterpart in 32 bits.
    if (std::abs(int64_t(t.x)) > kMaxCoordinate || std::abs(int64_t(t.y)) > kMaxCoordinate) {
        if (!reportedTooFar_)
            Log::Warning(Where(*this) + ": tile (" + std::to_string(t.x) + ", " + std::to_string(t.y) +
                         ") is too far from the world origin; not set (nor any other such tile of this layer)");
        reportedTooFar_ = true;
        return false;
    }
    int64_t lox = t.x, hix = t.x, loy = t.y, hiy = t.y;
    // From here the box is inclusive and joins the new tile with the whole present grid, spare
    // room included; an empty grid has nothing to join.
    if (g.w > 0) {
        lox = std::min<int64_t>(lox, g.min.x);
        hix = std::max<int64_t>(hix, int64_t(g.min.x) + g.w - 1);
        loy = std::min<int64_t>(loy, g.min.y);
        hiy = std::max<int64_t>(hiy, int64_t(g.min.y) + g.h - 1);
    }
    int64_t spanX = hix - lox + 1, spanY = hiy - loy + 1;
    if (spanX > kMaxExtent || spanY > kMaxExtent) {
        if (!reportedTooWide_)
            Log::Warning(Where(*this) + ": tile (" + std::to_string(t.x) + ", " + std::to_string(t.y) +
                         ") is more than " + std::to_string(kMaxExtent) +
                         " tiles from the rest of the layer; not set (nor any other such tile of this layer)");
        reportedTooWide_ = true;
        return false;
    }
    // Room to spare on every side, so painting a level tile by tile does not copy the grid each time.
    auto slack = [](int64_t span) { return std::min<int64_t>(8 + span / 4, (kMaxExtent - span) / 2); };
    // A first tile has span 1 and gets 8 spare on each side, so 17 across; a span of 100 gets 8 +
    // 25 = 33, so 166. The second limit in slack keeps the padded span within kMaxExtent.
    int64_t sx = slack(spanX), sy = slack(spanY);
    int64_t nlox = lox - sx, nloy = loy - sy;
    int64_t nw = spanX + 2 * sx, nh = spanY + 2 * sy;
    std::vector<uint16_t> ids(size_t(nw) * size_t(nh), kNoTile);
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            // Old slots are moved by world position, so this must run before min, w and h change.
            // Tiles keep their coordinates, which is why neither the version nor the cached bounds
            // need touching.
            int64_t dx = int64_t(g.min.x) + x - nlox, dy = int64_t(g.min.y) + y - nloy;
            ids[size_t(dy * nw + dx)] = g.ids[size_t(y) * size_t(g.w) + size_t(x)];
        }
    g.ids = std::move(ids);
    g.min = Vec2i(int32_t(nlox), int32_t(nloy));
    g.w = int(nw);
    g.h = int(nh);
    return true;
}

void TileLayer::EnsureBuilt() const {
    // Const readers come through here too, so a call that looks read-only can fill grid_.
    if (!grid_.built) Build(grid_);
}

void TileLayer::Build(Grid& g) const {
    // Carried over the reset, so the version still rises on a rebuild instead of falling back to a
    // number seen before.
    uint64_t version = g.version + 1;
    g = Grid{};
    g.built = true;
    g.version = version;

    const bool cellForm = !cells.empty();
    const TileRows& src = cellForm ? cells : tiles;
    const char* field = cellForm ? "cells" : "tiles";
    if (cellForm && !tiles.empty())
        Log::Warning(Where(*this) + ": both 'cells' and 'tiles' are given; only 'cells' is used");
    // Compared with 0, not 1, because an odd negative number leaves -1: -3 % 2 is -1.
    if (cellForm && (origin.x % 2 != 0 || origin.y % 2 != 0))
        Log::Warning(Where(*this) + ": origin (" + std::to_string(origin.x) + ", " + std::to_string(origin.y) +
                     ") is not a cell key (both coordinates even), so the tiles do not line up with the map cells");

    // Characters already warned about, so a typo repeated across a map logs once per build.
    std::string reported;
    for (size_t r = 0; r < src.rows.size(); ++r) {
        const std::string& row = src.rows[r];
        for (size_t c = 0; c < row.size(); ++c) {
            char ch = row[c];
            if (ch == '.' || ch == ' ') continue;
            const std::string* name = legend.Find(ch);
            if (!name) {
                if (reported.find(ch) == std::string::npos) {
                    reported += ch;
                    Log::Warning(Where(*this) + ": '" + Printable(ch) + "' in " + field + " row " + std::to_string(r + 1) +
                                 ", column " + std::to_string(c + 1) +
                                 (src.line > 0 ? " (line " + std::to_string(src.line + 1 + int(r)) + ")" : "") +
                                 " is not in the legend; left empty");
                }
                continue;
            }
            int id = kNoTile;
            auto it = std::find(g.names.begin(), g.names.end(), *name);
            // Ids are handed out in order of first use in the rows, not in legend order. Once the
            // table has no 16-bit id left, a new name keeps kNoTile and is skipped below.
            if (it != g.names.end()) {
                id = int(it - g.names.begin());
            } else if (g.names.size() <= std::numeric_limits<uint16_t>::max()) {
                id = int(g.names.size());
                g.names.push_back(*name);
            }
            if (id == kNoTile) continue;
            int64_t step = cellForm ? 2 : 1;
            // Rows run downward, so y falls as r grows. In cell form a character covers 2 x 2
            // tiles with (x, y) as the highest corner: origin (0, 0), r = 1, c = 1 gives (2, -2)
            // and fills x 1 to 2, y -3 to -2.
            int64_t x = int64_t(origin.x) + step * int64_t(c), y = int64_t(origin.y) - step * int64_t(r);
            auto put = [&](int64_t tx, int64_t ty) {
                // Checked before narrowing, since a wrapped coordinate would land the tile
                // somewhere else entirely.
                if (!FitsInt32(tx) || !FitsInt32(ty)) return;
                Vec2i t{int32_t(tx), int32_t(ty)};
                if (Cover(g, t)) Put(g, IndexIn(g, t), uint16_t(id));
            };
            if (cellForm) {
                put(x - 1, y - 1);
                put(x, y - 1);
                put(x - 1, y);
                put(x, y);
            } else {
                put(x, y);
            }
        }
    }
}

// ---- reading ----

TileBounds TileLayer::cellBounds() const {
    EnsureBuilt();
    Grid& g = grid_;
    if (!g.boundsDirty) return g.bounds;
    g.boundsDirty = false;
    g.bounds = {};
    if (g.count == 0) return g.bounds;
    // Starts inside out, so the first tile found sets all four edges. The scan is needed because
    // the grid has spare room and clearing tiles never shrinks it.
    int x0 = g.w, x1 = -1, y0 = g.h, y1 = -1;
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
            if (g.ids[size_t(y) * size_t(g.w) + size_t(x)] != kNoTile) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    g.bounds.min = Vec2i(g.min.x + x0, g.min.y + y0);
    // The maximum is exclusive: a single tile at (0, 0) gives min (0, 0) and max (1, 1).
    g.bounds.max = Vec2i(g.min.x + x1 + 1, g.min.y + y1 + 1);
    return g.bounds;
}

int TileLayer::GetTileId(Vec2i t) const {
    EnsureBuilt();
    int i = IndexIn(grid_, t);
    return i < 0 ? kNoTile : int(grid_.ids[size_t(i)]);
}

int TileLayer::tileCount() const {
    EnsureBuilt();
    return grid_.count;
}

const std::vector<std::string>& TileLayer::tileNames() const {
    EnsureBuilt();
    return grid_.names;
}

const std::string& TileLayer::TileName(int id) const {
    EnsureBuilt();
    // An unknown id reads as entry 0, the no-tile entry, rather than failing.
    if (id < 0 || size_t(id) >= grid_.names.size()) return grid_.names[0];
    return grid_.names[size_t(id)];
}

int TileLayer::TileIdOf(std::string_view name) const {
    EnsureBuilt();
    if (name.empty()) return kNoTile;
    // Starts at 1 because entry 0 stands for no tile and is not a match for a name.
    for (size_t i = 1; i < grid_.names.size(); ++i)
        if (grid_.names[i] == name) return int(i);
    return kNoTile;
}

uint64_t TileLayer::version() const {
    EnsureBuilt();
    return grid_.version;
}

// ---- changing ----

int TileLayer::InternTileName(std::string_view name) {
    EnsureBuilt();
    if (name.empty()) return kNoTile;
    if (int id = TileIdOf(name)) return id;
    // Slots hold 16-bit ids, so the last name that fits gets id 65535, when the table has 65535
    // entries before it.
    if (grid_.names.size() > std::numeric_limits<uint16_t>::max()) {
        Log::Warning(Where(*this) + ": too many different tile names; '" + std::string(name) + "' is not added");
        return kNoTile;
    }
    grid_.names.emplace_back(name);
    return int(grid_.names.size() - 1);
}

// An empty name interns to kNoTile, so passing one clears the tile.
void TileLayer::SetTile(Vec2i t, std::string_view name) { SetTileId(t, InternTileName(name)); }

void TileLayer::SetTileId(Vec2i t, int id) {
    EnsureBuilt();
    if (id < 0 || size_t(id) >= grid_.names.size()) {
        Log::Warning(Where(*this) + ": unknown tile id " + std::to_string(id) + "; tile not set");
        return;
    }
    int i = IndexIn(grid_, t);
    if (i < 0) {
        if (id == kNoTile) return;  // clearing outside the grid changes nothing
        if (!Cover(grid_, t)) return;
        // Looked up again because Cover may have moved the grid's corner and changed its width.
        i = IndexIn(grid_, t);
    }
    Put(grid_, i, uint16_t(id));
}

void TileLayer::ClearAllTiles() {
    EnsureBuilt();
    if (grid_.count == 0) return;
    // The grid's size and the name table stay, so ids handed out earlier remain valid.
    std::fill(grid_.ids.begin(), grid_.ids.end(), uint16_t(kNoTile));
    grid_.count = 0;
    grid_.boundsDirty = true;
    ++grid_.version;
}

void TileLayer::CopyTilesFrom(const TileLayer& other) {
    if (&other == this) return;
    other.EnsureBuilt();
    // One above both, so the copy differs from any version seen on either layer: 5 and 9 give 10.
    // The grid arrives already built, so this layer's own rows are not read afterwards.
    uint64_t version = std::max(grid_.version, other.grid_.version) + 1;
    grid_ = other.grid_;
    grid_.version = version;
}

// Drops every repaint and numbers the names afresh, so ids kept from before may now mean another
// tile and should be looked up again by name.
void TileLayer::Rebuild() { Build(grid_); }

}  // namespace pel
