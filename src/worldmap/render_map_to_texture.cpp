/*
 * Paints the loaded level's grid map into a small picture and writes it as a PNG. Paint draws map
 * elements first and tagged activators over them, turning grid positions into pixels with PixelOf.
 * FitToMap sets the size and offset that Paint uses, so it has to run first when the picture
 * should fit the map; Render itself does not call it.
 */
#include "worldmap/render_map_to_texture.h"

#include <algorithm>
#include <climits>

#include "core/assets.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/storage.h"
#include "grid/map.h"
#include "grid/utils.h"
#include "levels/level_manager.h"

namespace pel {

PEL_REGISTER_COMPONENT(RenderMapToTexture) {
    type.Field("levelManager", &RenderMapToTexture::levelManager);
    type.Field("size", &RenderMapToTexture::size);
    type.Field("offset", &RenderMapToTexture::offset);
    type.Field("colors", &RenderMapToTexture::colors);
    type.Field("order", &RenderMapToTexture::order);
}

namespace {
constexpr size_t kBackground = 0, kExit = 3, kMovable = 4, kActivator = 5, kAtom = 6;

// The Atom's behaviour is found by its registered name, so the painter does not depend on the blocks.
bool HasCollectibleBehaviour(const GameObject* o) {
    for (auto& c : o->components())
        if (!c->IsDestroyed() && c->typeInfo() && c->typeInfo()->name == "CollectibleBehaviour") return true;
    return false;
}

// Calls f with the snapped cell of each object tagged "Activator" or "Duplicator". Paint and
// FitToMap share it, so both see the same cells.
template <class F>
void ForEachActivator(F&& f) {
    for (const char* tag : {"Activator", "Duplicator"})
        for (GameObject* o : Engine::Get().FindAllWithTag(tag)) f(Utils::SnapToGridInt(o->position(), 2));
}
}  // namespace

// An index past the end of the palette takes the background colour, or transparent black when the
// palette is empty.
ThumbnailPixel RenderMapToTexture::Palette(size_t index) const {
    if (index < colors.size()) return ThumbnailPixel::FromColor(colors[index]);
    return ThumbnailPixel::FromColor(colors.empty() ? Color{0, 0, 0, 0} : colors[0]);
}

size_t RenderMapToTexture::RoleColor(const MapElement& e) const {
    GameObject* src = e.source.get();
    // The order of the tests matters: the exit tag beats everything else, and the Atom is tested
    // before the plain movable case, which would otherwise claim it. What remains uses its
    // obstacle type's number as the palette index.
    if (src && src->CompareTag("Exit")) return kExit;
    if (e.isMovable && src && HasCollectibleBehaviour(src)) return kAtom;
    if (e.isMovable) return kMovable;
    return size_t(e.obstacleType);
}

ThumbnailImage RenderMapToTexture::Paint() const {
    ThumbnailImage img(size.x, size.y, Palette(kBackground));
    if (Map::instance) {
        const Map& map = *Map::instance;
        const auto all = map.GetAllMapElements();
        // One pass over the elements per kind, so on a shared pixel the kind later in the order
        // wins; a kind missing from the order is not painted.
        for (ObstacleType type : order)
            for (const auto& e : all) {
                if (!e || e->obstacleType != type) continue;
                const Vec2i px = PixelOf(map.GetMapElementPos(e));
                img.Set(px.x, px.y, Palette(RoleColor(*e)));
            }
    }
    ForEachActivator([&](Vec2i cell) {
        const Vec2i px = PixelOf(cell);
        img.Set(px.x, px.y, Palette(kActivator));
    });
    return img;
}

void RenderMapToTexture::FitToMap() {
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    auto take = [&](Vec2i c) {
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
        maxX = std::max(maxX, c.x);
        maxY = std::max(maxY, c.y);
    };
    if (Map::instance)
        for (const auto& e : Map::instance->GetAllMapElements())
            if (e && std::find(order.begin(), order.end(), e->obstacleType) != order.end())
                take(Map::instance->GetMapElementPos(e));
    ForEachActivator(take);
    // The limits start inverted, so this holds only when no cell was taken.
    if (minX > maxX) {
        size = {0, 0};
        offset = {0, 0};
        return;
    }
    // Cells with x from -6 to 4 give offset 3 and width 10 / 2 + 1 = 6: cell -6 falls on pixel 0
    // and cell 4 on pixel 5.
    offset = {-(minX / 2), -(minY / 2)};
    size = {(maxX - minX) / 2 + 1, (maxY - minY) / 2 + 1};
}

bool RenderMapToTexture::Render() {
    // A missing manager, a missing id and an empty id all end up as "temp", so such pictures share
    // one file name.
    std::string id = levelManager && levelManager->currentLevelId ? *levelManager->currentLevelId : std::string();
    if (id.empty()) {
        Log::Info("No level ID found. Replacing with \"temp\"");
        id = "temp";
    }
    const std::string folder = outputFolder.empty() ? Assets::Get().FullPath(LevelThumbnails::kFolder) : outputFolder;
    const std::string path = folder + "/" + id + ".png";
    Log::Info("Rendering map to " + path);
    const ThumbnailImage img = Paint();
    // Stops before the file is written, for example after FitToMap found no cells and set the size
    // to 0 x 0.
    if (img.empty()) {
        Log::Error("Rendering " + path + " stopped: the picture size " + std::to_string(size.x) + " x " +
                   std::to_string(size.y) + " is empty");
        return false;
    }
    std::string error;
    if (!Storage::WriteAllBytes(path, img.EncodePng(), &error)) {
        Log::Error("Rendering " + path + " failed: " + error);
        return false;
    }
    Log::Info("Rendering complete!");
    return true;
}

}  // namespace pel
