#pragma once
// The world map's large preview of the selected level: the level's whole thumbnail while an accessible
// level is selected, the default picture otherwise.
//
// The renderer's sprite names the thumbnail resource ("LevelThumbnails/<id>"); `view` says which part
// of it to draw, with its pivot at the lower-left corner and `pixelsPerUnit` pixels per world unit.
#include "core/object.h"
#include "core/scene2d/sprite_ref.h"
#include "worldmap/thumbnail_image.h"

namespace pel {

class LevelNode;
class SpriteRenderer;
class WorldMapSelector;

class LevelThumbnailSetter : public Component {
public:
    Ref<WorldMapSelector> selector;  // set on the scene object
    int pixelsPerUnit = 8;           // set on the scene object
    SpriteRef defaultSprite;         // set on the scene object
    Ref<SpriteRenderer> rend;
    Ref<LevelNode> level;
    ThumbnailView view;  // empty while the default picture shows

    void OnCreate() override;
    void OnUpdate() override;

private:
    bool started_ = false;
};

}  // namespace pel
