#pragma once
// Drives the world-map selector: stick or keys move it a cell at a time with auto-repeat, a short click
// or tap moves it to a cell (or starts the level when it is the selector's own cell), dragging pans the
// view sideways, "Use" starts the selected level and "Quit" leaves the game.
#include "core/input/input_system.h"
#include "core/object.h"

namespace pel {

class Camera;
class ParallaxFollow;
class WorldMapSelector;

class WorldMapInput : public Component {
public:
    // ---- set on the scene object
    Ref<GameObject> cameraTarget;  // the point the world-map camera follows
    Ref<ParallaxFollow> parallaxFollow;  // the camera's follow: still while dragging, smooth for the stick
    float inputRepeatDelay = 0.35f;

    // ---- state
    InputPlayer inputPlayer;
    Ref<WorldMapSelector> selector;
    double inputStartTime = 0;
    bool wasInputting = false;
    float pMouseX = 0;
    double mouseDownTime = 0;
    Ref<Camera> cam;

    static constexpr float followDampenMouse = 0;
    static constexpr float followDampenController = 0.95f;
    static constexpr float mouseClickTime = 0.25f;  // the longest press that counts as a click
    static constexpr float kAxisDeadZone = 0.3f;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void Click(const InputSystem& in);
    void Drag(const InputSystem& in);
    void ControllerMovement();
};

}  // namespace pel
