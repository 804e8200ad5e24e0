#pragma once
// Paints the preview of every level on the world map, from the real levels: each level is loaded with
// the level-common scene as in play, run for a couple of frames so that everything has registered in
// the grid map, and painted by RenderMapToTexture with the palette of "worldmap/thumbnail-painter".
//
//   pellimor --paint-thumbnails [--assets DIR]
//
// writes <content folder>/LevelThumbnails/<id>.png for every level node.
#include <string>
#include <vector>

#include "worldmap/thumbnail_image.h"

namespace pel {

struct WorldMapLevel {
    std::string id;
    std::string scene;
    std::string name;
};

// The level nodes of the world map (build index 1), in map order. False with a message when the map
// cannot be read.
bool ReadWorldMapLevels(std::vector<WorldMapLevel>& out, std::string& error);

// The preview of one level, painted in memory. Empty (with `error` set) when the level cannot be loaded.
ThumbnailImage PaintLevelThumbnail(const WorldMapLevel& level, std::string& error);

// Paints and writes every level's preview into RenderMapToTexture::outputFolder (the content folder's
// LevelThumbnails by default). The paths written go to `written`; false when any level failed.
bool PaintLevelThumbnails(std::vector<std::string>& written, std::string& error);

// The command-line tool: paints everything from the content in `assetsRoot`, prints what it wrote and
// returns the process exit code.
int RunThumbnailPainter(const std::string& assetsRoot);

}  // namespace pel
