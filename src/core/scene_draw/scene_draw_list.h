#pragma once
// One frame of the loaded scenes as plain records: what GatherScene reads off the scene components, and
// what SceneDraw turns into renderer submissions. The component headers and the renderer headers both
// define a `SpriteDrawMode` and a `TextAlign`, so no file can include both; this list is the one place
// the two sides meet, and it includes neither.
//
// Pointers point into live components and stay valid until the next engine frame.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/math.h"
#include "core/render/affine2.h"
#include "core/scene2d/sprite_ref.h"

namespace pel {

class Camera;
class GameObject;
class MeshRenderer;
class ParticleEmitter;
class PixelPerfectCamera;
class TileLayer;
class TileLayerRenderer;

// World draw order: sortingOrder first, then z (smaller z is nearer the viewer, drawn later).
struct SceneOrder {
    int sortingOrder = 0;
    float z = 0;
};

// Position, rotation about z and lossy scale of an object, as the renderer places things.
Affine2 WorldPlacement(const GameObject& o);

struct SceneCamera {
    const Camera* camera = nullptr;
    const PixelPerfectCamera* pixelPerfect = nullptr;  // enabled, on the same object
    bool isMain = false;                               // tagged "MainCamera"
};

struct SceneSprite {
    const void* source = nullptr;  // the renderer: keys its own material
    const GameObject* object = nullptr;
    const SpriteRef* sprite = nullptr;  // "sheet/frame", or a picture with its cut
    Affine2 transform;
    Color color{1, 1, 1, 1};
    bool flipX = false, flipY = false;
    bool sliced = false;
    bool tiled = false;
    Vec2 size{1, 1};  // sliced or tiled: the whole drawn rectangle, world units
    const std::string* material = nullptr;
    const std::map<std::string, float>* floats = nullptr;
    const std::map<std::string, Color>* colors = nullptr;
    SceneOrder order;
};

enum class SceneTextAlign { Left, Center, Right };

struct SceneText {
    const void* source = nullptr;  // the label: keys its cached layout
    const std::string* text = nullptr;
    Affine2 transform;
    Color color{1, 1, 1, 1};
    SceneTextAlign align = SceneTextAlign::Center;
    float unitsPerPixel = 0.125f;  // world units per font pixel
    float maxWidth = 0;            // wrap width in world units; 0 never wraps
    SceneOrder order;
};

struct SceneTiles {
    const TileLayer* layer = nullptr;
    const TileLayerRenderer* look = nullptr;  // may be null: the default sheet, untinted
    Affine2 transform;
    SceneOrder order;
};

struct SceneParticles {
    const ParticleEmitter* emitter = nullptr;
    const GameObject* object = nullptr;
    SceneOrder order;  // z per particle comes from the particle itself
};

struct SceneMesh {
    MeshRenderer* renderer = nullptr;
    Affine2 transform;
    SceneOrder order;
};

// The interface, in screen pixels (origin bottom-left), drawn in list order after every camera.
enum class SceneUiKind { Image, Text };
enum class SceneUiVerticalAlign { Top, Middle, Bottom };

struct SceneUiItem {
    SceneUiKind kind = SceneUiKind::Image;
    const void* source = nullptr;  // the image or label; null for immediate labels
    Rect rect;
    Color color{1, 1, 1, 1};
    // Images: no sprite draws a plain rectangle of `color`.
    const std::string* sprite = nullptr;
    bool sliced = false;
    bool filled = false;                 // only the fill polygon (unit-square points) shows
    std::array<Vec2, 8> fillPoints{};
    int fillCount = 0;
    // Text.
    const std::string* text = nullptr;
    SceneTextAlign align = SceneTextAlign::Center;
    SceneUiVerticalAlign verticalAlign = SceneUiVerticalAlign::Middle;
    float fontScale = 1;  // screen pixels per font pixel
    float wrapWidth = 0;  // screen pixels; 0 never wraps
};

// One world item in scene order: which list, and where in it. Items with the same sorting order and z
// draw in this order (later over earlier), whatever their kind.
enum class SceneItemKind : uint8_t { Sprite, Text, Tiles, Particles, Mesh };
struct SceneItemRef {
    SceneItemKind kind;
    uint32_t index;
};

struct SceneDrawList {
    std::vector<SceneItemRef> world;  // every sprite, text, tile layer, emitter and mesh, in scene order
    std::vector<SceneCamera> cameras;
    std::vector<SceneSprite> sprites;
    std::vector<SceneText> texts;
    std::vector<SceneTiles> tiles;
    std::vector<SceneParticles> particles;
    std::vector<SceneMesh> meshes;
    std::vector<SceneUiItem> interface;

    template <class T>
    void Add(SceneItemKind kind, std::vector<T>& list, const T& item) {
        world.push_back({kind, uint32_t(list.size())});
        list.push_back(item);
    }

    void Clear() {
        world.clear();
        cameras.clear();
        sprites.clear();
        texts.clear();
        tiles.clear();
        particles.clear();
        meshes.clear();
        interface.clear();
    }
};

}  // namespace pel
