#pragma once
// A level-event target for tests: it writes "label:Begin" / "label:End" into one shared journal, and can
// be told to throw instead.
#include <string>
#include <vector>

#include "core/object.h"
#include "levels/level_event_target.h"

namespace pel::test {

class LevelEventRecorder : public Component, public ILevelEventTarget {
public:
    std::string label;
    bool throws = false;

    static std::vector<std::string>& Journal();

    void Begin() override;
    void End() override;
};

}  // namespace pel::test
