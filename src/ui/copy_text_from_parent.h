#pragma once
// Mirrors the parent's label into this object's label each frame (a shadow under a changing text).
#include "core/object.h"

namespace pel {

class TextLabel;

class CopyTextFromParent : public Component {
public:
    Ref<TextLabel> source;  // on the parent, fetched before the first frame
    Ref<TextLabel> target;  // on this object, fetched before the first frame

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace pel
