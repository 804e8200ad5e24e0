#pragma once
// Tweens that drive one value through a getter and a setter: plain values, text typing, shakes and punches,
// and the empty wait. Only the tween facility includes this header.
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/log.h"
#include "core/tween/shake_path.h"
#include "core/tween/text_typing.h"
#include "core/tween/tween_node.h"
#include "core/tween/tween_values.h"

namespace pel {

template <class T>
using TweenGetter = std::function<T()>;
template <class T>
using TweenSetter = std::function<void(const T&)>;

// Nothing but time: a wait, or the carrier of a delayed callback.
class WaitNode final : public TweenNode {
public:
    using TweenNode::TweenNode;

protected:
    bool Begin() override {
        GuardEndlessZeroLength();
        return true;
    }
    void Apply(int, double, bool, bool fire) override {
        if (fire && onUpdate) Fire(onUpdate);
    }
};

template <class T>
class PropertyNode : public TweenNode {
public:
    PropertyNode(TweenManager* manager, TweenGetter<T> get, TweenSetter<T> set, T endValue)
        : TweenNode(manager), getter(std::move(get)), setter(std::move(set)), end(std::move(endValue)) {}

    TweenGetter<T> getter;
    TweenSetter<T> setter;
    T start{};
    T end{};
    std::optional<T> givenStart;  // start here instead of at the value the target has when the tween starts

protected:
    // Distance covered, for speed-based timing.
    virtual float Distance() const = 0;
    virtual T Combine(const T& a, const T& b) const = 0;
    virtual void OnBegan() {}

    bool Begin() override {
        if (LifeExpired()) {
            Root()->KillSilently();
            return false;
        }
        T current = getter ? getter() : T{};
        if (Interrupted()) return false;
        if (from) {
            // The given value is where the tween starts; it goes to where the target is now.
            T given = end;
            end = current;
            start = relative ? Combine(current, given) : given;
        } else {
            start = givenStart ? *givenStart : current;
            if (relative) end = Combine(start, end);
        }
        if (speedBased) {
            const float speed = duration;
            if (!(speed > 0.0f)) Log::Warning("Tween: speed-based tween with speed <= 0 ends at once");
            duration = speed > 0.0f ? Distance() / speed : 0.0f;
        }
        GuardEndlessZeroLength();
        OnBegan();
        return true;
    }

    void Set(const T& v, bool fire) {
        if (LifeExpired()) {
            Root()->KillSilently();
            return;
        }
        if (setter) setter(v);
        if (fire && onUpdate && !Interrupted()) Fire(onUpdate);
    }

    float Progress(int loop, double progress) const {
        return float((loopType == LoopType::Yoyo && (loop & 1)) ? 1.0 - progress : progress);
    }
};

template <class T>
class LerpNode final : public PropertyNode<T> {
public:
    using PropertyNode<T>::PropertyNode;

protected:
    using V = TweenValue<T>;
    float Distance() const override { return V::Distance(this->start, this->end); }
    T Combine(const T& a, const T& b) const override { return V::Add(a, b); }

    void Apply(int loop, double progress, bool, bool fire) override {
        const float e = this->easing.Evaluate(this->Progress(loop, progress));
        T v = V::Lerp(this->start, this->end, e);
        if (this->loopType == LoopType::Incremental && loop > 0)
            v = V::Add(v, V::Scale(V::Sub(this->end, this->start), float(loop)));
        this->Set(v, fire);
    }
};

class TextNode final : public PropertyNode<std::string> {
public:
    using PropertyNode<std::string>::PropertyNode;
    bool richText = true;

protected:
    // Speed-based typing runs at `speed` characters of the target a second; un-typing to an empty target
    // counts the characters taken away.
    float Distance() const override {
        const size_t n = targetText_.Count() > 0 ? targetText_.Count() : startText_.Count();
        return float(n);
    }
    std::string Combine(const std::string& a, const std::string& b) const override { return a + b; }

    bool Begin() override {
        // The speed-based duration needs the character counts before the base class computes it.
        const bool wasSpeedBased = speedBased;
        speedBased = false;
        if (!PropertyNode::Begin()) return false;
        speedBased = wasSpeedBased;
        if (speedBased) {
            const float speed = duration;
            if (!(speed > 0.0f)) Log::Warning("Tween: speed-based typing with speed <= 0 ends at once");
            duration = speed > 0.0f ? Distance() / speed : 0.0f;
            GuardEndlessZeroLength();
        }
        return true;
    }
    void OnBegan() override {
        targetText_ = TypingText(end, richText);
        startText_ = TypingText(start, richText);
        shown_ = SIZE_MAX;
    }

    void Apply(int loop, double progress, bool, bool fire) override {
        float e = easing.Evaluate(Progress(loop, progress));
        e = e < 0.0f ? 0.0f : (e > 1.0f ? 1.0f : e);
        const size_t n = std::max(targetText_.Count(), startText_.Count());
        size_t k = size_t(e * float(n) + 1e-4f);
        if (k > n) k = n;
        if (k == shown_) {  // nothing new to show; skip the string work
            if (fire && onUpdate) Fire(onUpdate);
            return;
        }
        shown_ = k;
        Set(TypedText(targetText_, startText_, k), fire);
    }

private:
    TypingText targetText_, startText_;
    size_t shown_ = SIZE_MAX;
};

// T is float or Vec3; a float shake uses the x part of the path.
template <class T>
class ShakeNode final : public PropertyNode<T> {
public:
    // Snapping rounds only the axes the path moves, so a position shake in x and y keeps its depth.
    ShakeNode(TweenManager* manager, TweenGetter<T> get, TweenSetter<T> set, std::vector<Vec3> path, bool snap)
        : PropertyNode<T>(manager, std::move(get), std::move(set), T{}), path_(std::move(path)) {
        this->easing.ease = Ease::Linear;
        if (snap) {
            for (const Vec3& p : path_) {
                snap_[0] |= p.x != 0.0f;
                snap_[1] |= p.y != 0.0f;
                snap_[2] |= p.z != 0.0f;
            }
        }
    }

protected:
    float Distance() const override { return 0; }
    T Combine(const T& a, const T&) const override { return a; }

    bool Begin() override {
        // A shake always starts where its target is; relative, from and speed-based mean nothing here.
        this->from = false;
        this->relative = false;
        this->speedBased = false;
        this->givenStart.reset();
        return PropertyNode<T>::Begin();
    }

    void Apply(int loop, double progress, bool, bool fire) override {
        const float e = this->easing.Evaluate(this->Progress(loop, progress));
        if (e >= 1.0f || e <= 0.0f) {  // at rest: exactly the start value, never snapped away from it
            this->Set(this->start, fire);
            return;
        }
        const Vec3 o = SamplePath(path_, e);
        if constexpr (std::is_same_v<T, float>) {
            float v = this->start + o.x;
            if (snap_[0]) v = std::round(v);
            this->Set(v, fire);
        } else {
            Vec3 v = this->start + o;
            if (snap_[0]) v.x = std::round(v.x);
            if (snap_[1]) v.y = std::round(v.y);
            if (snap_[2]) v.z = std::round(v.z);
            this->Set(v, fire);
        }
    }

private:
    std::vector<Vec3> path_;
    bool snap_[3] = {false, false, false};
};

}  // namespace pel
