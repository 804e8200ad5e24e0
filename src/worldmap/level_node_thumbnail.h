#pragma once
// The small preview on a level node: the leftmost 16 columns of the level's thumbnail at 8 pixels per
// unit, pivot at the lower-left corner. A level without a thumbnail shows nothing here.
#include <memory>

#include "core/object.h"
#include "worldmap/thumbnail_image.h"

namespace pel {

class LevelNode;
class SpriteRenderer;

class LevelNodeThumbnail : public Component {
public:
    static constexpr int kColumns = 16;
    static constexpr int kPixelsPerUnit = 8;

    Ref<SpriteRenderer> rend;
    Ref<LevelNode> level;
    ThumbnailView view;

    void OnCreate() override;
    void OnUpdate() override;

private:
    std::shared_ptr<const ThumbnailImage> shown_;  // the picture the view was last made from
};

}  // namespace pel
