#include "solver/search.h"

#include <algorithm>
#include <chrono>
#include <deque>

namespace pel::solver {
namespace {

constexpr uint16_t kNone = LevelModel::kNoCell;
constexpr uint32_t kNoNode = UINT32_MAX;

// A packed state: word 0 the robot's cell, word 1 the held group + 1 (0: empty hands) and the Atom flag
// in bit 15, then one word per block slot, group by group, each group's cells in rising order. The
// block in the robot's hands keeps its group's slot as kNone, which sorts last.
class StateLayout {
public:
    explicit StateLayout(const LevelModel& m) {
        groupStart.assign(m.groups.size() + 1, 0);
        std::vector<int> count(m.groups.size(), 0);
        for (auto& b : m.blocks) ++count[size_t(b.group)];
        if (m.carriedGroup) ++count[size_t(*m.carriedGroup)];
        for (size_t g = 0; g < m.groups.size(); ++g) groupStart[g + 1] = groupStart[g] + count[g];
        words = 2 + size_t(groupStart.back());
    }
    size_t words = 2;
    std::vector<int> groupStart;  // slot index of each group's first block
};

// States in one flat array, found again through an open-addressed table of node numbers.
class StateStore {
public:
    explicit StateStore(size_t words) : words_(words) { slots_.assign(1 << 6, kNoNode); }

    size_t size() const { return count_; }
    const uint16_t* Get(uint32_t node) const { return data_.data() + size_t(node) * words_; }
    // The node of the state, made when new; `made` tells which.
    uint32_t Insert(const uint16_t* s, bool& made) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        size_t i = Hash(s) & (slots_.size() - 1);
        while (slots_[i] != kNoNode) {
            if (std::equal(s, s + words_, Get(slots_[i]))) {
                made = false;
                return slots_[i];
            }
            i = (i + 1) & (slots_.size() - 1);
        }
        const auto node = uint32_t(count_++);
        data_.insert(data_.end(), s, s + words_);
        slots_[i] = node;
        made = true;
        return node;
    }
    size_t bytes() const { return data_.capacity() * sizeof(uint16_t) + slots_.capacity() * sizeof(uint32_t); }

private:
    uint64_t Hash(const uint16_t* s) const {
        uint64_t h = 0xcbf29ce484222325ull;
        for (size_t i = 0; i < words_; ++i) h = (h ^ s[i]) * 0x100000001b3ull;
        return h ^ (h >> 29);
    }
    void Grow() {
        std::vector<uint32_t> old(slots_.size() * 2, kNoNode);
        old.swap(slots_);
        for (uint32_t n = 0; n < count_; ++n) {
            size_t i = Hash(Get(n)) & (slots_.size() - 1);
            while (slots_[i] != kNoNode) i = (i + 1) & (slots_.size() - 1);
            slots_[i] = n;
        }
    }
    size_t words_;
    size_t count_ = 0;
    std::vector<uint16_t> data_;
    std::vector<uint32_t> slots_;
};

struct NodeLink {
    uint32_t parent = kNoNode;
    uint16_t stand = kNone;  // where the robot stood for the Use that made this state
    uint8_t facing = 0;
    uint8_t atomOnRoute = 0;  // the Atom flag of the stand the robot walked to
    uint8_t lifts = 0;
};

// The world of one state, laid out over the cells so the walks can ask about any cell quickly.
class World {
public:
    explicit World(const LevelModel& m) : m_(m), occ_(m.solid.size(), -1) {
        for (const ColourPanel& p : m.panels)
            if (!p.pressedByBlocks) robotPanelParity_.push_back(p);
    }

    void Load(const uint16_t* s, const StateLayout& layout) {
        for (uint16_t c : filled_) occ_[c] = -1;
        filled_.clear();
        for (size_t g = 0; g + 1 < layout.groupStart.size(); ++g)
            for (int k = layout.groupStart[g]; k < layout.groupStart[g + 1]; ++k) {
                const uint16_t c = s[2 + k];
                if (c == kNone) continue;
                occ_[c] = int16_t(g);
                filled_.push_back(c);
            }
        atom_ = (s[1] & 0x8000) ? kNone : m_.atom;
        held_ = int(s[1] & 0xFF) - 1;
        groupCell_.assign(m_.groups.size(), kNone);
        for (size_t g = 0; g + 1 < layout.groupStart.size(); ++g)
            if (m_.groups[g].kind == BlockGroup::Kind::Teleporter) groupCell_[g] = s[2 + layout.groupStart[g]];
        RecountPanels();
    }
    // Where a robot entering cell c is sent: the partner's cell when c holds a teleporter and neither it
    // nor its partner is in the robot's hands; else kNone.
    uint16_t TeleportFrom(uint16_t c) const {
        const int16_t g = Occupant(c);
        if (g < 0) return kNone;
        const BlockGroup& grp = m_.groups[size_t(g)];
        if (grp.kind != BlockGroup::Kind::Teleporter || grp.partner < 0 || held_ == g || held_ == grp.partner) return kNone;
        return groupCell_[size_t(grp.partner)];
    }
    void SetHeld(int g) { held_ = g; }
    // A block arriving (group >= 0) or leaving (group -1) a cell, between walks.
    void Set(uint16_t c, int16_t group) {
        const int16_t was = occ_[c];
        if (was >= 0 && m_.groups[size_t(was)].kind == BlockGroup::Kind::Teleporter) groupCell_[size_t(was)] = kNone;
        if (group >= 0 && m_.groups[size_t(group)].kind == BlockGroup::Kind::Teleporter) groupCell_[size_t(group)] = c;
        occ_[c] = group;
        if (group >= 0) filled_.push_back(c);
        RecountPanels();
    }
    void TakeAtom() { atom_ = kNone; }
    void SetAtom(uint16_t a) { atom_ = a; }
    uint16_t atom() const { return atom_; }
    int16_t Occupant(uint16_t c) const { return c == kNone ? int16_t(-1) : occ_[c]; }

    // Whether the robot, standing in cell r, finds cell c solid.
    bool Solid(uint16_t c, uint16_t r) const {
        if (c == kNone) return false;
        if (m_.solid[c]) return true;
        const int16_t g = occ_[c];
        if (g < 0) return false;
        const BlockGroup& grp = m_.groups[size_t(g)];
        if (grp.kind == BlockGroup::Kind::Solid) return true;
        if (grp.kind == BlockGroup::Kind::Teleporter) return false;
        if (c == r) return false;  // a gate never closes on the robot
        return !GateOpen(grp, r);
    }
    // Whether a block may be put down in cell c.
    bool CanPlace(uint16_t c) const {
        if (c == kNone || !m_.placement[c] || m_.solid[c] || m_.blocked[c] || occ_[c] >= 0) return false;
        return c != atom_ && c != m_.exit;
    }

private:
    bool GateOpen(const BlockGroup& g, uint16_t r) const {
        if (g.colour == Colour::None) return g.openAtRest;
        int presses = blockPresses_[size_t(g.colour)];
        for (const ColourPanel& p : robotPanelParity_)
            if (p.cell == r && p.colour == g.colour) ++presses;
        return g.openAtRest != (presses % 2 == 1);
    }
    void RecountPanels() {
        blockPresses_[0] = blockPresses_[1] = 0;
        for (const ColourPanel& p : m_.panels)
            if (p.pressedByBlocks && occ_[p.cell] >= 0) ++blockPresses_[size_t(p.colour)];
    }

    const LevelModel& m_;
    std::vector<int16_t> occ_;
    std::vector<uint16_t> filled_;
    std::vector<ColourPanel> robotPanelParity_;
    int blockPresses_[2] = {0, 0};
    uint16_t atom_ = kNone;
    int held_ = -1;
    std::vector<uint16_t> groupCell_;  // the cell of each teleporter, by group
};

// Where a fall from cell c ends: the first cell with something solid under it, as the robot sees it
// while it falls. Cells passed on the way are reported to `pass`. kNone when it falls out of the level.
template <class Pass>
uint16_t Settle(const LevelModel& m, const World& w, uint16_t c, Pass&& pass) {
    while (true) {
        const uint16_t below = m.Step(c, 0, -1);
        if (below == kNone) return kNone;
        if (w.Solid(below, c)) return c;
        c = below;
        pass(c);
    }
}

uint16_t Target(const LevelModel& m, uint16_t stand, Facing f) {
    switch (f) {
        case Facing::Up: return m.Step(stand, 0, 1);
        case Facing::Right: return m.Step(stand, 1, 0);
        case Facing::Down: return m.Step(stand, 0, -1);
        case Facing::Left: return m.Step(stand, -1, 0);
    }
    return kNone;
}

// The walks from one stand cell: every stand cell (with the Atom flag) the robot reaches, and whether it
// reaches the exit. Predecessors are kept so a route can be read back.
class Walks {
public:
    explicit Walks(const LevelModel& m)
        : m_(m), seen_(m.solid.size() * 2, 0), pred_(m.solid.size() * 2, 0), dir_(m.solid.size() * 2, 0) {}

    void Run(const World& w, uint16_t start, bool atomTaken) {
        ++stamp_;
        if (stamp_ == 0) {
            std::fill(seen_.begin(), seen_.end(), 0);
            stamp_ = 1;
        }
        reached_.clear();
        exitFrom_ = UINT32_MAX;
        exitWithAtomFrom_ = UINT32_MAX;
        const uint32_t s = start * 2u + (atomTaken ? 1u : 0u);
        Visit(s, UINT32_MAX);
        for (size_t head = 0; head < reached_.size(); ++head) {
            const uint32_t node = reached_[head];
            const uint16_t a = uint16_t(node / 2);
            for (int d : {1, -1}) {
                bool atom = node & 1;
                bool exit = false;
                auto pass = [&](uint16_t c) {
                    if (c == w.atom()) atom = true;
                    if (c == m_.exit) exit = true;
                };
                uint16_t to = kNone;
                const uint16_t ahead = m_.Step(a, d, 0);
                if (ahead == kNone) continue;
                if (!w.Solid(ahead, a)) {
                    to = Enter(w, ahead, pass, exit);
                } else {
                    const uint16_t up = m_.Step(a, 0, 1), over = m_.Step(a, d, 1);
                    if (up == kNone || over == kNone || w.Solid(up, a) || w.Solid(over, a)) continue;
                    pass(up);
                    to = Enter(w, over, pass, exit);
                }
                if (exit) {
                    if (exitFrom_ == UINT32_MAX) exitFrom_ = node, exitDir_ = int8_t(d);
                    if (atom && exitWithAtomFrom_ == UINT32_MAX) exitWithAtomFrom_ = node, exitWithAtomDir_ = int8_t(d);
                    continue;
                }
                if (to == kNone) continue;
                Visit(to * 2u + (atom ? 1u : 0u), node, int8_t(d));
            }
        }
    }

    const std::vector<uint32_t>& reached() const { return reached_; }
    // The stand from which a step leads into the exit (with the Atom taken when asked), or UINT32_MAX.
    uint32_t ExitFrom(bool needAtom) const { return needAtom ? exitWithAtomFrom_ : exitFrom_; }
    int ExitDir(bool needAtom) const { return needAtom ? exitWithAtomDir_ : exitDir_; }

    // The walk direction of each step of the route to `node`.
    std::vector<int8_t> RouteDirs(uint32_t node) const {
        std::vector<int8_t> r;
        for (uint32_t n = node; pred_[n] != UINT32_MAX; n = pred_[n]) r.push_back(dir_[n]);
        std::reverse(r.begin(), r.end());
        return r;
    }
    // The stand cells from the start to `node`, both included.
    std::vector<uint16_t> Route(uint32_t node) const {
        std::vector<uint16_t> r;
        for (uint32_t n = node; n != UINT32_MAX; n = pred_[n]) r.push_back(uint16_t(n / 2));
        std::reverse(r.begin(), r.end());
        return r;
    }

private:
    // The robot enters cell c: it falls until something holds it, and a teleporter it enters on the way
    // sends it to the partner's cell, where it arrives without setting that one off. kNone when it falls
    // out of the level or `exit` is raised.
    template <class Pass>
    uint16_t Enter(const World& w, uint16_t c, Pass&& pass, bool& exit) const {
        bool arrived = false;
        for (int hops = 0;;) {
            if (!arrived) {
                pass(c);
                if (exit) return kNone;
                const uint16_t dest = w.TeleportFrom(c);
                if (dest != kNone && hops++ < 8) {
                    c = dest;
                    arrived = true;
                    continue;
                }
            }
            arrived = false;
            const uint16_t below = m_.Step(c, 0, -1);
            if (below == kNone) return kNone;
            if (w.Solid(below, c)) return c;
            c = below;
        }
    }
    void Visit(uint32_t node, uint32_t from, int8_t dir = 0) {
        if (seen_[node] == stamp_) return;
        seen_[node] = stamp_;
        pred_[node] = from;
        dir_[node] = dir;
        reached_.push_back(node);
    }
    const LevelModel& m_;
    std::vector<uint32_t> seen_, pred_;
    std::vector<int8_t> dir_;
    uint32_t stamp_ = 0;
    std::vector<uint32_t> reached_;
    uint32_t exitFrom_ = UINT32_MAX, exitWithAtomFrom_ = UINT32_MAX;
    int8_t exitDir_ = 1, exitWithAtomDir_ = 1;
};

void SortGroups(uint16_t* s, const StateLayout& layout) {
    for (size_t g = 0; g + 1 < layout.groupStart.size(); ++g)
        std::sort(s + 2 + layout.groupStart[g], s + 2 + layout.groupStart[g + 1]);
}

// Replaces the slot holding `from` in group g by `to`, keeping the group sorted.
void MoveSlot(uint16_t* s, const StateLayout& layout, int g, uint16_t from, uint16_t to) {
    uint16_t* b = s + 2 + layout.groupStart[size_t(g)];
    uint16_t* e = s + 2 + layout.groupStart[size_t(g) + 1];
    uint16_t* p = std::find(b, e, from);
    if (p != e) *p = to;
    std::sort(b, e);
}

}  // namespace

const char* FacingName(Facing f) {
    switch (f) {
        case Facing::Up: return "up";
        case Facing::Right: return "right";
        case Facing::Down: return "down";
        case Facing::Left: return "left";
    }
    return "?";
}

SearchResult Search(const LevelModel& m, bool needAtom, const SearchLimits& limits, const std::atomic<bool>* cancel) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    SearchResult result;
    auto finish = [&](SearchOutcome o, size_t stored, size_t bytes) {
        result.outcome = o;
        result.stats.states = stored;
        result.stats.seconds = std::chrono::duration<double>(Clock::now() - started).count();
        result.stats.bytesPerState = stored ? double(bytes) / double(stored) : 0;
        result.stats.packedBytes = StateLayout(m).words * sizeof(uint16_t);
        return result;
    };
    if (!m.unsupported.empty()) {
        // One mention of each kind of mechanism, with the first object that has it.
        std::vector<std::string> kinds;
        result.why = "the solver does not model ";
        for (const std::string& u : m.unsupported) {
            const std::string kind = u.substr(u.rfind(" (") + 2);
            if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) continue;
            result.why += std::string(kinds.empty() ? "" : ", ") + "the " + kind.substr(0, kind.size() - 1) + " of " +
                          u.substr(0, u.rfind(" ("));
            kinds.push_back(kind);
        }
        return finish(SearchOutcome::Unsupported, 0, 0);
    }
    if (needAtom && !m.hasAtom) {
        result.why = "the level has no Atom";
        return finish(SearchOutcome::NoSolution, 0, 0);
    }
    if (m.exit == kNone) {
        result.why = "the level has no exit";
        return finish(SearchOutcome::NoSolution, 0, 0);
    }

    const StateLayout layout(m);
    StateStore store(layout.words);
    std::vector<NodeLink> links;
    World world(m);
    Walks walks(m);

    std::vector<uint16_t> s(layout.words, kNone);
    {
        // The start: the robot settles first if it is in the air.
        std::vector<int> next(layout.groupStart.begin(), layout.groupStart.end() - 1);
        for (auto& b : m.blocks) s[2 + size_t(next[size_t(b.group)]++)] = b.cell;
        s[1] = uint16_t((m.carriedGroup ? *m.carriedGroup + 1 : 0) | (m.atomTaken ? 0x8000 : 0));
        SortGroups(s.data(), layout);
        world.Load(s.data(), layout);
        bool atom = m.atomTaken;
        const uint16_t r = Settle(m, world, m.robot, [&](uint16_t c) { atom = atom || c == m.atom; });
        if (r == kNone) {
            result.why = "the robot falls out of the level";
            return finish(SearchOutcome::NoSolution, 0, 0);
        }
        s[0] = r;
        if (atom) s[1] |= 0x8000;
    }
    bool made = false;
    store.Insert(s.data(), made);
    links.push_back({});
    std::deque<uint32_t> open{0};

    std::vector<uint16_t> next(layout.words);
    uint32_t goal = kNoNode;
    uint32_t goalFrom = 0;
    int goalDir = 1;
    while (!open.empty()) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return finish(SearchOutcome::Cancelled, store.size(), store.bytes() + links.capacity() * sizeof(NodeLink));
        if (store.size() >= limits.maxStates ||
            (result.stats.expanded % 256 == 0 &&
             std::chrono::duration<double>(Clock::now() - started).count() > limits.maxSeconds)) {
            result.why = store.size() >= limits.maxStates
                             ? "gave up at the bound of " + std::to_string(limits.maxStates) + " states (" +
                                   std::to_string(store.size()) + " stored)"
                             : "gave up after " + std::to_string(limits.maxSeconds) + " s (" +
                                   std::to_string(store.size()) + " states)";
            return finish(SearchOutcome::GaveUp, store.size(), store.bytes() + links.capacity() * sizeof(NodeLink));
        }
        const uint32_t node = open.front();
        open.pop_front();
        ++result.stats.expanded;
        std::copy(store.Get(node), store.Get(node) + layout.words, s.begin());
        world.Load(s.data(), layout);
        walks.Run(world, s[0], (s[1] & 0x8000) != 0);
        if (walks.ExitFrom(needAtom) != UINT32_MAX) {
            goal = node;
            goalFrom = walks.ExitFrom(needAtom);
            goalDir = walks.ExitDir(needAtom);
            break;
        }
        const int held = int(s[1] & 0xFF) - 1;
        const uint8_t lifts = links[node].lifts;
        for (uint32_t stand : walks.reached()) {
            const uint16_t a = uint16_t(stand / 2);
            const bool atom = stand & 1;
            for (Facing f : {Facing::Up, Facing::Right, Facing::Down, Facing::Left}) {
                const uint16_t t = Target(m, a, f);
                if (t == kNone) continue;
                std::copy(s.begin(), s.end(), next.begin());
                int16_t group = -1;
                if (held < 0) {
                    group = world.Occupant(t);
                    if (group < 0 || !m.groups[size_t(group)].carryable) continue;
                    MoveSlot(next.data(), layout, group, t, kNone);
                    world.Set(t, -1);
                    world.SetHeld(group);
                    next[1] = uint16_t((group + 1) | (atom ? 0x8000 : 0));
                } else {
                    if (f == Facing::Down || !world.CanPlace(t)) continue;
                    MoveSlot(next.data(), layout, held, kNone, t);
                    world.Set(t, int16_t(held));
                    world.SetHeld(-1);
                    next[1] = uint16_t(atom ? 0x8000 : 0);
                }
                if (atom) world.TakeAtom();
                bool atomAfter = atom, exitOnFall = false;
                const uint16_t r = Settle(m, world, a, [&](uint16_t c) {
                    atomAfter = atomAfter || c == world.atom();
                    exitOnFall = exitOnFall || c == m.exit;
                });
                world.Set(t, held < 0 ? group : int16_t(-1));
                world.SetHeld(held);
                world.SetAtom((s[1] & 0x8000) ? kNone : m.atom);
                if (r == kNone || exitOnFall) continue;
                next[0] = r;
                if (atomAfter) next[1] |= 0x8000;
                const uint32_t child = store.Insert(next.data(), made);
                if (!made) continue;
                NodeLink link;
                link.parent = node;
                link.stand = a;
                link.facing = uint8_t(f);
                link.atomOnRoute = atom ? 1 : 0;
                link.lifts = uint8_t(lifts + (held < 0 ? 1 : 0));
                links.push_back(link);
                if (held < 0) open.push_back(child);
                else open.push_front(child);
            }
        }
    }
    const size_t bytes = store.bytes() + links.capacity() * sizeof(NodeLink);
    if (goal == kNoNode) {
        result.why = needAtom ? "no way to the Atom and then the exit" : "no way to the exit";
        return finish(SearchOutcome::NoSolution, store.size(), bytes);
    }

    // Read the moves back from the goal to the start; each walk is worked out again from its state.
    Plan plan;
    plan.lifts = links[goal].lifts;
    std::vector<uint32_t> chain;
    for (uint32_t n = goal; n != kNoNode; n = links[n].parent) chain.push_back(n);
    std::reverse(chain.begin(), chain.end());
    auto walkFrom = [&](uint32_t n) {
        std::copy(store.Get(n), store.Get(n) + layout.words, s.begin());
        world.Load(s.data(), layout);
        walks.Run(world, s[0], (s[1] & 0x8000) != 0);
    };
    for (size_t i = 1; i < chain.size(); ++i) {
        const NodeLink& link = links[chain[i]];
        walkFrom(chain[i - 1]);
        PlanMove mv;
        const bool wasHolding = (store.Get(chain[i - 1])[1] & 0xFF) != 0;
        mv.type = wasHolding ? PlanMove::Type::Drop : PlanMove::Type::Lift;
        mv.route = walks.Route(link.stand * 2u + link.atomOnRoute);
        mv.dirs = walks.RouteDirs(link.stand * 2u + link.atomOnRoute);
        mv.stand = link.stand;
        mv.facing = Facing(link.facing);
        mv.target = Target(m, link.stand, mv.facing);
        plan.moves.push_back(std::move(mv));
    }
    walkFrom(goal);
    PlanMove last;
    last.type = PlanMove::Type::Exit;
    last.route = walks.Route(goalFrom);
    last.dirs = walks.RouteDirs(goalFrom);
    last.stand = uint16_t(goalFrom / 2);
    last.facing = goalDir > 0 ? Facing::Right : Facing::Left;
    last.target = m.exit;
    plan.moves.push_back(std::move(last));
    result.plan = std::move(plan);
    return finish(SearchOutcome::Solved, store.size(), bytes);
}

}  // namespace pel::solver
