#pragma once
// A hint in the level that teaches a control. It is a text label with a rectangle of the level: once the
// robot has stood inside the rectangle for `delay` seconds the hint types itself in, and when the robot
// leaves it types itself out again, from wherever the typing had got to.
//
// The hint is its first part (`text`) and an ending chosen each time it is shown: `keyboardText` when no
// game controller is connected, otherwise `textWhenJoystickPresent`, led by the name of the controller
// button bound to `joystickButtonAction` (when that action has one).
#include <string>

#include "core/math.h"
#include "core/object.h"
#include "core/tween/tween.h"

namespace pel {

class TextLabel;

class TutorialText : public Component {
public:
    // ---- set on the scene object ----
    std::string text;  // the first part; later the whole text last shown
    std::string keyboardText;
    std::string joystickButtonAction;  // may be empty
    std::string textWhenJoystickPresent;
    Rect area;          // world rectangle; the left and bottom edges are inside, the right and top outside
    float delay = 0;    // seconds inside before the hint shows

    std::string baseText;   // `text` as authored, taken before the first frame
    Ref<GameObject> player;  // the object tagged "Player"
    bool playerInArea = false;
    float timeEntered = 0;   // game time of the last frame the robot was still outside
    Ref<TextLabel> tm;       // the label on this object
    Tween textTween;         // kept after it completes, so that it can run backwards
    bool isVisible = false;
    float placedX = 0;       // world x the hint was placed at, taken before the first frame

    static inline float textSpeed = 75;  // characters per second

    // The ending for the devices connected now, starting with its line break.
    std::string Ending() const;
    // Whether a world point lies in `area`.
    bool InArea(Vec2 p) const;

    void Show();
    void Hide();
    void SetTexts(const std::string& str);
    // Slides the hint sideways from where it was placed just far enough that its backing stays inside the
    // main camera's view, `kViewMargin` clear of its sides: at a large text size, or in a narrow window, a
    // hint placed near a wall would otherwise run off the screen.
    void KeepInsideView();

    static constexpr float kViewMargin = 1;       // world units between the backing and the view's side
    static constexpr float kBackingMargin = 0.25f;  // how far the backing reaches past the text

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
};

}  // namespace pel
