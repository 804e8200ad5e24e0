#pragma once
// The frame-rate readout: the frame time smoothed over the last frames, shown as "59.8fps" over
// "16.72ms" in its interface text. It uses the real frame time, so a paused game still reads.
#include <string>

#include "core/object.h"

namespace pel {

class TextLabel;

class OnScreenDebugText : public Component {
public:
    float dt = 0;
    Ref<TextLabel> text;  // set on the scene object

    // "59.8fps\n16.72ms" for a smoothed frame time of 16.72 ms.
    static std::string Readout(float dt);

    void OnUpdate() override;
};

}  // namespace pel
