#pragma once
// The hint in a level. On the "Hint" action (or the pause menu's Hint button) the solver looks for a
// shortest solution from the level as it stands now, on a worker thread so that no frame waits for it,
// and shows the next move of that solution without making it: the route dots to the cell where the robot
// should stand, and the marker on the block to lift, the cell to drop into or the exit to walk into.
// Every hint asked for is counted on the level manager, which writes the count into the save with the
// level's result.
//
// The hint goes to the Atom and then the exit while the Atom waits to be taken (to the exit alone when
// the Atom cannot be reached), and to the exit once it is taken. A level with mechanisms the solver does
// not model gets the refusal sound and a message in the log instead of a hint.
#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "core/math.h"
#include "core/object.h"
#include "solver/level_model.h"
#include "solver/search.h"

namespace pel {

class LevelHint : public Component {
public:
    static Ref<LevelHint> instance;

    // ---- set on the scene object ----
    Ref<GameObject> marker;  // shown on the cell the next move acts on; hidden while no hint shows
    float showTime = 6;      // seconds a hint stays on screen
    int maxStates = 2'000'000;
    float maxSeconds = 5;    // the search's bounds; past them the hint gives up with the refusal sound

    // Starts a search from the present state; a search still running is dropped first.
    void RequestHint();

    bool isSearching() const { return job_ != nullptr; }
    bool isShown() const { return shownUntil_ >= 0; }
    // The hint on show: the cells of its route (the robot's cell first) and the cell its marker marks.
    const std::vector<Vec2i>& shownRoute() const { return route_; }
    std::optional<Vec2i> shownTarget() const { return target_; }
    const char* shownMove() const { return move_; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct Job {
        solver::LevelModel model;
        std::shared_ptr<std::atomic<bool>> cancel;
        std::future<solver::SearchResult> result;
    };
    void Show(const solver::LevelModel& model, const solver::SearchResult& r);
    void Hide();
    void Refuse(const std::string& why);
    void DropJob();

    std::unique_ptr<Job> job_;
    float shownUntil_ = -1;
    std::vector<Vec2i> route_;
    std::optional<Vec2i> target_;
    const char* move_ = "";
    std::vector<Ref<GameObject>> dots_;
    Ref<GameObject> carriedWhenShown_;
};

}  // namespace pel
