/*
 * Scrolls a text through a window by choosing each frame which whole lines to show and where to
 * place the label. OnStart splits the text and measures it with the label itself; after that
 * OnLateUpdate moves `height` through Advance, and Show turns it into text and position through
 * VisibleLines. `lines`, `lineHeight` and `maxHeight` are set only in OnStart, so a text changed
 * later is not picked up.
 */
#include "ui/credits.h"

#include <cmath>

#include "core/engine.h"
#include "core/registry.h"
#include "core/scene2d/text_label.h"
#include "core/ui/rect_transform.h"
#include "ui/text_data.h"

namespace pel {

PEL_REGISTER_COMPONENT(Credits) {
    type.Field("textData", &Credits::textData);
    type.Field("speed", &Credits::speed);
    type.Field("originalPos", &Credits::originalPos);
    type.Field("startHeight", &Credits::startHeight);
    type.State("height", [](const Credits& c) { return c.height; });
    type.State("maxHeight", [](const Credits& c) { return c.maxHeight; });
}

namespace {
std::vector<std::string> SplitLines(const std::string& s) {
    // Begins with one empty line, so `out.back()` is valid from the first character. An empty text
    // gives one empty line, and "a\n" gives "a" and "".
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}
}  // namespace

float Credits::WindowHeight() const {
    GameObject* parent = gameObject()->parent();
    auto* rt = parent ? parent->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->size().y : 0;
}

void Credits::OnStart() {
    if (InputSystem::Exists()) inputPlayer = InputSystem::Get().GetPlayer(kPlayerZero);
    const std::string text = textData ? textData->Text() : std::string();
    lines = SplitLines(text);
    float textHeight = 0;
    if (TextLabel* label = GetComponent<TextLabel>()) {
        // Laid out at once: the whole text's height, and one line's from the difference to a line more.
        label->text = text;
        textHeight = label->preferredHeight();
        label->text = "A";
        const float one = label->preferredHeight();
        label->text = "A\nA";
        // The difference between two lines and one leaves out any fixed part of the label's
        // height, which a single line's height would include.
        lineHeight = label->preferredHeight() - one;
        label->text.clear();
    }
    maxHeight = textHeight + WindowHeight();
    Show();
}

void Credits::Advance(float dt, float v) {
    // Small stick values count as rest, so a slightly off-centre stick does not alter the pace. At
    // -0.5 the roll runs at three times `speed`.
    if (std::fabs(v) < 0.2f) v = 0;
    height += dt * (speed + speed * -v * 4);
    // With a `maxHeight` of 500 and a `startHeight` of -6, a height of 503 becomes -3: the 3 units
    // of overshoot are kept.
    if (height >= maxHeight) height -= maxHeight - startHeight;
}

void Credits::OnLateUpdate() {
    Advance(Time::deltaTime(), inputPlayer.GetAxis("Vertical"));
    Show();
}

Credits::Visible Credits::VisibleLines(float windowHeight) const {
    Visible vis;
    // Without a measured line height no line can be placed, so the window stays empty.
    if (lineHeight <= 0) return vis;
    for (int i = 0; i < int(lines.size()); ++i) {
        // Line i's top, measured down from the window's top.
        const float top = windowHeight - height + float(i) * lineHeight;
        // In a window of 100 with lines of 20 and a height of 50, the tops are 50, 70 and 90. The
        // third line would end at 110 and is left out, giving first 0, count 2, top 50.
        if (top < 0 || top + lineHeight > windowHeight) {
            // Tops grow with the index, so after a shown line the first one that does not fit ends
            // the run; before that, lines above the window are skipped.
            if (vis.count > 0) break;
            continue;
        }
        if (vis.count == 0) {
            vis.first = i;
            vis.top = top;
        }
        ++vis.count;
    }
    return vis;
}

void Credits::Show() {
    const Visible vis = VisibleLines(WindowHeight());
    std::string shown;
    for (int i = vis.first; i < vis.first + vis.count; ++i) {
        if (i > vis.first) shown += '\n';
        shown += lines[size_t(i)];
    }
    if (TextLabel* label = GetComponent<TextLabel>()) label->text = shown;
    // The label hangs from the window's top; its own top goes where the first shown line stands.
    transform().SetLocalPosition({originalPos.x, originalPos.y - vis.top, originalPos.z});
}

void Credits::Reset() {
    transform().SetLocalPosition({0, startHeight, 0});
    originalPos = transform().localPosition();
    height = 0;
}

}  // namespace pel
