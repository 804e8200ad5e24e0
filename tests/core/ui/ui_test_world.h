#pragma once
// An engine with an input system and a known screen size, and helpers that build interface elements in
// code. Frame() latches input the way the game loop does (devices first, then the engine's step).
#include <string>

#include "core/application.h"
#include "core/input/input_system.h"
#include "core/ui/button.h"
#include "core/ui/canvas.h"
#include "core/ui/event_system.h"
#include "core/ui/on_screen_button.h"
#include "core/ui/ui_image.h"
#include "core/ui/rect_transform.h"
#include "core/ui/slider.h"
#include "core/ui/toggle.h"
#include "core/ui/ui_draw.h"
#include "support/test_world.h"

namespace pel::test {

class UiWorld {
public:
    explicit UiWorld(int width = 1280, int height = 720)
        : savedWidth_(Application::screenWidth), savedHeight_(Application::screenHeight) {
        SetScreen(width, height);
        world.engine().CreateEmptyScene("ui-test");
    }
    ~UiWorld() {
        Application::screenWidth = savedWidth_;
        Application::screenHeight = savedHeight_;
    }

    static void SetScreen(int width, int height) {
        Application::screenWidth = width;
        Application::screenHeight = height;
    }

    // A canvas whose units are screen pixels at the present size.
    Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* o = world.engine().CreateObject(name);
        Canvas* c = o->AddComponent<Canvas>();
        c->scaleMode = CanvasScaleMode::ConstantPixelSize;
        c->sortingOrder = sortingOrder;
        return c;
    }

    // An element of `size` whose lower-left corner is at `lowerLeft` in its parent (anchors and pivot at
    // the parent's lower-left corner), with an UiImage that catches the pointer.
    GameObject* MakeBox(GameObject* parent, const std::string& name, Vec2 lowerLeft, Vec2 size) {
        GameObject* o = world.engine().CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(lowerLeft);
        o->AddComponent<UiImage>();
        return o;
    }

    template <class Control>
    Control* MakeControl(GameObject* parent, const std::string& name, Vec2 lowerLeft, Vec2 size) {
        return MakeBox(parent, name, lowerLeft, size)->AddComponent<Control>();
    }

    EventSystem* MakeEventSystem() {
        return world.engine().CreateObject("EventSystem")->AddComponent<EventSystem>();
    }

    InputDevices& devices() { return input.devices(); }

    // One game frame: input latched, then the engine steps.
    void Frame(float dt = 1.f / 60.f) {
        input.BeginFrame(frame_++);
        world.engine().Step(dt);
    }
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    void MoveMouse(Vec2 p) {
        devices().OnMouseMove(p);
        Frame();
    }
    void MouseDown(Vec2 p) {
        devices().OnMouseMove(p);
        devices().OnMouseButton(0, true);
        Frame();
    }
    void MouseUp(Vec2 p) {
        devices().OnMouseMove(p);
        devices().OnMouseButton(0, false);
        Frame();
    }
    void Tap(Vec2 p) {
        MouseDown(p);
        MouseUp(p);
    }
    void PressKey(Key k) {
        devices().OnKey(k, true);
        Frame();
        devices().OnKey(k, false);
        Frame();
    }

    TestWorld world;
    InputSystem input;

private:
    int savedWidth_, savedHeight_;
    int64_t frame_ = 0;
};

}  // namespace pel::test
