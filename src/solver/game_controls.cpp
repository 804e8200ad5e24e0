/*
 * Plays input into a running game session one frame at a time and answers simple questions about
 * the game's state. Each frame sets the same values on the virtual controls of every input player,
 * then steps the session by a fixed 1/60 s, so a run depends on the frame count and not on real
 * time. Active() and Standing() dereference what Find() looked up, so Find() must have returned
 * true first.
 */
#include "solver/game_controls.h"

#include <cstdio>

#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/input/action.h"
#include "core/scene.h"
#include "grid/utils.h"
#include "levels/level_manager.h"
#include "player/carry.h"
#include "player/carry_selector.h"
#include "player/movement.h"

namespace pel::solver {
namespace {

constexpr float kDt = 1.f / 60.f;

std::string ValueText(float v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

}  // namespace

Controls::Controls(GameSession& s, bool record) : s_(s), record_(record) {
    // The order within a set matters: Frame() addresses the slots by index 0 to 3.
    for (int player : kInputPlayers) {
        ids_.push_back({s.input().AddVirtualControl(player, "Horizontal"), s.input().AddVirtualControl(player, "Vertical"),
                        s.input().AddVirtualControl(player, "Use"), s.input().AddVirtualControl(player, "Undo")});
    }
}

Controls::~Controls() {
    for (auto& set : ids_)
        for (int id : set) s_.input().RemoveVirtualControl(id);
}

void Controls::Frame(float h, float v, bool use, bool undo) {
    // Axes are logged only on change, starting from 0: h of 0, 1, 1, 0 in frames 10 to 13 gives
    // "11 Horizontal=1" and "13 Horizontal=0". Use and Undo are logged for each frame they are
    // held.
    if (record_) {
        const int64_t f = s_.framesRun();
        if (h != h_) out_ << f << " Horizontal=" << ValueText(h) << "\n";
        if (v != v_) out_ << f << " Vertical=" << ValueText(v) << "\n";
        if (use) out_ << f << " Use\n";
        if (undo) out_ << f << " Undo\n";
    }
    h_ = h, v_ = v;
    for (auto& set : ids_) {
        s_.input().SetVirtualControlValue(set[0], h);
        s_.input().SetVirtualControlValue(set[1], v);
        s_.input().SetVirtualControlValue(set[2], use ? 1.f : 0.f);
        s_.input().SetVirtualControlValue(set[3], undo ? 1.f : 0.f);
    }
    s_.StepFrame(kDt);
}

bool Game::Find(Engine& e) {
    movement = e.FindObjectOfType<Movement>();
    carry = e.FindObjectOfType<Carry>();
    manager = e.FindObjectOfType<LevelManager>();
    // The manager may be missing; Complete() and Collected() then answer false.
    return movement && carry;
}

bool Game::Complete() const { return manager && manager->isCurrentLevelComplete; }
bool Game::Collected() const { return manager && manager->isCurrentCollictibleCollected; }
bool Game::Holding() const { return carry && carry->carriedBlock.get() != nullptr; }

CarrySelector* Game::Active() const {
    for (auto& s : carry->selectors)
        if (CarrySelector* sel = s.get(); sel && sel->direction == Utils::Vec3ToDir(carry->direction)) return sel;
    return nullptr;
}

bool Game::Standing() const { return movement->isGrounded && !movement->isClimbing && movement->canMove; }

bool Game::BlocksAtRest(Engine& e) {
    for (int i = 0; i < e.sceneCount(); ++i)
        for (auto& o : e.GetSceneAt(i)->objects())
            if (!o->IsDestroyed())
                if (auto* b = o->GetComponent<MovableBlock>(); b && b->isMoving && !b->isCarried && b->isActiveAndEnabled())
                    return false;
    return true;
}

}  // namespace pel::solver
