#pragma once
// A small play world for the mechanism tests: the level-common pieces the mechanisms talk to (grid map,
// beam collision manager, colour registry, sound manager, optionally the effect pool) and levels drawn as
// character grids, with the game's own block templates placed by letter.
//
//   w.LoadLevel({"#########",
//                "#>..b..R#",
//                "#########"},
//               {{'>', "templates/blocks/beam", "Beam", Dir::Right}, {'b', "test/basic", "Box"}, ...});
//
// '#' is a solid cell, ' ' an empty cell outside the placement area, every other character a placement
// cell (letters also place their piece there). The top-left character is the cell `origin`.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "blocks/activator_targets.h"
#include "blocks/block_behaviour.h"
#include "blocks/beam_collision_manager.h"
#include "core/math.h"
#include "grid/dir.h"
#include "grid/map.h"
#include "grid/object_pool.h"
#include "grid/utils.h"
#include "support/test_world.h"

namespace pel {

inline void PrintTo(const Vec2i& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

namespace test::beams {

struct Piece {
    char key;
    std::string templatePath;  // "templates/blocks/beam", "test/basic" (a plain pushable block), ...
    std::string name;
    Dir dir = Dir::Up;
    // More data lines for the instance, indented as component blocks of an instance ("  component X\n    f = v\n").
    std::string extra;
};

class BeamsWorld {
public:
    explicit BeamsWorld(bool withPool = false);
    ~BeamsWorld();

    TestWorld world;
    Map* map = nullptr;
    BeamCollisionManager* beams = nullptr;
    ActivatorTargets* targets = nullptr;
    SoundManager* sound = nullptr;
    ObjectPool* pool = nullptr;
    std::shared_ptr<AudioData> audio;

    // The names of the named sounds played, frame by frame, in order (filled by a frame hook).
    std::vector<std::string> sounds;
    int CountSound(const std::string& name) const;

    // Writes the level as a scene and loads it at once (creation calls run; first frames on the next step).
    Scene* LoadLevel(const std::vector<std::string>& rows, const std::vector<Piece>& pieces, Vec2i origin = {-10, 6},
                     const std::string& extraScene = "");
    // The scene text LoadLevel writes.
    static std::string LevelText(const std::vector<std::string>& rows, const std::vector<Piece>& pieces, Vec2i origin,
                                 const std::string& extraScene);
    // The cell of a piece's letter.
    Vec2i CellOf(char key) const;

    GameObject* Find(const std::string& name) const;
    template <class T>
    T* Get(const std::string& name) const {
        GameObject* o = Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    void Step(int frames = 1) { world.Step(frames, kDt); }
    template <class F>
    bool StepUntil(F&& cond, int maxFrames = 600) {
        return world.StepUntil(std::forward<F>(cond), maxFrames, kDt);
    }

    // A stand-in robot: an object tagged "Player" (with a Movement that does not run, so triggers see a
    // robot that can move) whose Player element the test puts in a cell and takes out again.
    GameObject* PlaceRobot(Vec2i cell);
    void MoveRobot(Vec2i cell);
    void RemoveRobot();

    static constexpr float kDt = 1.f / 60.f;

private:
    std::vector<std::string> rows_;
    Vec2i origin_;
    GameObject* robot_ = nullptr;
    MapElementRef robotElement_;
    int hook_ = -1;
};

// The cells holding a Beam effect put there by `source`, in map order.
std::vector<Vec2i> BeamCellsOf(const Map& map, const GameObject* source);
// The cells of a behaviour's effect elements, in the order it keeps them (for a beam: from the block out).
std::vector<Vec2i> EffectCells(const Map& map, const BlockBehaviour& b);
// A run of cells from `first` in steps of `step` (in world units), `count` long.
std::vector<Vec2i> CellRun(Vec2i first, Vec2i step, int count);

}  // namespace test::beams
}  // namespace pel
