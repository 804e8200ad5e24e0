/*
 * Examines parsed content files and returns a list of problems, each with file, line and message,
 * going on after a problem instead of stopping at the first. For a level it checks that templates
 * exist, that objects worked by blocks lie in the placement area and that teleporters form mutual
 * pairs. For a world map it checks templates and scenes, then plays the map in memory to find
 * locks and levels that can never open. Whether a file exists is asked through the callback handed
 * in by the caller.
 */
#include "levels/content_check.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace pel {

namespace {

using Cell = std::pair<int, int>;

// Sees just what is written on this object in the file, not what its template may set, so null
// means "not stated here". The first match wins, and the pointer leads into the parsed file.
const FieldAssign* FieldOf(const ObjectDecl& o, const std::string& component, const std::string& field) {
    for (const ComponentDecl& c : o.components)
        if (c.type == component)
            for (const FieldAssign& f : c.fields)
                if (f.name == field) return &f;
    return nullptr;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

Cell CellOf(const ObjectDecl& o) {
    // An object without a position counts as standing at the origin. Coordinates are rounded to
    // the nearest integer, not snapped to a cell, so (3, 0) stays (3, 0).
    const Vec3 p = o.position.value_or(Vec3(0, 0, 0));
    return {int(std::lround(p.x)), int(std::lround(p.y))};
}

std::string Where(Cell c) { return "(" + std::to_string(c.first) + ", " + std::to_string(c.second) + ")"; }

// The cells of the placement area: every painted character of the GridPanels layer.
std::set<Cell> PlacementArea(const DataFile& level) {
    std::set<Cell> cells;
    for (const ObjectDecl& o : level.objects) {
        if (o.name != "GridPanels") continue;
        const FieldAssign* origin = FieldOf(o, "TileLayer", "origin");
        const FieldAssign* rows = FieldOf(o, "TileLayer", "cells");
        if (!origin || !rows || origin->value.items.size() < 2) continue;
        const int ox = int(std::lround(origin->value.items[0].number));
        const int oy = int(std::lround(origin->value.items[1].number));
        for (size_t r = 0; r < rows->value.rows.size(); ++r)
            for (size_t c = 0; c < rows->value.rows[r].size(); ++c) {
                const char ch = rows->value.rows[r][c];
                // Rows are written top to bottom, so y falls by one cell width per row. With the
                // origin at (-4, 6), the character in row 1, column 3 is the cell (2, 4).
                if (ch != '.' && ch != ' ') cells.insert({ox + 2 * int(c), oy - 2 * int(r)});
            }
    }
    return cells;
}

// Each object comes before its children, so the list follows file order, and instances nested in
// other objects are found too. The pointers stay valid only as long as the parsed objects do.
void CollectInstances(const std::vector<ObjectDecl>& objects, std::vector<const ObjectDecl*>& out) {
    for (const ObjectDecl& o : objects) {
        if (o.kind == ObjectDecl::Kind::Instance) out.push_back(&o);
        CollectInstances(o.children, out);
    }
}

void CheckTemplates(const DataFile& file, const std::vector<const ObjectDecl*>& instances,
                    const ContentFileExists& exists, std::vector<ContentProblem>& out) {
    for (const ObjectDecl* o : instances)
        if (!exists(o->templatePath + ".template"))
            out.push_back({file.fileName, o->line, "'" + o->name + "' names the template '" + o->templatePath +
                                                       "', which does not exist"});
}

}  // namespace

std::vector<ContentProblem> CheckLevelFile(const DataFile& level, const ContentFileExists& exists) {
    std::vector<ContentProblem> out;
    std::vector<const ObjectDecl*> instances;
    CollectInstances(level.objects, instances);
    CheckTemplates(level, instances, exists, out);

    // Empty when the level has no usable GridPanels layer; every duplicator and block-pressed
    // panel is then reported as outside.
    const std::set<Cell> area = PlacementArea(level);
    std::map<std::string, const ObjectDecl*> teleporters;
    for (const ObjectDecl* o : instances) {
        const std::string& t = o->templatePath;
        const FieldAssign* byBlocks = FieldOf(*o, "ActivateBehaviorOnEnter", "isActivatedByBlocks");
        // A panel counts only if the level file itself sets isActivatedByBlocks to true; a
        // duplicator needs no such field.
        const bool pressedByBlocks = (EndsWith(t, "blocks/panel-red") || EndsWith(t, "blocks/panel-blue")) &&
                                     byBlocks && byBlocks->value.kind == DataValue::Kind::Bool &&
                                     byBlocks->value.boolean;
        if ((EndsWith(t, "blocks/duplicator") || pressedByBlocks) && !area.count(CellOf(*o)))
            out.push_back({level.fileName, o->line,
                           "'" + o->name + "' at " + Where(CellOf(*o)) +
                               " is outside the placement area, where no block can be put on it"});
        // Gathered first and checked after the loop, because a teleporter may name a partner that
        // appears later in the file.
        if (EndsWith(t, "blocks/teleporter")) teleporters[o->name] = o;
    }
    for (auto& [name, o] : teleporters) {
        const FieldAssign* target = FieldOf(*o, "TeleporterBehaviour", "target");
        if (!target || target->value.kind != DataValue::Kind::Ref) {
            out.push_back({level.fileName, o->line, "the teleporter '" + name + "' has no partner"});
            continue;
        }
        auto partner = teleporters.find(target->value.text);
        // A teleporter naming itself is refused here; otherwise it would pass the test below as
        // its own partner.
        if (partner == teleporters.end() || partner->first == name) {
            out.push_back({level.fileName, target->line,
                           "the teleporter '" + name + "' names '" + target->value.text +
                               "' as its partner, which is no other teleporter of the level"});
            continue;
        }
        const FieldAssign* back = FieldOf(*partner->second, "TeleporterBehaviour", "target");
        // Each teleporter is judged by its own link: if A leads to B while B and C lead to each
        // other, only A is reported.
        if (!back || back->value.kind != DataValue::Kind::Ref || back->value.text != name)
            out.push_back({level.fileName, target->line,
                           "the teleporter '" + name + "' leads to '" + partner->first +
                               "', which does not lead back to it"});
    }
    return out;
}

namespace {

// What the play-through needs to know of one level: its cell, whether winning it yields an Atom,
// and the names of the locks and levels it gives access to beyond its grid neighbours.
struct MapNode {
    const ObjectDecl* decl = nullptr;
    Cell pos;
    bool hasAtom = true;
    std::vector<std::string> locks, links;
};

struct MapLock {
    const ObjectDecl* decl = nullptr;
    int requirement = 0;
    std::vector<std::string> levels;
};

// A field that is absent gives an empty list, and entries that are not references are dropped.
std::vector<std::string> RefList(const FieldAssign* f) {
    std::vector<std::string> names;
    if (f)
        for (const DataValue& v : f->value.items)
            if (v.kind == DataValue::Kind::Ref) names.push_back(v.text);
    return names;
}

}  // namespace

std::vector<ContentProblem> CheckWorldMapFile(const DataFile& map, const ContentFileExists& exists) {
    std::vector<ContentProblem> out;
    std::vector<const ObjectDecl*> instances;
    CollectInstances(map.objects, instances);
    CheckTemplates(map, instances, exists, out);

    std::map<std::string, MapNode> nodes;
    std::map<std::string, MapLock> locks;
    std::vector<std::string> start;
    // Should several top-level objects set this field, the last one decides.
    for (const ObjectDecl& o : map.objects)
        if (const FieldAssign* f = FieldOf(o, "LevelAccessibility", "initiallyAccessible")) start = RefList(f);
    for (const ObjectDecl* o : instances) {
        if (EndsWith(o->templatePath, "worldmap/level-node")) {
            MapNode n;
            n.decl = o;
            n.pos = CellOf(*o);
            const FieldAssign* noAtom = FieldOf(*o, "LevelNode", "containsNoCollectible");
            // An Atom is assumed unless the field is present and literally true.
            n.hasAtom = !(noAtom && noAtom->value.kind == DataValue::Kind::Bool && noAtom->value.boolean);
            n.locks = RefList(FieldOf(*o, "LevelNode", "adjacentLocks"));
            n.links = RefList(FieldOf(*o, "LevelNode", "additionalAdjacentLevels"));
            const FieldAssign* scene = FieldOf(*o, "LevelNode", "scene");
            std::string path = scene ? scene->value.text : "";
            // The prefix is six characters long: "scene:levels/a" becomes "levels/a", and a path
            // without it is used as written.
            if (path.rfind("scene:", 0) == 0) path = path.substr(6);
            if (path.empty() || !exists(path + ".scene"))
                out.push_back({map.fileName, scene ? scene->line : o->line,
                               "the level '" + o->name + "' names the scene '" + path + "', which does not exist"});
            // Stored even when its scene is missing, so one wrong path does not also make the
            // levels behind it look unreachable.
            nodes[o->name] = n;
        } else if (EndsWith(o->templatePath, "worldmap/lock-node")) {
            MapLock l;
            l.decl = o;
            const FieldAssign* req = FieldOf(*o, "LockNode", "atomRequirement");
            // Without a stated requirement the lock asks for 0 Atoms and opens in the first round.
            l.requirement = req ? int(std::lround(req->value.number)) : 0;
            l.levels = RefList(FieldOf(*o, "LockNode", "adjacentLevels"));
            locks[o->name] = l;
        }
    }

    // Play the map from a fresh start: win every level that is open, collect its Atom, open every lock the
    // Atoms allow, until nothing more opens.
    std::map<Cell, std::string> byCell;
    for (auto& [name, n] : nodes) byCell[n.pos] = name;
    std::set<std::string> won, open;
    // Both sets only grow and are bounded by the nodes and locks, so the loop ends. Say A starts
    // open, B is beside it, and B names a lock asking for 2 Atoms that guards C, each level
    // holding one. Round 1 wins A, round 2 wins B and opens the lock, round 3 wins C, and round 4
    // changes nothing.
    for (bool changed = true; changed;) {
        changed = false;
        std::set<std::string> reachable(start.begin(), start.end());
        for (const std::string& w : won) {
            const MapNode& n = nodes[w];
            // Neighbours lie exactly one cell away, sideways or up and down; diagonals do not
            // connect.
            for (Cell d : {Cell{2, 0}, Cell{-2, 0}, Cell{0, 2}, Cell{0, -2}}) {
                auto it = byCell.find({n.pos.first + d.first, n.pos.second + d.second});
                if (it != byCell.end()) reachable.insert(it->second);
            }
            reachable.insert(n.links.begin(), n.links.end());
            // An open lock gives access to its levels only through a won level that lists it, even
            // though the Atom count alone decides whether it opens.
            for (const std::string& l : n.locks)
                if (open.count(l)) reachable.insert(locks[l].levels.begin(), locks[l].levels.end());
        }
        // Names that match no level are ignored, so won holds only keys of nodes and the lookups
        // by operator[] add no entries.
        for (const std::string& r : reachable)
            if (nodes.count(r) && won.insert(r).second) changed = true;
        int atoms = 0;
        for (const std::string& w : won) atoms += nodes[w].hasAtom;
        // Atoms are compared, not spent: three of them open both a lock asking for 2 and one
        // asking for 3.
        for (auto& [name, l] : locks)
            if (!open.count(name) && atoms >= l.requirement) {
                open.insert(name);
                changed = true;
            }
    }
    // The last round changed nothing, so this is the largest total a player can reach, and any
    // lock still closed asks for more.
    int atoms = 0;
    for (const std::string& w : won) atoms += nodes[w].hasAtom;
    for (auto& [name, l] : locks)
        if (!open.count(name))
            out.push_back({map.fileName, l.decl->line,
                           "the lock '" + name + "' asks for " + std::to_string(l.requirement) +
                               " Atoms, but only " + std::to_string(atoms) + " can be collected before it"});
    for (auto& [name, n] : nodes)
        if (!won.count(name))
            out.push_back({map.fileName, n.decl->line, "the level '" + name + "' can never be reached"});
    return out;
}

}  // namespace pel
