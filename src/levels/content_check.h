#pragma once
// Checks of the game's level files and world map that go beyond what loading them checks: mistakes that
// load without a word and only show when someone plays. Each problem names the file and the line.
//
// A level file: every instance names a template that exists; the duplicator pad and every panel that a
// block presses stand in the placement area (a block can reach them nowhere else); every teleporter
// names a partner teleporter that names it back.
//
// The world map: every node's level scene exists, and every lock asks for no more Atoms than the levels
// that can be reached before it hold (playing the map from a fresh start, opening each lock as soon as
// the Atoms collected allow it).
#include <functional>
#include <string>
#include <vector>

#include "core/data_value.h"

namespace pel {

struct ContentProblem {
    std::string file;
    int line = 0;
    std::string message;
    std::string ToString() const { return file + ":" + std::to_string(line) + ": " + message; }
};

// Whether a content file exists, by its path under the content folder ("templates/blocks/basic.template").
using ContentFileExists = std::function<bool(const std::string& relativePath)>;

std::vector<ContentProblem> CheckLevelFile(const DataFile& level, const ContentFileExists& exists);
std::vector<ContentProblem> CheckWorldMapFile(const DataFile& map, const ContentFileExists& exists);

}  // namespace pel
