/*
 * Keeps one process-wide journal, appends a labelled entry to it for a received Begin or End and
 * then throws if told to, and registers the component so scene text can set its two fields.
 */
#include "levels/level_event_recorder.h"

#include <stdexcept>

#include "core/registry.h"

namespace pel::test {

std::vector<std::string>& LevelEventRecorder::Journal() {
    static std::vector<std::string> j;
    return j;
}

void LevelEventRecorder::Begin() {
    // The entry goes in before the throw, so a throwing recorder still appears in the journal.
    Journal().push_back(label + ":Begin");
    if (throws) throw std::runtime_error(label + " cannot begin");
}

void LevelEventRecorder::End() {
    Journal().push_back(label + ":End");
    if (throws) throw std::runtime_error(label + " cannot end");
}

}  // namespace pel::test

namespace pel {
using test::LevelEventRecorder;
PEL_REGISTER_COMPONENT(LevelEventRecorder) {
    type.Field("label", &LevelEventRecorder::label);
    type.Field("throws", &LevelEventRecorder::throws);
}
}  // namespace pel
