/*
 * Remembers the content root, data folder and headless flag on construction and puts them back on
 * destruction, clearing the undo and level-change flags both times.
 */
#include "support/game_globals.h"

#include "core/application.h"
#include "core/assets.h"
#include "core/log.h"
#include "core/storage.h"
#include "levels/level_manager.h"
#include "undo/rewind.h"

namespace pel::test {

ScopedGameGlobals::ScopedGameGlobals()
    : assetsRoot_(Assets::Get().root()), dataDir_(Storage::dataDirectory()), headless_(Application::isHeadless) {
    ResetPlayFlags();
    Log::SetConsoleEnabled(false);
}

ScopedGameGlobals::~ScopedGameGlobals() {
    ResetPlayFlags();
    Assets::Get().SetRoot(assetsRoot_);
    Storage::SetDataDirectory(dataDir_);
    Application::isHeadless = headless_;
    // Neither this nor console logging is saved on entry: both leave the scope as true, whatever
    // they were before.
    Application::framesAreDrawn = true;
    Log::SetConsoleEnabled(true);
}

void ScopedGameGlobals::ResetPlayFlags() {
    Rewind::isUndoing = false;
    Rewind::canRewind = false;
    Rewind::previousUndoFrame = 0;
    LevelManager::isLevelChanging = false;
}

}  // namespace pel::test
