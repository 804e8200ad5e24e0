#include "environment/stream.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/scene.h"
#include "core/scene_builder.h"
#include "environment/shadow_casters.h"
#include "environment/simplify_visuals.h"
#include "grid/map.h"
#include "grid/utils.h"

namespace pel {

PEL_REGISTER_COMPONENT(Stream) {
    type.Field("sources", &Stream::sources);
    type.Field("speed", &Stream::speed);
    type.Field("spriteTemplate", &Stream::spriteTemplate);
    type.Field("thickness", &Stream::thickness);
    type.State("segments", [](const Stream& s) { return int(s.streams.size()); });
    type.State("flowing", [](const Stream& s) { return s.flowingCount(); });
}

namespace {

constexpr Vec2 kDown{0, -1}, kRight{1, 0}, kLeft{-1, 0};

Vec2i CellOf(Vec2 p) { return Utils::SnapToGridInt(Vec3(p.x, p.y, 0)); }
Vec2 Scaled(Vec2 vel, Vec2 speed) { return {vel.x * speed.x, vel.y * speed.y}; }
std::string Number(float f) {
    std::string s = std::to_string(f);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
std::string Point(Vec2 p) { return "(" + Number(p.x) + ", " + Number(p.y) + ")"; }

}  // namespace

void Stream::OnCreate() {
    CheckTuning();
    FindCasters();
    segmentHolder = Engine::Get().CreateObject("Segments", gameObject());
}

void Stream::OnLateUpdate() {
    // The water option hides the running water with the rest of the water; the flow goes on unseen, so
    // it shows as it stands when the option comes back.
    if (GameObject* holder = segmentHolder.get(); holder && holder->activeSelf() != SimplifyVisuals::isWaterEnabled)
        holder->SetActive(SimplifyVisuals::isWaterEnabled);
    PlaceSprites();
}

void Stream::OnDestroy() {
    // The sprites are children of the stream and go with it.
    streams.clear();
    roots_.clear();
    spare_.clear();
}

void Stream::CheckTuning() {
    // A head that does not move never comes to rest, and one that moves more than half a cell in a step
    // could pass through a one-cell block: both are kept within what the flow can follow.
    auto within = [](float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; };
    const Vec2 asked = speed;
    speed = {within(asked.x, minSpeed, maxSpeed), within(asked.y, minSpeed, maxSpeed)};
    if (!(speed == asked))
        Log::Warning("Stream " + Where() + ": speed " + Point(asked) + " is outside " + Point({minSpeed, minSpeed}) +
                     " .. " + Point({maxSpeed, maxSpeed}) + " per step; it flows at " + Point(speed));
    const float askedThickness = thickness;
    thickness = within(askedThickness, minThickness, maxThickness);
    if (!(thickness == askedThickness))
        Log::Warning("Stream " + Where() + ": thickness " + Number(askedThickness) + " is outside " +
                     Number(minThickness) + " .. " + Number(maxThickness) + "; it uses " + Number(thickness));
}

std::string Stream::Where() const {
    std::string s = "'" + gameObject()->name() + "'";
    if (gameObject()->scene() && !gameObject()->scene()->path().empty()) s += " in " + gameObject()->scene()->path();
    return s;
}

bool Stream::FindCasters() {
    if (sc) return true;
    sc = gameObject()->GetComponentInParent<ShadowCasters>();
    if (!sc) {
        if (!reportedNoCasters_)
            Log::Warning("Stream " + Where() +
                         " finds no ShadowCasters on its object or a parent; its water runs as if nothing were solid");
        reportedNoCasters_ = true;
        return false;
    }
    // A level without weather never sets the width of the caster scan; the stream still needs the level's
    // cells, so it asks for the normal width rather than seeing nothing.
    if (ShadowCasters::limitWidth == 0) ShadowCasters::SetLevelAsWide(false);
    return true;
}

bool Stream::CanFlowTo(Vec2 pos, bool isOnFront) const { return (sc && sc->ShadowCasterAt(pos)) == isOnFront; }

Stream::Line Stream::AddStream(Vec2 pos, Vec2 vel, const Line& source, bool isOnFront) {
    return AddStream(pos, vel, source, isOnFront, CellOf(pos));
}

Stream::Line Stream::AddStream(Vec2 pos, Vec2 vel, const Line& source, bool isOnFront, Vec2i gridPos) {
    if (streams.size() >= maxSegments) {
        if (!reportedTooMany_)
            Log::Warning("Stream " + Where() + " reached " + std::to_string(maxSegments) +
                         " segments; it grows no further in this layout");
        reportedTooMany_ = true;
        return nullptr;
    }
    auto s = std::make_shared<StreamLine>();
    s->pos = pos;
    s->originPos = source ? source->pos : pos;
    s->gridPos = gridPos;
    s->vel = vel;
    s->source = source;
    s->isOnFront = isOnFront;
    if (!spare_.empty()) {
        s->sprite = spare_.back();
        spare_.pop_back();
        if (s->sprite) s->sprite->SetActive(true);
    }
    if (!s->sprite && !spriteTemplate.empty())
        s->sprite = Instantiate(spriteTemplate, Vec3(pos, gameObject()->transform().position().z),
                                segmentHolder ? segmentHolder.get() : gameObject());
    streams.push_back(s);
    undrawn_.push_back(s);
    return s;
}

void Stream::HideSprite(StreamLine& s) {
    if (!s.sprite) return;
    s.sprite->SetActive(false);
    spare_.push_back(s.sprite);
    s.sprite.reset();
}

void Stream::Moved(const Line& s) {
    if (!s->isDrawn) return;
    s->isDrawn = false;
    undrawn_.push_back(s);
}

void Stream::Remove(size_t index) {
    Line s = streams[index];
    s->isDestroyed = true;
    removedThisStep_ = true;
    HideSprite(*s);
    streams.erase(streams.begin() + std::ptrdiff_t(index));
}

void Stream::SeedRoots() {
    roots_.resize(sources.size());
    reportedBlockedSource_.resize(sources.size(), false);
    for (size_t k = 0; k < sources.size(); ++k) {
        if (roots_[k] && !roots_[k]->isDestroyed) continue;
        roots_[k].reset();
        if (!CanFlowTo(sources[k], false)) {
            if (!reportedBlockedSource_[k])
                Log::Warning("Stream " + Where() + ": source " + std::to_string(k) + " at " + Point(sources[k]) +
                             " is inside a solid cell; it gives no water while the cell is filled");
            reportedBlockedSource_[k] = true;
            continue;
        }
        if (Line r = AddStream(sources[k], kDown, nullptr, false)) {
            r->rootOf = int(k);
            roots_[k] = r;
        }
    }
}

bool Stream::Step() {
    bool changed = !hasSeenCasters_;
    hasSeenCasters_ = true;
    if (FindCasters()) {
        sc->Refresh();
        changed = changed || sc->version() != seenCasterVersion_;
        seenCasterVersion_ = sc->version();
    }
    if (isSettled_ && !changed) return false;
    ++busySteps_;

    SeedRoots();
    // Last to first: segments added during the visit are not visited until the next step. While the
    // solid cells stay as they are, a segment that neither flows nor drains would come out of its visit
    // just as it went in, so only the moving ones are visited.
    removedThisStep_ = false;
    bool anyMoving = false;
    const size_t count = streams.size();
    for (size_t i = count; i-- > 0;) {
        if (i >= streams.size()) continue;
        if (!changed && !IsMoving(*streams[i])) continue;
        Line s = streams[i];  // kept alive through its own removal
        Visit(i);
        if (!s->isDestroyed && IsMoving(*s)) anyMoving = true;
    }
    // New segments flow, and a removal may have cut off children visited before it: both mean another
    // step is needed.
    isSettled_ = !anyMoving && !removedThisStep_ && streams.size() <= count;
    return true;
}

void Stream::Visit(size_t index) {
    Line s = streams[index];
    const float b = float(Map::blockSize);
    const float shortest = 2 * thickness;

    // The re-route test: a segment whose cell has been filled (or, on the front of the blocks, emptied)
    // goes, and so does a run whose support has been taken away; the parent then flows again.
    if (s->source || s->rootOf >= 0) {
        bool remove = !CanFlowTo(Vec2(s->gridPos), s->isOnFront);
        if (!remove && s->source && s->vel.y >= 0) {
            const bool underIsOpen = CanFlowTo(Vec2(s->gridPos) + Vec2(0, -b), s->isOnFront);
            // Only a run that has lain on something can lose its support: the short run that pokes over
            // an edge to start the fall never had any, and cutting it would regrow it every step.
            if (!underIsOpen) s->wasSupported = true;
            else if (s->wasSupported && s->Length() >= shortest) remove = true;
        }
        if (remove) {
            if (s->source && !s->source->isDestroyed) s->source->isFlowing = true;
            Remove(index);
            return;
        }
    }

    // Cut off from its parent: the tail follows the head until the segment has drained away.
    if (s->source && s->source->isDestroyed) {
        s->originPos += Scaled(s->vel, speed);
        Moved(s);
        const Vec2 d = s->pos - s->originPos;
        if (d.x * s->vel.x + d.y * s->vel.y < shortest) {
            Remove(index);
            return;
        }
    }

    if (s->isDestroyed) Log::Warning("A destroyed stream still updates??");
    if (s->isFlowing) Flow(s);
}

Vec2 Stream::RestAtBorder(const StreamLine& s) const {
    const Vec2i cell = CellOf(s.pos);
    Vec2 at = s.pos;
    if (s.vel.y < 0) at.y = std::min(s.pos.y, float(cell.y - 1) + thickness);
    else if (s.vel.x > 0) at.x = std::max(s.pos.x, float(cell.x + 1) - thickness);
    else if (s.vel.x < 0) at.x = std::min(s.pos.x, float(cell.x - 1) + thickness);
    return at;
}

void Stream::Flow(const Line& s) {
    const bool falls = s->vel.y < 0;
    const Vec2 below{0, -1};
    const bool supported = !falls && !CanFlowTo(s->pos - s->vel * thickness + below, s->isOnFront);
    if (!falls && !supported) {
        // Nothing under the run just behind its head: the water falls from there.
        s->isFlowing = false;
        AddStream(s->pos, kDown, s, false);
        return;
    }

    const Vec2 c = s->pos + Scaled(s->vel, speed);
    if (c.y <= waterLevel) {
        s->isFlowing = false;
        return;
    }
    if (CanFlowTo(c + s->vel * thickness, s->isOnFront)) {
        if (CellOf(c) == s->gridPos) {
            s->pos = c;
            Moved(s);
        } else {
            // On into the next cell, as water of the same kind.
            s->isFlowing = false;
            AddStream(c, s->vel, s, s->isOnFront);
        }
        return;
    }

    // Blocked ahead: the head comes to rest at the obstacle.
    s->isFlowing = false;
    const Vec2 rest = RestAtBorder(*s);
    if (!(rest == s->pos)) {
        s->pos = rest;
        Moved(s);
    }
    if (falls && s->isOnFront) {
        // Water running down the front of the blocks has come to their lower end: it falls on from just
        // below them as open water.
        const Vec2 from = s->pos + kDown * (2 * thickness);
        if (from.y > waterLevel && CanFlowTo(from, false)) AddStream(from, kDown, s, false);
    } else if (falls) {
        AddStream(s->pos, kRight, s, false);
        AddStream(s->pos, kLeft, s, false);
    } else if (s->Length() > 2 * thickness) {
        // A run against a wall spills down over the front of the block it runs on, from just inside
        // that block's top.
        const Vec2i under = CellOf(s->pos + below);
        const Vec2 from{s->pos.x, float(under.y + 1) - thickness};
        if (CanFlowTo(from, true)) AddStream(from, kDown, s, true);
    }
}

bool Stream::IsMoving(const StreamLine& s) { return s.isFlowing || (s.source && s.source->isDestroyed); }

void Stream::PlaceSprites() {
    if (undrawn_.empty()) return;
    const float z = gameObject()->transform().position().z;
    for (const Line& s : undrawn_) {
        s->isDrawn = true;
        GameObject* sprite = s->sprite.get();
        if (s->isDestroyed || !sprite) continue;
        ++spritePlacements_;
        sprite->SetPosition(Vec3(s->originPos, z));
        sprite->transform().SetLocalScale(Vec3(1, s->Length(), 1));
        const float rotation = s->pos.x > s->originPos.x ? 90.f : s->pos.x < s->originPos.x ? -90.f : 0.f;
        sprite->transform().SetLocalRotationZ(rotation);
    }
    undrawn_.clear();
}

int Stream::flowingCount() const {
    return int(std::count_if(streams.begin(), streams.end(), [](const Line& s) { return s->isFlowing; }));
}

}  // namespace pel
