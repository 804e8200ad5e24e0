/*
 * Registers the interface label's fields on top of those inherited from TextLabel, and tells
 * interface labels from world ones by searching for a canvas from the object upwards.
 */
#include "core/ui/ui_label.h"

#include "core/ui/ui_layout.h"

namespace pel {

PEL_REGISTER_COMPONENT(UiLabel) {
    type.Inherit<TextLabel>();
    type.Field("verticalAlignment", &UiLabel::verticalAlignment);
    type.Field("wrap", &UiLabel::wrap);
    type.Field("fitWidth", &UiLabel::fitWidth);
    type.Field("raycastTarget", &UiLabel::raycastTarget);
}

bool IsInterfaceLabel(const TextLabel& label) { return FindCanvas(label.gameObject()) != nullptr; }

}  // namespace pel
