/*
 * Builds a hidden, retiled copy of the object tagged GridPanels and toggles it to make the panels
 * blink. OnUpdate searches until SetUp succeeds, and isInitComplete then ends the search.
 * StartFlash fills currentCount and the Flash sequence counts it down, so the count also tells
 * whether a flash is running.
 */
#include "environment/panel_flash.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/scene_builder.h"
#include "core/tile_layer.h"
#include "grid/grid_map_element_handler.h"

namespace pel {

Ref<PanelFlash> PanelFlash::instance;

PEL_REGISTER_COMPONENT(PanelFlash) {
    type.Field("flashDelay", &PanelFlash::flashDelay);
    type.Field("flashCount", &PanelFlash::flashCount);
    type.Field("originalTiles", &PanelFlash::originalTiles);
    type.Field("flashTiles", &PanelFlash::flashTiles);
    type.State("isInitComplete", [](const PanelFlash& p) { return p.isInitComplete; });
    type.State("currentCount", [](const PanelFlash& p) { return p.currentCount; });
}

void PanelFlash::OnCreate() {
    if (!instance) instance = this;
    if (originalTiles.size() != flashTiles.size())
        Log::Warning("PanelFlash on '" + gameObject()->name() + "': " + std::to_string(originalTiles.size()) +
                     " originalTiles but " + std::to_string(flashTiles.size()) +
                     " flashTiles; only the pairs that both lists have are swapped");
}

void PanelFlash::OnUpdate() {
    if (isInitComplete) return;
    if (GameObject* panels = Engine::Get().FindWithTag("GridPanels")) SetUp(panels);
}

void PanelFlash::SetUp(GameObject* panels) {
    originalPanel = panels;
    GameObject* copy = Instantiate(panels, panels->position(), gameObject());
    if (!copy) return;  // the clone failed and said why; try again next frame
    copy->SetName(panels->name() + " (flash)");
    copy->SetTag("");  // while it blinks, a search for the level's panels must still find the real layer
    // The copy only shows: the real layer has registered the panels already.
    for (auto* h : copy->GetComponentsInChildren<GridMapElementHandler>(true)) h->dontAdd = true;
    Vec3 local = copy->transform().localPosition();
    copy->transform().SetLocalPosition({local.x, local.y, copyDepth});

    auto* layer = copy->GetComponent<TileLayer>();
    if (auto* source = panels->GetComponent<TileLayer>(); layer && source) {
        // The layer as it is now (a pattern generator may have painted it), not as it was authored.
        layer->CopyTilesFrom(*source);
        // The shorter length keeps i valid in both lists: with 3 originals and 2 flash tiles, the
        // third original stays as it is.
        size_t pairs = std::min(originalTiles.size(), flashTiles.size());
        // Swaps are collected first and applied after the walk, so SetTile never changes the layer
        // while ForEachTile is going through it. The first matching pair wins.
        std::vector<std::pair<Vec2i, size_t>> swaps;
        layer->ForEachTile([&](Vec2i t, int id) {
            const std::string& name = layer->TileName(id);
            for (size_t i = 0; i < pairs; ++i)
                if (name == originalTiles[i]) {
                    swaps.emplace_back(t, i);
                    break;
                }
        });
        for (auto& [t, i] : swaps) layer->SetTile(t, flashTiles[i]);
    } else {
        Log::Warning("PanelFlash: the object tagged GridPanels ('" + panels->name() + "') has no TileLayer");
    }
    map = layer;
    copy->SetActive(false);
    flashPanel = copy;
    // Reached even when a TileLayer was missing: the copy then blinks with its tiles as cloned,
    // and the warning is not repeated every frame.
    isInitComplete = true;
}

void PanelFlash::StartFlash() {
    if (!flashPanel) return;
    // The old sequence stops before the count is refilled, so two of them never count it down
    // together.
    StopSequence(flash_);
    currentCount = flashCount;
    flash_ = StartSequence(Flash());
}

Sequence PanelFlash::Flash() {
    // Each blink takes two waits: with flashCount 3 and flashDelay 0.1 the copy shows at about 0,
    // 0.2 and 0.4 seconds, and the count reaches 0 at about 0.6. A flashCount of zero or less
    // shows nothing.
    while (currentCount > 0) {
        if (flashPanel) flashPanel->SetActive(true);
        co_await WaitSeconds(flashDelay);
        if (flashPanel) flashPanel->SetActive(false);
        co_await WaitSeconds(flashDelay);
        --currentCount;
    }
}

}  // namespace pel
