#pragma once
// Named sprite-animation states from data, and the controller that plays them on its object's sprite
// renderer. Playing the state that is already playing continues it (so calling Play every frame is fine).
// Frame events call OnAnimationEvent on the receivers of the same object.
#include <memory>
#include <string>
#include <vector>

#include "core/object.h"
#include "core/registry.h"
#include "core/scene2d/sprite_ref.h"

namespace pel {

class SpriteRenderer;

struct AnimationEvent {
    int frame = 0;
    std::string name;
};
PEL_RECORD_CODEC(AnimationEvent)

struct AnimationState {
    std::string name;
    std::vector<SpriteRef> frames;
    float fps = 8;
    bool loop = true;
    std::vector<AnimationEvent> events;
};
PEL_RECORD_CODEC(AnimationState)

// assets/animations/*.asset: "asset AnimationSet" with a list of states.
class AnimationSet : public DataAsset {
public:
    std::vector<AnimationState> states;
    const AnimationState* Find(const std::string& name) const {
        for (auto& s : states)
            if (s.name == name) return &s;
        return nullptr;
    }
};

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& name) = 0;
};

class AnimationController : public Component {
public:
    std::shared_ptr<AnimationSet> animations;
    std::string defaultState;
    float speed = 1;

    // Plays a state; the state already playing just continues. Unknown names log a warning once.
    void Play(const std::string& state);
    const std::string& currentState() const { return current_; }
    int currentFrame() const { return frame_; }
    bool isFinished() const { return finished_; }

    void OnStart() override;
    void OnUpdate() override;

private:
    void Show();
    std::string current_;
    const AnimationState* state_ = nullptr;
    float time_ = 0;
    int frame_ = 0;
    bool finished_ = false;
    std::string warned_;
};

}  // namespace pel
