/*
 * Walks the shown canvases and uses that walk both to list what to draw and to find what lies
 * under a screen point. Visit lays out each object from its parent's node and passes it to a
 * callback before going on to the children. Since drawing and hit testing share this order, the
 * topmost hit is simply the last one found. No layout is kept between calls, so each raycast walks
 * the interface again.
 */
#include "core/ui/ui_draw.h"

#include <algorithm>

#include "core/application.h"
#include "core/input/input_system.h"
#include "core/ui/canvas.h"
#include "core/ui/immediate_ui.h"

namespace pel {

namespace {

void Visit(GameObject* o, const Canvas* root, const UiNode& node, const std::function<void(const UiElement&)>& visit) {
    UiElement e;
    e.object = o;
    e.rootCanvas = root;
    e.node = node;
    e.screenRect = node.screenRect();
    visit(e);
    // Copy: a visitor may not change the hierarchy, but a handler run later might; stay on the safe side.
    std::vector<GameObject*> children = o->children();
    for (GameObject* ch : children) {
        if (ch->IsDestroyed() || !ch->activeSelf()) continue;
        if (auto* c = ch->GetComponent<Canvas>(); c && !c->enabled()) continue;
        const Transform& t = ch->transform();
        // `root` is passed on unchanged below a nested canvas, so elements there take the sorting
        // order of the outermost canvas. The child's node builds on this one, which is why parents
        // must be laid out first.
        Visit(ch, root, LayoutChild(node, AnchorsOf(ch), t.localPosition().xy(), t.localScale().xy()), visit);
    }
}

bool IsDrawn(const Component* c) { return c->enabled() && !c->IsDestroyed(); }

// Other component types do not catch the pointer. That includes a plain TextLabel, even though
// CollectUiDrawItems draws it.
bool IsRaycastTarget(const Component* c) {
    if (const auto* img = dynamic_cast<const UiImage*>(c)) return img->raycastTarget;
    if (const auto* label = dynamic_cast<const UiLabel*>(c)) return label->raycastTarget;
    return false;
}

}  // namespace

void ForEachUiElement(const std::function<void(const UiElement&)>& visit) {
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder())
        Visit(c->gameObject(), c, LayoutCanvas(*c, Application::ViewRect()), visit);
}

void CollectUiDrawItems(std::vector<UiDrawItem>& out) {
    // Earlier contents are dropped, so a caller can pass the same vector every frame and reuse its
    // storage.
    out.clear();
    ForEachUiElement([&](const UiElement& e) {
        // Several graphics on one object are drawn in component order, the later over the earlier.
        for (auto& comp : e.object->components()) {
            if (!IsDrawn(comp.get())) continue;
            if (const auto* img = dynamic_cast<const UiImage*>(comp.get())) {
                UiDrawItem d;
                d.kind = UiDrawKind::Image;
                d.object = e.object;
                d.source = img;
                d.canvasSortingOrder = e.rootCanvas->sortingOrder;
                d.rect = img->DrawRect(e.screenRect, e.node.pivot);
                d.color = img->drawColor();
                d.sprite = &img->sprite;
                d.imageType = img->type;
                d.fill = img->fillShape();
                out.push_back(d);
            } else if (const auto* label = dynamic_cast<const TextLabel*>(comp.get())) {
                // Null for a plain TextLabel, which then gets middle alignment and neither width
                // fitting nor wrapping to its rect.
                const auto* ui = dynamic_cast<const UiLabel*>(label);
                UiDrawItem d;
                d.kind = UiDrawKind::Text;
                d.object = e.object;
                d.source = label;
                d.canvasSortingOrder = e.rootCanvas->sortingOrder;
                d.rect = e.screenRect;
                d.color = label->color;
                d.text = &label->text;
                d.label = label;
                d.align = label->alignment;
                d.verticalAlign = ui ? ui->verticalAlignment : TextVerticalAlign::Middle;
                d.fontScale = label->drawPixelSize() * e.node.space.scale.y;
                // Fitting rules out wrapping, and a positive maxWidth takes precedence over
                // `wrap`. For example, at space scale 1, a caption 160 wide in a rect of 100 with
                // a drawPixelSize of 2 shrinks to 2 * 100 / 160 = 1.25 if its pixelSize is 1. With
                // a pixelSize of 1.5 it stops at 1.5 and runs past the rect.
                if (ui && ui->fitWidth) {
                    const float wide = label->PreferredSize().x * e.node.space.scale.x;
                    // Smaller only down to the label's own size: a larger text size still reads larger
                    // wherever the caption fits at its own size.
                    if (wide > e.screenRect.width && wide > 0)
                        d.fontScale = std::max(d.fontScale * e.screenRect.width / wide,
                                               std::min(d.fontScale, label->pixelSize * e.node.space.scale.y));
                } else if (label->maxWidth > 0)
                    d.wrapWidth = label->maxWidth * e.node.space.scale.x;
                else if (ui && ui->wrap)
                    d.wrapWidth = e.screenRect.width;
                out.push_back(d);
            }
        }
    });
    // Added after the walk, so these labels lie over every canvas whatever its sorting order.
    for (const ImmediateLabel& l : ImmediateUi::Labels()) {
        // A fully transparent background adds no item. Otherwise it must come before the text, or
        // it would cover it.
        if (l.background.a > 0) {
            UiDrawItem bg;
            bg.kind = UiDrawKind::Image;
            bg.rect = l.rect;
            bg.color = l.background;
            bg.fill = ComputeFill(FillMethod::Horizontal, 0, 1, true);
            out.push_back(bg);
        }
        UiDrawItem t;
        t.kind = UiDrawKind::Text;
        t.rect = l.rect;
        t.color = l.textColor;
        // Points at the label's own string, so the item is usable only while that label exists.
        t.text = &l.text;
        t.align = l.align;
        t.verticalAlign = TextVerticalAlign::Top;
        t.fontScale = l.fontScale;
        out.push_back(t);
    }
}

std::vector<UiHit> RaycastUi(Vec2 screen) {
    std::vector<UiHit> hits;
    ForEachUiElement([&](const UiElement& e) {
        // The whole laid-out rect catches the point, not just the part an image draws after
        // preserveAspect or a partial fill. A miss does not stop the walk, so children reaching
        // outside their parent can still be hit.
        if (!e.screenRect.Contains(screen)) return;
        for (auto& comp : e.object->components())
            if (IsDrawn(comp.get()) && IsRaycastTarget(comp.get())) hits.push_back({e.object, comp.get(), e.rootCanvas});
    });
    // Drawn last is on top.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

// Gives the object that holds the graphic, which may be a caption inside a button and not the
// button itself.
GameObject* RaycastUiTopmost(Vec2 screen) {
    auto hits = RaycastUi(screen);
    return hits.empty() ? nullptr : hits.front().object;
}

// Immediate labels are not part of the walk, so a pointer over one of them alone does not count.
bool IsPointerOverUi(Vec2 screen) { return !RaycastUi(screen).empty(); }

bool IsPointerOverUi() {
    if (!InputSystem::Exists()) return false;
    return IsPointerOverUi(InputSystem::Get().pointerPosition());
}

}  // namespace pel
