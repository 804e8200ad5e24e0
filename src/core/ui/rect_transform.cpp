#include "core/ui/rect_transform.h"

#include "core/ui/canvas.h"

namespace pel {

namespace {

// The anchored position lives in the transform, so it is read and written there; a clone copies the
// transform and so needs no copy here.
void AddAnchoredPositionField(TypeBuilder<RectTransform>& type) {
    FieldInfo f;
    f.name = "anchoredPosition";
    f.parse = [](void* obj, const DataValue& v, LoadContext& ctx) {
        Vec2 p;
        if (!FieldCodec<Vec2>::Parse(p, v, ctx)) return false;
        static_cast<RectTransform*>(obj)->SetAnchoredPosition(p);
        return true;
    };
    f.dump = [](const void* obj) {
        return FieldCodec<Vec2>::Dump(static_cast<const RectTransform*>(obj)->anchoredPosition());
    };
    type.info().fields.push_back(std::move(f));
}

}  // namespace

PEL_REGISTER_COMPONENT(RectTransform) {
    type.Field("anchorMin", &RectTransform::anchorMin);
    type.Field("anchorMax", &RectTransform::anchorMax);
    type.Field("pivot", &RectTransform::pivot);
    type.Field("sizeDelta", &RectTransform::sizeDelta);
    AddAnchoredPositionField(type);
    type.State("screenRect", [](const RectTransform& r) { return FieldCodec<Rect>::Dump(r.screenRect()); });
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Vec3 lp = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, lp.z});
}

UiNode RectTransform::node() const {
    UiNode n;
    ResolveUiNode(gameObject(), n);
    return n;
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::Move(Vec2 pixels) {
    if (Canvas* c = gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) return;  // a root canvas is the screen
    // The anchored position is in the parent's space, so the parent's scale turns pixels into it.
    UiNode parent;
    GameObject* p = gameObject()->parent();
    Vec2 scale{1, 1};
    if (p && ResolveUiNode(p, parent)) scale = parent.space.scale;
    SetAnchoredPosition(anchoredPosition() + ComponentDiv(pixels, scale));
}

void RectTransform::SetScreenPosition(Vec2 pixels) { Move(pixels - screenPosition()); }

void RectTransform::SetSize(Vec2 s) {
    UiNode parent;
    GameObject* p = gameObject()->parent();
    Vec2 parentSize{0, 0};
    if (p && ResolveUiNode(p, parent)) parentSize = {parent.rect.width, parent.rect.height};
    sizeDelta = s - ComponentMul(anchorMax - anchorMin, parentSize);
}

}  // namespace pel
