/*
 * Keeps the labels queued for one frame in a single shared queue. Adding, reading and clearing all
 * reach it through Current, which first empties it if the frame count or the engine has changed,
 * so no separate reset is needed at the start of a frame.
 */
#include "core/ui/immediate_ui.h"

#include <algorithm>
#include <cstdint>

#include "core/engine.h"
#include "core/scene2d/text_label.h"

namespace pel {

namespace {

struct Queue {
    std::vector<ImmediateLabel> labels;
    int64_t frame = -1;
    const Engine* engine = nullptr;
};

Queue& TheQueue() {
    static Queue q;
    return q;
}

// Forgets labels of an earlier frame (or of an engine that has gone).
Queue& Current() {
    Queue& q = TheQueue();
    const Engine* e = Engine::Exists() ? &Engine::Get() : nullptr;
    // Without an engine the frame stays 0, so labels pile up until Clear or until an engine
    // appears.
    int64_t frame = e ? e->time().frameCount : 0;
    if (q.frame != frame || q.engine != e) {
        q.labels.clear();
        q.frame = frame;
        q.engine = e;
    }
    return q;
}

}  // namespace

void ImmediateUi::Label(const Rect& rect, std::string text, Color textColor, Color background, float fontScale) {
    ImmediateLabel l;
    l.rect = rect;
    l.text = std::move(text);
    l.textColor = textColor;
    l.background = background;
    l.fontScale = fontScale;
    Current().labels.push_back(std::move(l));
}

Rect ImmediateUi::LabelAt(Vec2 topLeft, std::string text, Color textColor, Color background, float fontScale,
                          float padding) {
    Vec2 size = Measure(text, fontScale) + Vec2{padding * 2, padding * 2};
    // y runs up, so the rect hangs below `topLeft`: text 16 high with padding 2 at y 100 gives
    // height 20 and y 80.
    Rect r{topLeft.x, topLeft.y - size.y, size.x, size.y};
    Label(r, std::move(text), textColor, background, fontScale);
    return r;
}

// This is the live queue, not a copy; queuing a label while walking it can invalidate iterators.
const std::vector<ImmediateLabel>& ImmediateUi::Labels() { return Current().labels; }

void ImmediateUi::Clear() { Current().labels.clear(); }

Vec2 ImmediateUi::Measure(const std::string& text, float fontScale) {
    if (measure) return measure(text, fontScale);
    return EstimateTextSize(text, fontScale);
}

}  // namespace pel
