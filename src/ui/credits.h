#pragma once
// The credits roll: the text of a TextData asset rising through its window (the parent's rectangle) at
// `speed` canvas units a second. The stick or the walking keys change the pace: down runs it five times
// as fast, up runs it backwards at three times the speed. Once all of it has passed the top it starts
// again from `startHeight`, keeping the overshoot; there is no wrap at the lower end.
//
// `height` is how far the roll has risen: at 0 the first line stands just below the window, at
// `maxHeight` (the text's height plus the window's) the last line has left it at the top. The interface
// draws no clipping rectangles, so the roll's label holds only the lines wholly inside the window and is
// placed where the first of them stands: lines rise smoothly and appear and vanish at the window's edges.
#include <memory>
#include <string>
#include <vector>

#include "core/input/input_system.h"
#include "core/object.h"

namespace pel {

class TextData;
class TextLabel;

class Credits : public Component {
public:
    // ---- set on the scene object ----
    std::shared_ptr<TextData> textData;
    float speed = 0;
    Vec3 originalPos;
    float startHeight = -6;

    float height = 0;
    float maxHeight = 0;
    InputPlayer inputPlayer;

    // The whole roll, its lines and the height of one line in canvas units.
    std::vector<std::string> lines;
    float lineHeight = 0;

    // Puts the roll back at its start.
    void Reset();
    // Advances the roll by one frame of `dt` seconds with the stick at `v`.
    void Advance(float dt, float v);
    // The part of the roll inside a window of that height at the present `height`: the first line shown
    // and how many, and how far below the window's top the first one's top stands.
    struct Visible {
        int first = 0, count = 0;
        float top = 0;
    };
    Visible VisibleLines(float windowHeight) const;

    void OnStart() override;
    void OnLateUpdate() override;

private:
    float WindowHeight() const;
    void Show();
};

}  // namespace pel
