#pragma once
// Text on the interface. Any TextLabel below a canvas is drawn in the interface pass inside its object's
// rectangle, with `pixelSize` read as canvas units per font pixel; code that sets the text of "every
// label among the children" finds world and interface labels alike. UiLabel is the interface flavour:
// one canvas unit per font pixel by default, vertical alignment in the rectangle, wrapping at its width,
// and an optional pointer catch.
#include "core/registry.h"
#include "core/scene2d/text_label.h"

namespace pel {

enum class TextVerticalAlign { Top, Middle, Bottom };
PEL_ENUM_NAMES(TextVerticalAlign, {"Top", TextVerticalAlign::Top}, {"Middle", TextVerticalAlign::Middle},
               {"Bottom", TextVerticalAlign::Bottom})

class UiLabel : public TextLabel {
public:
    UiLabel() { pixelSize = 1; }

    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
    bool wrap = true;             // at the rectangle's width when maxWidth is 0
    // Kept on one line within the rectangle's width: a text that would be wider at the player's text
    // size is drawn smaller, down to the label's own size (pixelSize) at the least. Takes the place of
    // wrapping.
    bool fitWidth = false;
    bool raycastTarget = false;   // labels let the pointer through to what they sit on
};

// Whether a label is drawn by the interface (it is below a canvas) rather than in the world.
bool IsInterfaceLabel(const TextLabel& label);

}  // namespace pel
