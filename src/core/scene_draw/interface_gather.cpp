// The interface part of the frame: the canvases' images and labels and the immediate labels, in the
// order the interface walks them (bottom first), as screen-pixel records.
#include "core/scene_draw/scene_gather.h"
#include "core/ui/ui_image.h"
#include "core/ui/immediate_ui.h"
#include "core/ui/ui_draw.h"
#include "core/ui/ui_label.h"

namespace pel {

namespace {

// Center leaves the switch by `break`, so it shares the final return with a value outside the
// enum: both end up centred.
SceneTextAlign ToSceneAlign(TextAlign a) {
    switch (a) {
        case TextAlign::Left: return SceneTextAlign::Left;
        case TextAlign::Right: return SceneTextAlign::Right;
        case TextAlign::Center: break;
    }
    return SceneTextAlign::Center;
}

SceneUiVerticalAlign ToSceneAlign(TextVerticalAlign a) {
    switch (a) {
        case TextVerticalAlign::Top: return SceneUiVerticalAlign::Top;
        case TextVerticalAlign::Bottom: return SceneUiVerticalAlign::Bottom;
        case TextVerticalAlign::Middle: break;
    }
    return SceneUiVerticalAlign::Middle;
}

}  // namespace

bool IsDrawnByInterface(const TextLabel& label) { return IsInterfaceLabel(label); }

// Appends to `out.interface` without clearing it. The static vector is kept per thread, so its
// storage can be reused from one call to the next. The records borrow pointers to names and texts,
// so they must be used before their owners change or go away.
void GatherInterface(SceneDrawList& out) {
    static thread_local std::vector<UiDrawItem> items;
    CollectUiDrawItems(items);
    for (const UiDrawItem& d : items) {
        SceneUiItem u;
        u.source = d.source;
        u.rect = d.rect;
        u.color = d.color;
        if (d.kind == UiDrawKind::Image) {
            u.kind = SceneUiKind::Image;
            // Null stands for no named sprite, and SubmitImage then draws the plain white one
            // tinted by the colour.
            u.sprite = d.sprite && !d.sprite->empty() ? &d.sprite->name : nullptr;
            u.sliced = d.imageType == ImageType::Sliced;
            u.filled = d.imageType == ImageType::Filled;
            if (u.filled && d.fill.empty()) continue;  // nothing of it shows
            u.fillPoints = d.fill.points;
            u.fillCount = d.fill.count;
        } else {
            // SubmitInterface dereferences `text` unchecked, so a null one has to be dropped here.
            if (!d.text || d.text->empty()) continue;
            u.kind = SceneUiKind::Text;
            u.text = d.text;
            u.align = ToSceneAlign(d.align);
            u.verticalAlign = ToSceneAlign(d.verticalAlign);
            u.fontScale = d.fontScale;
            u.wrapWidth = d.wrapWidth;
        }
        out.interface.push_back(u);
    }
}

// The hooks are static and shared by the whole program. Metrics with empty functions reset both to
// null, so no callable from an earlier call stays behind. Each lambda owns a copy of its function
// because `m` may be gone when it runs.
void InstallInterfaceMetrics(const ContentMetrics& m) {
    if (m.spritePixelSize) {
        auto size = m.spritePixelSize;
        UiImage::spriteSize = [size](const SpriteRef& s) { return size(s.name); };
    } else {
        UiImage::spriteSize = nullptr;
    }
    if (m.measureText) {
        auto measure = m.measureText;
        ImmediateUi::measure = [measure](const std::string& text, float fontScale) { return measure(text, fontScale, 0); };
    } else {
        ImmediateUi::measure = nullptr;
    }
}

}  // namespace pel
