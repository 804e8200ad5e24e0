#pragma once
// A timeline of tweens and callbacks that plays as one tween.
#include <functional>
#include <memory>
#include <vector>

#include "core/tween/tween_node.h"

namespace pel {

class SequenceNode final : public TweenNode {
public:
    explicit SequenceNode(TweenManager* manager) : TweenNode(manager) { easing.ease = Ease::Linear; }
    ~SequenceNode() override;

    // False (with a warning) when `member` cannot join: it has started, belongs elsewhere, or is this sequence.
    bool Insert(float at, const std::shared_ptr<TweenNode>& member);
    bool Append(const std::shared_ptr<TweenNode>& member) { return Insert(duration, member); }
    // At the start time of the tween added last.
    bool Join(const std::shared_ptr<TweenNode>& member) { return Insert(lastStart_, member); }
    void AppendInterval(float seconds);
    void InsertCallback(float at, std::function<void()> fn);
    void AppendCallback(std::function<void()> fn) { InsertCallback(duration, std::move(fn)); }

    bool HasTarget(const void* key) const override;
    bool IsSequence() const override { return true; }

protected:
    bool Begin() override;
    void Apply(int loop, double progress, bool forward, bool fire) override;
    void OnLoopWrap(bool forward) override;

private:
    struct Item {
        float at;
        std::shared_ptr<TweenNode> tween;  // null for a callback
        std::function<void()> callback;
    };

    bool CanEdit(const char* what) const;
    void AddItem(Item item);
    // Moves the playhead to `p`. Forward moves run members in timeline order and fire callbacks on the way;
    // backward moves run members in reverse order so the earliest member's start values win. A backward move
    // to 0 rewinds everything, so members and callbacks at time 0 run again on the next forward move.
    void MoveHeadForward(double p, bool fire);
    void StepHeadForward(double p, bool fire);
    void MoveHeadBackward(double p, bool fire);
    // Where a member's time on the timeline ends (or a callback's time), summed in float exactly as the
    // layout summed it, so the last member always counts as over when the sequence ends.
    static float EndOf(const Item& it) { return it.tween ? it.at + it.tween->TotalDuration() : it.at; }

    std::vector<Item> items_;  // sorted by `at`; equal times keep the order they were added in
    float lastStart_ = 0;
    double head_ = 0;
    bool headFresh_ = true;  // nothing at the playhead has run yet, so items at exactly `head_` are due
};

}  // namespace pel
