/*
 * Runs the hint's life on the game thread: a request snapshots the level into a model, hands it to
 * a search, and a later update collects the result and either shows the first move of the plan or
 * refuses. At most one search exists at a time, held in job_, and a new request cancels it and
 * hides the hint on show before anything else. The model stays with the job because the plan names
 * cells by model index, and only that same model turns them back into grid positions. shownUntil_
 * doubles as the shown flag, with -1 meaning that no hint is up.
 */
#include "solver/level_hint.h"

#include <chrono>

#include "audio/sound_manager.h"
#include "core/application.h"
#include "core/engine.h"
#include "core/input/input_system.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/ui/operations.h"
#include "grid/object_pool.h"
#include "levels/level_manager.h"
#include "player/carry.h"
#include "player/pathfinding_indicator.h"
#include "ui/pause_menu.h"

namespace pel {

Ref<LevelHint> LevelHint::instance;

PEL_REGISTER_COMPONENT(LevelHint) {
    type.Field("marker", &LevelHint::marker);
    type.Field("showTime", &LevelHint::showTime);
    type.Field("maxStates", &LevelHint::maxStates);
    type.Field("maxSeconds", &LevelHint::maxSeconds);
    type.State("isSearching", [](const LevelHint& h) { return h.isSearching(); });
    type.State("isShown", [](const LevelHint& h) { return h.isShown(); });
    type.State("move", [](const LevelHint& h) { return std::string(h.shownMove()); });
    // Null while no hint is up, because Hide resets the target.
    type.State("target", [](const LevelHint& h) {
        return h.shownTarget() ? FieldCodec<Vec2i>::Dump(*h.shownTarget()) : Json(nullptr);
    });
    type.State("route", [](const LevelHint& h) {
        Json cells = Json::array();
        for (Vec2i c : h.shownRoute()) cells.push_back(FieldCodec<Vec2i>::Dump(c));
        return cells;
    });
}

PEL_REGISTER_OPERATION(LevelHint, "RequestHint", &LevelHint::RequestHint);

// The first component created keeps the role, and OnDestroy clears the reference only if it still
// points to this one, so a second copy coming and going does not disturb it.
void LevelHint::OnCreate() {
    if (!instance) instance = this;
}

void LevelHint::OnStart() {
    if (GameObject* m = marker.get()) m->SetActive(false);
}

void LevelHint::OnDestroy() {
    DropJob();
    Hide();
    if (instance.get() == this) instance = nullptr;
}

// The flag must be set before the wait: without it the wait would last until the search finished
// by itself. For a deferred search, wait runs the function right here on the calling thread, so
// the early stop matters there as well.
void LevelHint::DropJob() {
    if (!job_) return;
    job_->cancel->store(true);
    // The search looks at the flag before every state, so this wait is short.
    if (job_->result.valid()) job_->result.wait();
    job_.reset();
}

void LevelHint::RequestHint() {
    DropJob();
    Hide();
    std::string error;
    std::optional<solver::LevelModel> model = solver::ReadLevelModel(Engine::Get(), error);
    if (!model) {
        Refuse("no hint: " + error);
        return;
    }
    // Counted as soon as the level could be read, before the search has an answer, so a search
    // that finds nothing still adds one while a level that cannot be read adds none.
    if (GameObject* o = Engine::Get().FindWithTag("LevelManager"))
        if (auto* lm = o->GetComponent<LevelManager>()) ++lm->hintsUsed;
    auto job = std::make_unique<Job>();
    job->model = std::move(*model);
    job->cancel = std::make_shared<std::atomic<bool>>(false);
    solver::SearchLimits limits;
    // The floor of 1 comes before the cast: a setting of -1 cast straight to uint64_t would become
    // 18446744073709551615, in effect no limit.
    limits.maxStates = uint64_t(std::max(1, maxStates));
    limits.maxSeconds = maxSeconds;
    // The worker has its own copy of the model and touches nothing of the game. Headless runs must give
    // the same frames every time, so there the search runs in the next frame's step instead, and the
    // hint always appears on that frame.
    const std::launch where = Application::isHeadless ? std::launch::deferred : std::launch::async;
    job->result = std::async(where, [m = job->model, cancel = job->cancel, limits] {
        const bool atomWaits = m.hasAtom && !m.atomTaken;
        solver::SearchResult r = solver::Search(m, atomWaits, limits, cancel.get());
        // Only a finished search that proved there is no way with the Atom leads to the second
        // try, to the exit alone. Any other outcome of the first search is returned as it is.
        if (atomWaits && r.outcome == solver::SearchOutcome::NoSolution) r = solver::Search(m, false, limits, cancel.get());
        return r;
    });
    job_ = std::move(job);
}

void LevelHint::OnUpdate() {
    // A wait of zero seconds only asks for the status and never blocks the frame. With no job,
    // timeout stands in for "nothing to collect". A deferred search never becomes ready by itself,
    // so that status is accepted too, and get then runs it on this thread.
    const auto status = job_ ? job_->result.wait_for(std::chrono::seconds(0)) : std::future_status::timeout;
    if (status == std::future_status::ready || status == std::future_status::deferred) {
        const solver::SearchResult r = job_->result.get();
        const solver::LevelModel model = std::move(job_->model);
        job_.reset();
        if (r.outcome == solver::SearchOutcome::Solved) Show(model, r);
        else Refuse("no hint: " + (r.why.empty() ? std::string("no way to the exit from here") : r.why));
    }
    if (isShown()) {
        Carry* carry = Engine::Get().FindObjectOfType<Carry>();
        GameObject* carried = carry ? carry->carriedBlock.get() : nullptr;
        // A lift or drop made since the hint has answered it (or gone another way): the hint goes.
        if (float(Time::time()) >= shownUntil_ || carried != carriedWhenShown_.get()) Hide();
    }
    // Comes after the collecting step, so a search asked for here is first looked at in the next
    // update.
    if (!PauseMenu::GetIsActive() && InputSystem::Exists() && InputSystem::Get().GetButtonDown(kPlayerZero, "Hint"))
        RequestHint();
}

// Needs a solved result whose plan has at least one move, since it takes the front one unchecked.
void LevelHint::Show(const solver::LevelModel& model, const solver::SearchResult& r) {
    const solver::PlanMove& next = r.plan->moves.front();
    route_.clear();
    for (uint16_t c : next.route) route_.push_back(model.Key(c));
    target_ = model.Key(next.target);
    move_ = next.type == solver::PlanMove::Type::Lift ? "lift" : next.type == solver::PlanMove::Type::Drop ? "drop" : "exit";
    // With showTime 6, a hint shown at time 12 goes in the first update at time 18 or later.
    shownUntil_ = float(Time::time()) + showTime;
    if (Carry* carry = Engine::Get().FindObjectOfType<Carry>()) carriedWhenShown_ = carry->carriedBlock;
    else carriedWhenShown_ = nullptr;
    // The route dots, from the robot outwards, as a click-to-move route shows them.
    if (ObjectPool* pool = ObjectPool::instance.get())
        for (size_t k = 1; k < route_.size(); ++k)
            if (GameObject* dot = pool->Spawn(ObjectPool::ObjectType::PathIndicator,
                                              {float(route_[k].x), float(route_[k].y), -5}, false)) {
                if (auto* ind = dot->GetComponent<PathfindingIndicator>()) ind->Appear(0.02f * float(k));
                dots_.push_back(dot);
            }
    if (GameObject* m = marker.get()) {
        m->SetActive(true);
        // Only x and y come from the target; the marker keeps its own depth.
        m->SetPosition({float(target_->x), float(target_->y), m->position().z});
    }
    if (SoundManager* s = SoundManager::instance.get()) s->Talk();
    Log::Info(std::string("Hint: ") + move_ + " at (" + std::to_string(target_->x) + ", " +
              std::to_string(target_->y) + "), " + std::to_string(r.plan->lifts) + (r.plan->lifts == 1 ? " lift" : " lifts") + " from here");
}

// Also called when nothing is shown, where it just sets the same empty state again. Dots are held
// by reference, so one that has gone in the meantime is skipped.
void LevelHint::Hide() {
    for (auto& d : dots_)
        if (GameObject* dot = d.get())
            if (auto* ind = dot->GetComponent<PathfindingIndicator>()) ind->Disappear(0);
    dots_.clear();
    if (GameObject* m = marker.get()) m->SetActive(false);
    shownUntil_ = -1;
    route_.clear();
    target_.reset();
    move_ = "";
}

void LevelHint::Refuse(const std::string& why) {
    Log::Info(why);
    if (SoundManager* s = SoundManager::instance.get(); s && s->data) s->Play(s->data->failed, -1, -1, 0);
}

}  // namespace pel
