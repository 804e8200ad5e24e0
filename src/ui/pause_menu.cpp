/*
 * Runs the pause menu as a small state machine around isActive, mainPage and currentPage. OnUpdate
 * polls the menu key and makes the canvas and buttons follow isActive; OpenMenu picks the main
 * page and raises the flag, or hands over to ExitMenu if the menu is already open. Page changes
 * take effect at once, while the panel's scale is animated separately: TweenScaleDown shrinks it
 * and AfterShrink then runs either TweenPunch, to bring it back, or ExitMenuComplete, to lower the
 * flag.
 */
#include "ui/pause_menu.h"

#include "audio/sound_manager.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/scene2d/camera.h"
#include "core/tween/scene_tweens.h"
#include "core/ui/button.h"
#include "core/ui/canvas.h"
#include "core/ui/event_system.h"
#include "core/ui/operations.h"
#include "core/ui/rect_transform.h"
#include "core/ui/ui_image.h"
#include "ui/accessibility.h"
#include "ui/pause_menu_page.h"

namespace pel {

Ref<PauseMenu> PauseMenu::instance;

PEL_REGISTER_COMPONENT(PauseMenu) {
    type.Field("controlRemapScreen", &PauseMenu::controlRemapScreen);
    type.Field("backgroundImage", &PauseMenu::backgroundImage);
    type.Field("mainPageInLevel", &PauseMenu::mainPageInLevel);
    type.Field("mainPageWorldMap", &PauseMenu::mainPageWorldMap);
    type.Field("transitionTime", &PauseMenu::transitionTime);
    type.Field("transitionScale", &PauseMenu::transitionScale);
    type.Field("transitionElasticity", &PauseMenu::transitionElasticity);
    type.Field("transitionVibrato", &PauseMenu::transitionVibrato);
    type.Field("ease", &PauseMenu::ease);
    type.Field("mainMenus", &PauseMenu::mainMenus);
    type.State("isActive", [](const PauseMenu& m) { return m.isActive; });
    type.State("currentPage", [](const PauseMenu& m) {
        return m.currentPage ? m.currentPage->gameObject()->name() : std::string();
    });
}

PEL_REGISTER_OPERATION(PauseMenu, "OpenMenu", &PauseMenu::OpenMenu);
PEL_REGISTER_OPERATION(PauseMenu, "ExitMenu", &PauseMenu::ExitMenu);
PEL_REGISTER_OPERATION(PauseMenu, "Resume", &PauseMenu::Resume);
PEL_REGISTER_OPERATION(PauseMenu, "ChangePage", &PauseMenu::ChangePage);
PEL_REGISTER_OPERATION(PauseMenu, "NavigateToPage", &PauseMenu::NavigateToPage);

// Answers false when there is no menu, since the remapping screen is reached through the menu
// instance.
bool PauseMenu::GetIsActive() {
    const PauseMenu* m = instance.get();
    if (!m) return false;
    if (m->isActive) return true;
    const GameObject* remap = m->controlRemapScreen.get();
    return remap && remap->activeInHierarchy();
}

void PauseMenu::OnCreate() {
    // The first menu created becomes the shared instance; a later one destroys its own object.
    if (!instance)
        instance = this;
    else if (instance.get() != this)
        Engine::Destroy(gameObject());
    canvas = GetComponent<Canvas>();
    // Only buttons under the mainMenus roots are gathered, hidden ones included, so OnUpdate
    // leaves buttons elsewhere alone.
    for (const Ref<GameObject>& root : mainMenus)
        if (root)
            for (Button* b : root->GetComponentsInChildren<Button>(true)) buttons.push_back(b);
}

void PauseMenu::OnStart() {
    isActive = false;
    if (InputSystem::Exists()) {
        systemInputPlayer = InputSystem::Get().GetPlayer(kSystemPlayer);
        inputPlayer = InputSystem::Get().GetPlayer(kPlayerZero);
    }
}

void PauseMenu::OnUpdate() {
    if (!cam || !cam->isActiveAndEnabled()) cam = Camera::main();
    // While a key is being chosen on the remap screen, every key (Escape too) belongs to that choice.
    const GameObject* remap = controlRemapScreen.get();
    const bool choosingKey = remap && remap->activeInHierarchy();
    // Either input player may open the menu. Joining the two tests with "or" gives one toggle a
    // frame even when both report the press; two calls would open the menu and close it again.
    if (!choosingKey && (systemInputPlayer.GetButtonDown("Open Menu") || inputPlayer.GetButtonDown("Open Menu")))
        OpenMenu();
    // Comes after the key test so that a menu opened by key has its canvas enabled in the same
    // frame.
    if (Canvas* c = canvas.get()) c->SetEnabled(isActive);
    // Even frames take 0.00005 off the width and odd frames add 0.00005, so the changes cancel out
    // over two frames and the width does not drift.
    if (isActive)
        if (UiImage* bg = backgroundImage.get())
            if (auto* rt = bg->rectTransform()) {
                // A hair wider or narrower every other frame: the background is laid out afresh each frame.
                rt->sizeDelta.x += (float(Time::frameCount() % 2) - 0.5f) * 0.0001f;
            }
    for (const Ref<Button>& b : buttons)
        if (b) b->SetEnabled(isActive);
}

// The panel is found by position, so another object placed before it among the children would be
// animated in its stead.
GameObject* PauseMenu::panel() const {
    const auto& kids = gameObject()->children();
    return kids.empty() ? nullptr : kids.front();
}

std::vector<PauseMenuPage*> PauseMenu::Pages() const {
    return gameObject()->GetComponentsInChildren<PauseMenuPage>(true);
}

void PauseMenu::OpenMenu() {
    if (SoundManager* s = SoundManager::instance.get()) s->Talk();
    // isActive stays true during the closing shrink, so a press in that time comes here too and
    // does not reopen the menu.
    if (isActive) {
        ExitMenu(false);
        return;
    }
    for (PauseMenuPage* p : Pages()) p->gameObject()->SetActive(false);
    const bool inLevel = Engine::Get().FindWithTag("LevelManager") != nullptr;
    mainPage = inLevel ? mainPageInLevel : mainPageWorldMap;
    // The loop above reaches just the pages under this menu; this also hides the other main page
    // if it sits elsewhere.
    if (PauseMenuPage* other = (inLevel ? mainPageWorldMap : mainPageInLevel).get()) other->gameObject()->SetActive(false);
    // Set before ChangePage, which therefore hides and reshows the same page and selects its first
    // item.
    currentPage = mainPage;
    ChangePage(mainPage.get());
    isActive = true;
    TweenPunch();
}

// A null page hides the present one and leaves nothing shown. The old page is hidden before the
// new one is shown, so passing the present page again leaves it visible.
void PauseMenu::ChangePage(PauseMenuPage* page) {
    if (PauseMenuPage* old = currentPage.get()) old->gameObject()->SetActive(false);
    currentPage = page;
    if (!page) return;
    page->gameObject()->SetActive(true);
    page->SelectFirst();
}

void PauseMenu::AfterShrink(Tween shrink, void (PauseMenu::*then)()) {
    // Without a panel, or with motion reduced, there is nothing to animate: the step happens at once.
    if (!panel() || !shrink) {
        (this->*then)();
        return;
    }
    // The tween may finish after the menu is gone, so the callback holds a Ref and does nothing in
    // that case.
    Ref<PauseMenu> self(this);
    shrink.OnComplete([self, then] {
        if (PauseMenu* m = self.get()) (m->*then)();
    });
}

void PauseMenu::NavigateToPage(PauseMenuPage* page) {
    // Only the punch waits for the shrink. The page is swapped right away, so it is already the
    // new page that shrinks and pops back.
    AfterShrink(TweenScaleDown(), &PauseMenu::TweenPunch);
    ChangePage(page);
}

void PauseMenu::ExitMenu(bool forceClose) {
    // Must come before ChangePage, which selects the main page's first item; clearing afterwards
    // would lose that selection.
    if (EventSystem* es = EventSystem::current.get()) es->ClearSelection();
    Tween shrink = TweenScaleDown();
    // From a sub-page an unforced exit returns to the main page and isActive stays true. With
    // forceClose, or on the main page, the page is left as it is and the menu closes after the
    // shrink.
    if (currentPage != mainPage && !forceClose) {
        ChangePage(mainPage.get());
        AfterShrink(shrink, &PauseMenu::TweenPunch);
    } else {
        AfterShrink(shrink, &PauseMenu::ExitMenuComplete);
    }
}

// An empty Tween means that nothing is animated; AfterShrink takes it as the sign to go on at
// once.
Tween PauseMenu::TweenScaleDown() {
    GameObject* p = panel();
    if (!p) return {};
    // Ends tweens still running on the panel first, so that two of them never drive its scale
    // together.
    CompleteTweens(p, true);
    // With motion reduced the panel keeps its size: pages change and the menu closes at once.
    if (Accessibility::ReducedMotion()) return {};
    const Ease e = ease.empty() ? kDefaultEase : EasingFromNameOr(ease, "PauseMenu.ease on '" + gameObject()->name() + "'");
    return TweenLocalScale(p, {0, 0, 0}, transitionTime).SetEase(e);
}

void PauseMenu::TweenPunch() {
    GameObject* p = panel();
    if (!p) return;
    CompleteTweens(p, true);
    // A finished shrink leaves the scale at zero, so full size is restored before the punch. This
    // precedes the reduced-motion test because the panel must be at full size then as well.
    p->transform().SetLocalScale({1, 1, 1});
    if (Accessibility::ReducedMotion()) return;
    PunchLocalScale(p, transitionScale, transitionTime, transitionVibrato, transitionElasticity);
}

// Lowers just the flag; the next OnUpdate switches off the canvas and the buttons.
void PauseMenu::ExitMenuComplete() { isActive = false; }

}  // namespace pel
