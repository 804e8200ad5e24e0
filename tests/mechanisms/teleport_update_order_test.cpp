// Whatever order the components of a level update in, a teleporter trip and a duplication end the same
// way: every mechanism reads the others' state as it stands and tolerates a frame of lag.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "blocks/duplicator_behaviour.h"
#include "core/dump.h"
#include "grid/map_dump.h"
#include "mechanisms/teleport_world.h"

namespace pel::test {
namespace {

// Values that record when something happened, or draw from the shared random numbers in update order
// (decoration only), rather than what the level came to.
bool IsClockOrDecoration(const std::string& field) {
    static const char* const kSkip[] = {"nextFrameTime", "frame",     "enableTime",  "startTime",
                                        "liftTime",      "seed",      "levelStartTime", "previousSoundTime",
                                        "lastClimbTime", "lastTurnTime", "verticalLookStartTime"};
    return std::find(std::begin(kSkip), std::end(kSkip), field) != std::end(kSkip);
}

Json Rounded(const Json& j) {
    if (j.is_number_float()) return std::round(j.get<double>() * 1000) / 1000;
    if (j.is_array()) {
        Json a = Json::array();
        for (auto& x : j) a.push_back(Rounded(x));
        return a;
    }
    if (j.is_object()) {
        Json o = Json::object();
        for (auto& [k, v] : j.items())
            if (!IsClockOrDecoration(k)) o[k] = Rounded(v);
        return o;
    }
    return j;
}

// The dump without clocks and log, objects and map cells in a fixed order.
std::vector<std::string> Outcome() {
    std::vector<std::string> lines;
    Json state = DumpEngineState();
    for (auto& o : state["objects"]) lines.push_back(Rounded(o).dump());
    Json map = DumpMap();
    if (map.is_array())
        for (auto& cell : map) {
            std::vector<std::string> elements;
            for (auto& e : cell["elements"]) elements.push_back(e.dump());
            std::sort(elements.begin(), elements.end());
            std::string line = cell["cell"].dump();
            for (auto& e : elements) line += " " + e;
            lines.push_back(line);
        }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> Play(bool reversed, int& trips, int& clones) {
    MechWorldOptions o;
    o.reverseUpdateOrder = reversed;
    o.extra = MechWorld::PlainBlock("Proto", {-6, 6}, "Up");
    MechWorld w(
        {
            "#.D.o.o.....#",
            "#...........#",
            "#R..a...b...#",
            "#############",
        },
        o);
    trips = 0;
    bool wasFlying = false;
    w.Hold(1);
    for (int i = 0; i < 60 * 5; ++i) {
        w.Frame();
        if (w.teleport->isTeleporting && !wasFlying) ++trips;
        wasFlying = w.teleport->isTeleporting;
    }
    w.Hold(0);
    w.Run(1);
    clones = int(w.Get<DuplicatorBehaviour>("Duplicator")->clones.size());
    return Outcome();
}

TEST(UpdateOrder, ATeleporterTripAndADuplicationEndTheSameWhicheverWayComponentsUpdate) {
    int tripsForward = 0, tripsReversed = 0, clonesForward = 0, clonesReversed = 0;
    const std::vector<std::string> forward = Play(false, tripsForward, clonesForward);
    const std::vector<std::string> reversed = Play(true, tripsReversed, clonesReversed);
    EXPECT_EQ(tripsForward, 1);
    EXPECT_EQ(tripsReversed, 1);
    EXPECT_EQ(clonesForward, 2);
    EXPECT_EQ(clonesReversed, 2);
    ASSERT_EQ(forward.size(), reversed.size());
    for (size_t i = 0; i < forward.size(); ++i) EXPECT_EQ(forward[i], reversed[i]);
}

}  // namespace
}  // namespace pel::test
