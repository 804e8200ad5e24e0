/*
 * Flattens the live scene objects into one frame's SceneDrawList, so that drawing needs no
 * component headers. GatherScene clears the list, walks the scenes by index and hands each active
 * object to GatherObject, which appends one record per visible component; the interface items are
 * appended last. Records mostly hold pointers into the components, so the list must be gathered
 * again each frame. Separately, InstallContentMetrics routes text measuring through a static hook
 * on TextLabel.
 */
#include "core/scene_draw/scene_gather.h"

#include "core/engine.h"
#include "core/scene2d/camera.h"
#include "core/scene2d/particle_emitter.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/scene2d/text_label.h"
#include "core/scene_draw/mesh_renderer.h"
#include "core/scene_draw/tile_layer_renderer.h"
#include "core/tile_layer.h"

namespace pel {

// The z position is dropped here, since it affects only the draw order; callers carry it in
// SceneOrder.
Affine2 WorldPlacement(const GameObject& o) {
    const Transform& t = o.transform();
    const Vec3 p = t.position();
    const Vec3 s = t.lossyScale();
    return Affine2::TRS({p.x, p.y}, t.rotationZ(), {s.x, s.y});
}

namespace {

SceneTextAlign ToSceneAlign(TextAlign a) {
    switch (a) {
        case TextAlign::Left: return SceneTextAlign::Left;
        case TextAlign::Right: return SceneTextAlign::Right;
        case TextAlign::Center: break;
    }
    return SceneTextAlign::Center;
}

// Components are visited in their stored order, which becomes the tie-break in `out.world`:
// sprite, label, sprite on one object gives Sprite 0, Text 0, Sprite 1 in a list that was empty.
void GatherObject(const GameObject& o, SceneDrawList& out) {
    const float z = o.position().z;
    bool placed = false;
    Affine2 xf;
    // Computed on first use and then shared by the object's other components, so an object with
    // nothing to place, such as a bare camera, skips the transform work.
    auto placement = [&]() -> const Affine2& {
        if (!placed) xf = WorldPlacement(o), placed = true;
        return xf;
    };
    for (const auto& c : o.components()) {
        Component* comp = c.get();
        if (comp->IsDestroyed() || !comp->enabled()) continue;
        if (auto* r = dynamic_cast<const SpriteRenderer*>(comp)) {
            if (r->sprite.empty()) continue;
            SceneSprite s;
            s.source = r;
            s.object = &o;
            s.sprite = &r->sprite;
            s.transform = placement();
            s.color = r->color;
            s.flipX = r->flipX;
            s.flipY = r->flipY;
            s.sliced = r->drawMode == SpriteDrawMode::Sliced;
            s.tiled = r->drawMode == SpriteDrawMode::Tiled;
            s.size = r->size;
            s.material = &r->material;
            s.floats = &r->floatProperties();
            s.colors = &r->colorProperties();
            s.order = {r->sortingOrder, z};
            out.Add(SceneItemKind::Sprite, out.sprites, s);
        } else if (auto* l = dynamic_cast<const TextLabel*>(comp)) {
            if (l->text.empty() || IsDrawnByInterface(*l)) continue;
            SceneText t;
            t.source = l;
            t.text = &l->text;
            t.transform = placement();
            t.color = l->color;
            t.align = ToSceneAlign(l->alignment);
            t.unitsPerPixel = l->drawPixelSize();
            t.maxWidth = l->maxWidth;
            t.order = {l->sortingOrder, z};
            out.Add(SceneItemKind::Text, out.texts, t);
        } else if (auto* layer = dynamic_cast<const TileLayer*>(comp)) {
            // Looked up per object, so several tile layers on one object share the same look.
            // Without a look the order falls back to {0, z}.
            const TileLayerRenderer* look = o.GetComponent<TileLayerRenderer>();
            if (look && !look->enabled()) continue;  // a switched-off look hides the layer
            out.Add(SceneItemKind::Tiles, out.tiles, SceneTiles{layer, look, placement(), {look ? look->sortingOrder : 0, z}});
        } else if (auto* e = dynamic_cast<const ParticleEmitter*>(comp)) {
            // Emitters have no sorting order of their own here: they sort at 0, and an emitter
            // without live particles adds no record.
            if (e->particleCount() > 0) out.Add(SceneItemKind::Particles, out.particles, SceneParticles{e, &o, {0, z}});
        } else if (auto* m = dynamic_cast<MeshRenderer*>(comp)) {
            out.Add(SceneItemKind::Mesh, out.meshes, SceneMesh{m, placement(), {m->sortingOrder, z}});
        } else if (auto* cam = dynamic_cast<const Camera*>(comp)) {
            SceneCamera sc;
            sc.camera = cam;
            if (auto* pp = o.GetComponent<PixelPerfectCamera>(); pp && pp->enabled()) sc.pixelPerfect = pp;
            sc.isMain = o.CompareTag("MainCamera");
            out.cameras.push_back(sc);
        }
    }
}

}  // namespace

void GatherScene(SceneDrawList& out) {
    // Cleared before the engine check, so without an engine the caller gets an empty list, not
    // last frame's dangling pointers.
    out.Clear();
    if (!Engine::Exists()) return;
    Engine& engine = Engine::Get();
    for (int i = 0; i < engine.sceneCount(); ++i) {
        const Scene* scene = engine.GetSceneAt(i);
        if (!scene) continue;
        for (const auto& o : scene->objects())
            if (!o->IsDestroyed() && o->activeInHierarchy()) GatherObject(*o, out);
    }
    GatherInterface(out);
}

void InstallContentMetrics(const ContentMetrics& m) {
    if (m.measureText) {
        // Copied into the lambda because the static hook outlives this call, while `m` is only a
        // reference.
        auto measure = m.measureText;
        TextLabel::measure = [measure](const TextLabel& l) { return measure(l.text, l.drawPixelSize(), l.maxWidth); };
    } else {
        TextLabel::measure = nullptr;
    }
    InstallInterfaceMetrics(m);
}

}  // namespace pel
