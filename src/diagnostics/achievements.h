#pragma once
// The player's achievements: which feats are done, kept in "achievements.json" in the per-user data
// folder, and the list the game shows (titles and descriptions from assets/data/achievements.asset).
//
// The triggers (Achievement and its subclasses) call Complete(id) when they see their feat; the first
// completion of an id is written to the file at once and queued for the on-screen notice. A pause-menu
// page lists All(): every achievement of the catalogue in its order, done or not.
//
// File:
//   { "format": 1,
//     "completed": [ { "id": "STACKER", "time": "2027-01-03 14:02:11" }, ... ],
//     "counters": [ { "key": "walkSteps", "value": 412 } ] }
// A file that cannot be read or parsed is reported once, copied aside to "achievements.json.corrupt" and
// replaced at the next completion; a file name taken by a folder is reported and left alone (completions
// then last for the run only). Nothing here ever stops the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/registry.h"

namespace pel {

// One entry of the catalogue asset.
struct AchievementEntry {
    std::string id;
    std::string title;
    std::string description;
};
PEL_RECORD_CODEC(AchievementEntry)

// assets/data/achievements.asset: "asset AchievementCatalog" with the list of entries, in the order shown.
class AchievementCatalog : public DataAsset {
public:
    std::vector<AchievementEntry> entries;
};

struct AchievementStatus {
    std::string id;
    std::string title;        // the id itself when the catalogue does not know it
    std::string description;
    bool done = false;
    std::string completedAt;  // local date and time of the completion, empty when not done
};

class Achievements {
public:
    static constexpr const char* fileName = "achievements.json";
    static constexpr const char* catalogPath = "data/achievements";

    static std::string GetPath();

    // Every achievement of the catalogue in its order with its state, then any completed id the
    // catalogue does not list (an older or newer game's).
    static std::vector<AchievementStatus> All();
    // Only the done ones, in the same order.
    static std::vector<AchievementStatus> Completed();
    static bool IsCompleted(const std::string& id);
    // Marks the id done and writes the file; true only the first time. An empty id is ignored.
    static bool Complete(const std::string& id);

    // Named whole numbers kept with the completions (the steps walked so far).
    static int32_t GetCounter(const std::string& key);
    static void SetCounter(const std::string& key, int32_t value);

    // The next completion not yet shown, oldest first, taken off the queue.
    static std::optional<AchievementStatus> TakeNextNotice();

    // Reads the file again at the next call (another data folder, or a test).
    static void Forget();
};

}  // namespace pel
