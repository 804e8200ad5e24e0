#pragma once
// The authoring tool that paints a level's preview: every cell of the grid map of the level now loaded
// becomes one pixel of a PNG named after the level's id, "LevelThumbnails/<id>.png" in the content
// folder. No game code calls it; the thumbnail painter (thumbnail_painter.h) runs it for every level.
//
// Palette by index into `colors`: 0 background, 1 Solid, 2 Panel, 3 Blocked and the exit, 4 the robot
// and movable blocks, 5 "Activator" and "Duplicator" objects, 6 the Atom. `order` lists the obstacle
// kinds in painting order; later kinds paint over earlier ones.
#include <string>
#include <vector>

#include "core/object.h"
#include "grid/map_element.h"
#include "worldmap/thumbnail_image.h"

namespace pel {

class LevelManager;

class RenderMapToTexture : public Component {
public:
    Ref<LevelManager> levelManager;  // supplies the level id
    Vec2i size;                      // picture size in pixels
    Vec2i offset;                    // pixel of grid cell (0, 0)
    std::vector<Color> colors;
    std::vector<ObstacleType> order;

    // Where pictures go; empty means "LevelThumbnails" in the content folder.
    static inline std::string outputFolder;

    // Paints and writes the picture; false (with the reason logged) when it cannot be written.
    bool Render();
    // The picture alone, without writing it.
    ThumbnailImage Paint() const;
    // The pixel of a world grid position; each division truncates toward zero.
    Vec2i PixelOf(Vec2i gridPos) const { return {offset.x + gridPos.x / 2, offset.y + gridPos.y / 2}; }
    // Sets size and offset to take in every cell the picture would paint.
    void FitToMap();

private:
    ThumbnailPixel Palette(size_t index) const;
    size_t RoleColor(const MapElement& e) const;
};

}  // namespace pel
