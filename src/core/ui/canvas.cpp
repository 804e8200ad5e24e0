/*
 * Works out the scale and size of a canvas from the framed view, and lists the root canvases in
 * drawing order. OnEnable and OnDisable keep one shared list, which RootCanvasesInDrawOrder
 * filters and sorts on each call. Both scale() and size() round the view to whole pixels first, so
 * they agree with each other.
 */
#include "core/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "core/application.h"

namespace pel {

PEL_REGISTER_COMPONENT(Canvas) {
    type.Field("sortingOrder", &Canvas::sortingOrder);
    type.Field("scaleMode", &Canvas::scaleMode);
    type.Field("referenceResolution", &Canvas::referenceResolution);
    type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    type.Field("scaleFactor", &Canvas::scaleFactor);
    type.Field("pixelStep", &Canvas::pixelStep);
    type.State("scale", [](const Canvas& c) { return c.scale(); });
}

namespace {

// Enabled canvases; refs of destroyed ones read as null and are dropped on the next read.
std::vector<Ref<Canvas>>& Enabled() {
    static std::vector<Ref<Canvas>> list;
    return list;
}

// Counts up from 1 over all canvases, so no two share a serial and ties in sortingOrder have a
// fixed result.
uint64_t NextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

}  // namespace

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
    float s = scaleFactor;
    if (scaleMode == CanvasScaleMode::ScaleWithScreenSize) {
        if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) {
            s = 1;
        } else {
            // Blend in log space so that halving one side and doubling the other cancels out.
            float w = std::log2(float(screenWidth) / referenceResolution.x);
            float h = std::log2(float(screenHeight) / referenceResolution.y);
            // A screen twice the reference width and half its height gives w 1 and h -1; a match
            // of 0.5 blends them to 0, so the scale is 1.
            s = std::exp2(Lerp(w, h, Clamp01(matchWidthOrHeight)));
            // Rounds down to a multiple of pixelStep, but never below one step: with a step of
            // 0.5, 1.3 becomes 1.0 and 0.3 becomes 0.5. The small addition keeps a quotient like
            // 1.99995 from falling to 1.
            if (pixelStep > 0 && std::isfinite(s)) s = std::max(1.f, std::floor(s / pixelStep + 1e-4f)) * pixelStep;
        }
    }
    // Zero, negative, NaN and infinite scales become 1, so size() never divides by zero.
    return s > 0 && std::isfinite(s) ? s : 1;
}

// A canvas covers the framed view (the whole screen when nothing frames it).
float Canvas::scale() const {
    const Rect v = Application::ViewRect();
    return ScaleFor(int(std::lround(v.width)), int(std::lround(v.height)));
}

Vec2 Canvas::size() const {
    const Rect v = Application::ViewRect();
    float s = scale();
    return {float(int(std::lround(v.width))) / s, float(int(std::lround(v.height))) / s};
}

bool Canvas::isRootCanvas() const {
    for (GameObject* o = gameObject()->parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnCreate() { serial_ = NextSerial(); }

void Canvas::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::OnDisable() {
    auto& list = Enabled();
    std::erase_if(list, [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    auto& list = Enabled();
    std::erase_if(list, [](const Ref<Canvas>& r) { return !r; });
    std::vector<Canvas*> out;
    for (auto& r : list)
        if (r->isActiveAndEnabled() && r->isRootCanvas()) out.push_back(r.get());
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationSerial() < b->creationSerial();
    });
    return out;
}

}  // namespace pel
