#include "worldmap/world_map_input.h"

#include <algorithm>
#include <cmath>

#include "camera/parallax_follow.h"
#include "core/application.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/scene2d/camera.h"
#include "core/ui/ui_draw.h"
#include "grid/utils.h"
#include "progress/settings.h"
#include "ui/pause_menu.h"
#include "worldmap/world_map_camera.h"
#include "worldmap/world_map_selector.h"

namespace pel {

PEL_REGISTER_COMPONENT(WorldMapInput) {
    type.Field("cameraTarget", &WorldMapInput::cameraTarget);
    type.Field("parallaxFollow", &WorldMapInput::parallaxFollow);
    type.Field("inputRepeatDelay", &WorldMapInput::inputRepeatDelay);
    type.State("wasInputting", [](const WorldMapInput& w) { return w.wasInputting; });
}

void WorldMapInput::OnCreate() {
    if (InputSystem::Exists()) inputPlayer = InputSystem::Get().GetPlayer(kPlayerZero);
    selector = GetComponent<WorldMapSelector>();
}

void WorldMapInput::OnStart() {
    cam = WorldMapCamera(gameObject());
    if (cameraTarget) cameraTarget->SetPosition(position());
}

void WorldMapInput::OnUpdate() {
    // The open menu has the input. Nothing to read without an input system (a tool running the map).
    if (PauseMenu::GetIsActive() || !InputSystem::Exists() || !selector) return;
    const InputSystem& in = InputSystem::Get();
    if (!cam) cam = WorldMapCamera(gameObject());

    // Pointer button 0 is the left mouse button and a touch alike. With no camera there is no way to
    // tell where the pointer is on the map, so only the stick and keys count.
    if (cam && in.GetMouseButtonDown(0) && in.touchCount() < 2) {
        // A press on the interface (a menu button, a touch control) is not meant for the map.
        if (IsPointerOverUi()) return;
        mouseDownTime = Time::time();
        if (cameraTarget) {
            Vec3 t = cameraTarget->position();
            t.x = cam->position().x;
            cameraTarget->SetPosition(t);
        }
    } else if (cam && in.GetMouseButtonUp(0) && Time::time() <= mouseDownTime + double(mouseClickTime)) {
        Click(in);
    } else if (cam && in.GetMouseButton(0)) {
        Drag(in);
    } else {
        ControllerMovement();
    }

    if (inputPlayer.GetButtonDown("Use")) selector->StartSelected(false);
    if (inputPlayer.GetButtonDown("Quit")) Application::Quit();
    if (in.IsCtrlHeld() && (in.GetKeyDown(Key::F1) || in.GetKeyDown(Key::F2)) && Settings::CheatsEnabled()) {
        if (in.GetKeyDown(Key::F1)) {
            Log::Info("Debug: force level start.");
            selector->StartSelected(true);
        }
        if (in.GetKeyDown(Key::F2)) selector->DebugUnlockSelected();
    }
    pMouseX = in.pointerPosition().x;
}

void WorldMapInput::Click(const InputSystem& in) {
    const Vec2 p = in.pointerPosition();
    const Vec3 pointerCell = Utils::SnapToGrid(cam->ScreenToWorldPoint({p.x, p.y, 0}), 2);
    const Vec3 selectorCell = Utils::SnapToGrid(selector->position(), 2);
    if (pointerCell.x == selectorCell.x && pointerCell.y == selectorCell.y)
        selector->StartSelected(false);
    else
        selector->MoveTo(pointerCell);
}

void WorldMapInput::Drag(const InputSystem& in) {
    const float x = in.pointerPosition().x;
    const float deltaPixels = x - pMouseX;
    pMouseX = x;
    const int pixelWidth = cam->pixelWidth();
    if (pixelWidth <= 0) return;
    // The world width the orthographic view shows, at any depth.
    const float worldWidth = 2.f * cam->orthographicSize * cam->aspect();
    const float delta = deltaPixels / float(pixelWidth) * worldWidth;
    const Vec3 c = cam->position();
    const float targetX = std::clamp(c.x - delta, selector->boundsMin.x, std::max(selector->boundsMin.x, selector->boundsMax.x));
    if (cameraTarget) cameraTarget->SetPosition({targetX, c.y, c.z});
    if (parallaxFollow) parallaxFollow->dampen = followDampenMouse;
}

void WorldMapInput::ControllerMovement() {
    if (parallaxFollow) parallaxFollow->dampen = followDampenController;
    const float rawH = inputPlayer.GetAxis("Horizontal");
    const float rawV = inputPlayer.GetAxis("Vertical");
    const float h = std::fabs(rawH) < kAxisDeadZone ? 0.f : rawH;
    const float v = std::fabs(rawV) < kAxisDeadZone ? 0.f : rawV;
    if (h == 0 && v == 0) {
        wasInputting = false;
        return;
    }
    // The horizontal axis wins only when deflected strictly more; a tie goes vertical.
    const Vec2i step = std::fabs(h) > std::fabs(v) ? Vec2i{h > 0 ? 1 : -1, 0} : Vec2i{0, v > 0 ? 1 : -1};
    const double now = Time::time();
    if (!wasInputting || now >= inputStartTime + double(inputRepeatDelay)) {
        selector->Move(step);
        if (std::fabs(rawV) < kAxisDeadZone && cameraTarget)
            cameraTarget->SetPosition({selector->position().x + float(step.x), 0, 0});
    }
    if (!wasInputting) {
        inputStartTime = now;
        wasInputting = true;
    }
}

}  // namespace pel
