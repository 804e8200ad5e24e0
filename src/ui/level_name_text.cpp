/*
 * Asks the level manager for its level name every frame and copies it into the labels, so a change
 * of level needs no notification.
 */
#include "ui/level_name_text.h"

#include "core/engine.h"
#include "core/registry.h"
#include "core/scene2d/text_label.h"
#include "levels/level_manager.h"

namespace pel {

PEL_REGISTER_COMPONENT(LevelNameText) { type.Field("texts", &LevelNameText::texts); }

void LevelNameText::OnUpdate() {
    if (!levelManager) levelManager = Engine::Get().FindWithTag("LevelManager");
    // Stays empty without a manager or a name, which clears old captions.
    std::string name;
    if (GameObject* o = levelManager.get())
        if (auto* lm = o->GetComponent<LevelManager>(); lm && lm->GetLevelName()) name = *lm->GetLevelName();
    for (const Ref<TextLabel>& t : texts)
        if (t) t->text = name;
}

}  // namespace pel
