#include "solver/game_search.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <unordered_map>

namespace pel::solver {
namespace {

constexpr uint32_t kNoNode = UINT32_MAX;

struct Node {
    Rewind::State state;
    std::string key;
    uint32_t parent = kNoNode;
    GameMove move = GameMove::WalkRight;
    bool lift = false;
    int lifts = 0;
    // Whether restoring the snapshot gives the state back. It does not always: a robot standing on a
    // clone falls into the blank's cell before the clone is made again, so it is reached from its parent.
    enum class Restores : uint8_t { Unknown, Yes, No } restores = Restores::Unknown;
    // The node whose snapshot an undo here gives back: the state before the newest lift, or the state
    // just after the Atom was taken (kNoNode: nothing to undo). States that differ only in what an undo
    // would give back are taken as one; a plan through an undo is played from the start like any other.
    uint32_t undoTo = kNoNode;
    bool known = false;  // made from a known outcome, never by a move in this game
};

struct Goal {
    uint32_t from = kNoNode;
    GameMove move = GameMove::WalkRight;
    bool lift = false;
    int lifts = 0;
};

bool AtomTaken(const Rewind::State& s) {
    for (const Rewind::SavedBlock& b : s.blocks)
        if (b.blockType == MovableBlock::BlockType::Exit) return b.isActivated;
    return false;
}

// What an undo gives back after `move` led from `from` to `to`: a lift is undone to the state it was made
// in, the taking of the Atom to the state it left, an undo to the step before, anything else to what the
// undo gave back before the move.
uint32_t UndoAfter(const std::vector<Node>& nodes, uint32_t from, uint32_t to, GameMove move, bool lifted) {
    if (move == GameMove::Undo) {
        const uint32_t back = nodes[from].undoTo;
        return back == kNoNode ? kNoNode : nodes[back].undoTo;
    }
    if (lifted) return from;
    if (AtomTaken(nodes[to].state) && !AtomTaken(nodes[from].state)) return to;
    return nodes[from].undoTo;
}

std::string CellOf(const Rewind::State& s) {
    // The snapshot lowers the robot's cell by a unit (its feet); the cell is a unit higher.
    return "(" + std::to_string(s.playerPos.x) + ", " + std::to_string(s.playerPos.y + 1) + ")";
}

GamePlan PlanTo(const std::vector<Node>& nodes, const Goal& goal) {
    GamePlan plan;
    plan.lifts = goal.lifts;
    GameStep last;
    last.move = goal.move;
    last.lift = goal.lift;
    last.from = CellOf(nodes[goal.from].state);
    plan.steps.push_back(last);
    for (uint32_t n = goal.from; nodes[n].parent != kNoNode; n = nodes[n].parent) {
        GameStep s;
        s.move = nodes[n].move;
        s.lift = nodes[n].lift;
        s.expect = nodes[n].key;
        s.state = nodes[n].state;
        s.from = CellOf(nodes[nodes[n].parent].state);
        plan.steps.push_back(s);
    }
    std::reverse(plan.steps.begin(), plan.steps.end());
    return plan;
}

size_t StateBytes(const Node& n) {
    size_t b = sizeof(Node) + n.key.capacity() + n.state.blocks.capacity() * sizeof(Rewind::SavedBlock);
    for (const Rewind::SavedBlock& s : n.state.blocks) b += s.name.capacity();
    return b;
}

}  // namespace

GameSearchResult GameSearch(GameSession& session, bool wantAtom, const SearchLimits& limits, const KnownOutcomes& known) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    GameSearchResult result;
    GameStepper stepper(session, true, false);
    std::string error;
    if (!stepper.Ready(error)) {
        result.why = error;
        return result;
    }

    std::vector<Node> nodes;
    std::unordered_map<std::string, uint32_t> index;
    std::deque<std::pair<uint32_t, int>> open;
    size_t bytes = 0;
    auto add = [&](Rewind::State&& s, std::string&& key) {
        Node n;
        n.state = std::move(s);
        n.key = std::move(key);
        bytes += StateBytes(n) + n.key.size() + sizeof(uint32_t) * 2;
        index.emplace(n.key, uint32_t(nodes.size()));
        nodes.push_back(std::move(n));
        return uint32_t(nodes.size() - 1);
    };
    {
        Rewind::State s = stepper.Capture();
        std::string key = StateKey(s);
        add(std::move(s), std::move(key));
    }
    open.push_back({0, 0});
    uint32_t current = 0;  // the node the game is in now, or kNoNode
    std::optional<Goal> exitGoal, atomGoal;
    uint64_t restoreFailures = 0, unsettled = 0;
    // Puts the game into node n: by its snapshot, or else from its parent by the move that made it.
    std::function<bool(uint32_t, int)> reach = [&](uint32_t n, int depth) {
        Node& node = nodes[n];
        if (node.restores != Node::Restores::No) {
            const bool ok = stepper.Restore(node.state) && StateKey(stepper.Capture()) == node.key;
            nodes[n].restores = ok ? Node::Restores::Yes : Node::Restores::No;
            if (ok) return true;
        }
        const Node& again = nodes[n];
        if (again.parent == kNoNode || again.known || depth > 64 || !reach(again.parent, depth + 1)) return false;
        const StepOutcome out = stepper.Do(again.move);
        return out.kind == StepOutcome::Kind::Moved && StateKey(stepper.Capture()) == nodes[n].key;
    };
    std::string gaveUp;

    auto finish = [&] {
        // The undo flags are the process's own: the next game started here must not inherit them.
        Rewind::isUndoing = false;
        Rewind::previousUndoFrame = 0;
        result.stats.states = nodes.size();
        result.stats.seconds = std::chrono::duration<double>(Clock::now() - started).count();
        result.stats.bytesPerState = nodes.empty() ? 0 : double(bytes) / double(nodes.size());
        result.stats.packedBytes = nodes.empty() ? 0 : nodes[0].key.size();
        auto outcome = [&](const std::optional<Goal>& g) {
            if (g) return SearchOutcome::Solved;
            return gaveUp.empty() ? SearchOutcome::NoSolution : SearchOutcome::GaveUp;
        };
        result.exitOutcome = outcome(exitGoal);
        result.atomOutcome = outcome(atomGoal);
        if (exitGoal) result.toExit = PlanTo(nodes, *exitGoal);
        if (atomGoal) result.viaAtom = PlanTo(nodes, *atomGoal);
        if (!gaveUp.empty()) result.why = gaveUp;
        else if (!exitGoal || (wantAtom && !atomGoal)) result.why = "no way found by stepping the game";
        if (restoreFailures || unsettled)
            result.why += (result.why.empty() ? "" : "; ") + std::to_string(restoreFailures) +
                          " states could not be restored, " + std::to_string(unsettled) + " moves did not come to rest";
        return result;
    };

    while (!open.empty()) {
        const auto [n, lifts] = open.front();
        open.pop_front();
        if (lifts != nodes[n].lifts) continue;  // reached with fewer lifts since
        const bool exitDone = exitGoal && exitGoal->lifts <= lifts;
        const bool atomDone = !wantAtom || (atomGoal && atomGoal->lifts <= lifts);
        if (exitDone && atomDone) break;
        if (nodes.size() >= limits.maxStates) {
            gaveUp = "gave up at the bound of " + std::to_string(limits.maxStates) + " states";
            break;
        }
        if (std::chrono::duration<double>(Clock::now() - started).count() > limits.maxSeconds) {
            gaveUp = "gave up after " + std::to_string(int(limits.maxSeconds)) + " s (" + std::to_string(nodes.size()) +
                     " states)";
            break;
        }
        ++result.stats.expanded;
        for (GameMove move : kGameMoves) {
            if (move == GameMove::Undo && nodes[n].undoTo == kNoNode) continue;
            const auto knownIt = known.find({nodes[n].key, move});
            if (knownIt != known.end()) {
                const StepOutcome& out = knownIt->second.outcome;
                const int after = lifts + (out.lifted ? 1 : 0);
                if (out.kind == StepOutcome::Kind::Ended) {
                    if (!exitGoal || after < exitGoal->lifts) exitGoal = Goal{n, move, out.lifted, after};
                    if (out.collected && (!atomGoal || after < atomGoal->lifts)) atomGoal = Goal{n, move, out.lifted, after};
                }
                if (out.kind != StepOutcome::Kind::Moved) continue;
                Rewind::State st = knownIt->second.state;
                std::string key = StateKey(st);
                auto it = index.find(key);
                uint32_t child = it == index.end() ? add(std::move(st), std::move(key)) : it->second;
                if (child == n || (it != index.end() && nodes[child].lifts <= after)) continue;
                nodes[child].known = true;
                nodes[child].undoTo = UndoAfter(nodes, n, child, move, out.lifted);
                nodes[child].parent = n;
                nodes[child].move = move;
                nodes[child].lift = out.lifted;
                nodes[child].lifts = after;
                if (after == lifts) open.push_front({child, after});
                else open.push_back({child, after});
                continue;
            }
            if (current != n) {
                if (!reach(n, 0)) {
                    ++restoreFailures;
                    current = kNoNode;
                    break;
                }
                current = n;
            }
            // The game's undo of the node's history is a restore of the snapshot it would give back.
            StepOutcome out;
            if (move == GameMove::Undo) out.kind = stepper.Restore(nodes[nodes[n].undoTo].state)
                                                       ? StepOutcome::Kind::Moved
                                                       : StepOutcome::Kind::Unsettled;
            else out = stepper.Do(move);
            current = kNoNode;
            const int after = lifts + (out.lifted ? 1 : 0);
            if (out.kind == StepOutcome::Kind::Ended) {
                if (!exitGoal || after < exitGoal->lifts) exitGoal = Goal{n, move, out.lifted, after};
                if (out.collected && (!atomGoal || after < atomGoal->lifts)) atomGoal = Goal{n, move, out.lifted, after};
                continue;
            }
            if (out.kind == StepOutcome::Kind::Unsettled) {
                ++unsettled;
                continue;
            }
            Rewind::State s = stepper.Capture();
            std::string key = StateKey(s);
            if (key == nodes[n].key) {
                current = n;
                continue;
            }
            auto it = index.find(key);
            uint32_t child;
            if (it == index.end()) {
                child = add(std::move(s), std::move(key));
            } else {
                child = it->second;
                if (nodes[child].lifts <= after) {
                    current = child;
                    continue;
                }
            }
            nodes[child].parent = n;
            nodes[child].move = move;
            nodes[child].lift = out.lifted;
            nodes[child].lifts = after;
            nodes[child].known = false;
            nodes[child].undoTo = UndoAfter(nodes, n, child, move, out.lifted);
            current = child;
            if (after == lifts) open.push_front({child, after});
            else open.push_back({child, after});
        }
    }
    return finish();
}

}  // namespace pel::solver
