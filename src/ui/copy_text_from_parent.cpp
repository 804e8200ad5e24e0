/*
 * Looks up the parent's label and its own once at start, then copies the text across each frame;
 * if either is missing, nothing happens.
 */
#include "ui/copy_text_from_parent.h"

#include "core/registry.h"
#include "core/scene2d/text_label.h"

namespace pel {

PEL_REGISTER_COMPONENT(CopyTextFromParent) {}

void CopyTextFromParent::OnStart() {
    GameObject* parent = gameObject()->parent();
    source = parent ? parent->GetComponent<TextLabel>() : nullptr;
    target = GetComponent<TextLabel>();
}

void CopyTextFromParent::OnUpdate() {
    if (source && target) target->text = source->text;
}

}  // namespace pel
