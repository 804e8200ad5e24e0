#pragma once
// What a game session changes for the whole process (the content root, the per-user folder, the headless
// flag, console logging) saved on entry and put back on exit, with the flags of a level change and of an
// undo in progress cleared both ways, so that one run's leftovers never reach the next.
#include <string>

namespace pel::test {

class ScopedGameGlobals {
public:
    ScopedGameGlobals();
    ~ScopedGameGlobals();
    ScopedGameGlobals(const ScopedGameGlobals&) = delete;
    ScopedGameGlobals& operator=(const ScopedGameGlobals&) = delete;

    // The level-change and undo flags, as a fresh game has them.
    static void ResetPlayFlags();

private:
    std::string assetsRoot_, dataDir_;
    bool headless_ = false;
};

}  // namespace pel::test
