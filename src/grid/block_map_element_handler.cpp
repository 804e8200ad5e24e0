#include "grid/block_map_element_handler.h"

#include "blocks/movable_block.h"
#include "grid/map.h"
#include "grid/utils.h"

namespace pel {

PEL_REGISTER_COMPONENT(BlockMapElementHandler) {
    type.Field("type", &BlockMapElementHandler::type);
    type.Field("effect", &BlockMapElementHandler::effect);
    type.Field("skipAddOnStart", &BlockMapElementHandler::skipAddOnStart);
    type.State("element", [](const BlockMapElementHandler& h) {
        Map* map = Map::instance.get();
        if (!h.element() || !map || !map->Contains(h.element().get())) return Json(nullptr);
        Vec2i c = map->GetMapElementPos(h.element());
        return Json::array({c.x, c.y});
    });
}

void BlockMapElementHandler::OnStart() {
    if (!skipAddOnStart) Add();
}

void BlockMapElementHandler::Add() {
    Map* map = Map::instance.get();
    if (!map) return;
    // A second Add without a Remove between would leave the old element behind as a ghost block in the
    // cell the block came from; the block has one element, so the old one goes first.
    if (element_) map->RemoveMapElement(element_);
    element_ = map->AddMapElement(gameObject(), type, effect, false);
    if (element_ && GetComponent<MovableBlock>()) element_->isMovable = true;
}

void BlockMapElementHandler::Remove() {
    element_ = nullptr;
    if (Map* map = Map::instance.get()) map->RemoveMapElement(gameObject());
}

void BlockMapElementHandler::ChangeType(ObstacleType newType) {
    if (!element_) return;
    const bool solidBefore = element_->obstacleType == ObstacleType::Solid;
    element_->obstacleType = newType;
    if (solidBefore != (newType == ObstacleType::Solid))
        if (Map* map = Map::instance.get(); map && map->Contains(element_.get())) map->NoteSolidChange();
}

void BlockMapElementHandler::Move(Vec2i pos) {
    if (!element_) return;
    if (Map* map = Map::instance.get()) map->SetMapElementPos(element_, pos);
}

void BlockMapElementHandler::Move(Vec3 pos) { Move(Utils::SnapToGridInt(pos)); }

}  // namespace pel
