#pragma once
// The pause menu: one overlay for the levels and the world map, opened and closed by "Open Menu".
//
// It is made of pages (PauseMenuPage) under one animated panel, the menu object's first child. Opening,
// closing and changing pages shrink the panel to nothing and pop it back with an elastic punch. While
// the menu is open (until its closing shrink has finished) player input, pathfinding, camera panning,
// world-map input and the touch overlay stand still: GetIsActive() is their one test. The control
// remapping screen, while shown, counts as the menu being open too.
//
// Inside a level (an object tagged "LevelManager" exists) the menu opens on `mainPageInLevel`, on the
// world map on `mainPageWorldMap`. "Open Menu" on a sub-page steps back to the main page; on the main
// page it closes the menu.
#include <string>
#include <vector>

#include "core/input/input_system.h"
#include "core/object.h"
#include "core/tween/easing.h"
#include "core/tween/tween.h"

namespace pel {

class Button;
class Camera;
class Canvas;
class PauseMenuPage;
class UiImage;

class PauseMenu : public Component {
public:
    static Ref<PauseMenu> instance;

    // ---- set on the scene object ----
    Ref<GameObject> controlRemapScreen;
    Ref<UiImage> backgroundImage;
    Ref<PauseMenuPage> mainPageInLevel, mainPageWorldMap;
    float transitionTime = 0;
    Vec3 transitionScale;
    float transitionElasticity = 0;
    int transitionVibrato = 0;
    std::string ease;  // an easing name ("InBack", "OutQuad"); the default easing when empty
    std::vector<Ref<GameObject>> mainMenus;

    // ---- run-time state ----
    Ref<Camera> cam;
    Ref<Canvas> canvas;
    bool isActive = false;
    Ref<PauseMenuPage> mainPage;
    Ref<PauseMenuPage> currentPage;
    InputPlayer systemInputPlayer;
    InputPlayer inputPlayer;
    std::vector<Ref<Button>> buttons;

    // The "Open Menu" toggle.
    void OpenMenu();
    // Closes the menu, or (unless forced) steps back from a sub-page to the main page.
    void ExitMenu(bool forceClose);
    // For buttons: ExitMenu(false).
    void Resume() { ExitMenu(false); }
    // Shows `page` at once in place of the present one.
    void ChangePage(PauseMenuPage* page);
    // Shows `page` behind a shrink of the panel, which then punches back in.
    void NavigateToPage(PauseMenuPage* page);
    void TweenPunch();
    Tween TweenScaleDown();
    void ExitMenuComplete();

    // The animated panel: the first child.
    GameObject* panel() const;
    // Every page among the menu's children, shown or not.
    std::vector<PauseMenuPage*> Pages() const;

    // The menu is open, or the remapping screen is shown.
    static bool GetIsActive();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    // Runs `then` when the panel's shrink completes.
    void AfterShrink(Tween shrink, void (PauseMenu::*then)());
};

}  // namespace pel
