#pragma once

#include "engine/Object.h"
#include "engine/ObjectRegistry.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Camera;
class Transform;

enum class LoopType { Restart, Yoyo, Incremental };

namespace detail {

// One running tween or sequence. Owned by the tween list of the current engine (or by its sequence);
// Tween handles only observe it.
class TweenCore {
public:
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    // Moves to a position on the tween's own clock (delay included), firing callbacks on the way.
    void gotoPosition(double position);
    [[nodiscard]] double fullDuration() const noexcept;
    [[nodiscard]] bool targetAlive() const noexcept;
    [[nodiscard]] bool isSequence() const noexcept { return sequence_; }
    // Back to the start of the first loop, keeping the captured start values (sequence loops).
    void rewind();
    virtual void rewindChildren() {}
    void markKilled();

    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1; // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    std::optional<AnimationCurve> curve; // replaces the ease when set (read over 0..1)
    bool realTime = false;
    bool speedBased = false; // duration holds a speed (units per second) until the start values are known
    bool paused = false;
    std::string id;
    ObjectId target;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    double elapsed = 0.0; // driver clock for top-level tweens
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool nested = false;
    bool locked = false; // in a sequence that has started: no more changes to the timeline
    int completedLoops = 0;

protected:
    explicit TweenCore(bool sequence) : sequence_(sequence) {}
    // Captures start values, once, when the tween first passes its delay.
    virtual void startup() {}
    // Distance the tween travels from its start values, for speed-based tweens; negative when it has none.
    [[nodiscard]] virtual float travelDistance() const { return -1.0f; }
    // Applies progress: eased is the eased fraction of one loop, loop the loop index (for incremental loops).
    virtual void apply(float eased, int loop) = 0;
    // Sequences drive children by raw time rather than by an eased fraction.
    virtual void applyTime(double localTime, double previousTime, int loop) {
        (void)localTime;
        (void)previousTime;
        (void)loop;
    }

private:
    void applyLoopTime(double loopTime, int loop);
    bool sequence_ = false;
    double lastLoopTime_ = -1.0;
    int lastLoop_ = 0;
};

class SequenceCore;

} // namespace detail

// A weak handle to a tween: every call on a finished or killed tween is a harmless no-op.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    Tween& setEase(Ease ease);
    // The curve is read over time 0..1 of each loop.
    Tween& setEase(AnimationCurve curve);
    Tween& setDelay(float seconds);
    // loops -1 repeats forever.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    // true: unscaled time, keeps its pace in slow motion and at a zero time scale.
    Tween& setUpdate(bool realTime);
    // true: the duration given is a speed in units per second; the duration becomes distance / speed when the
    // tween starts. Only moves and jumps travel a distance; on other tweens, and inside sequences, it changes
    // nothing. A speed of 0 or less finishes at once.
    Tween& setSpeedBased(bool speedBased = true);
    Tween& setId(std::string id);
    Tween& setId(int id) { return setId(std::to_string(id)); }
    // Binds the tween's life to an object: it ends silently when the object is destroyed.
    Tween& setTarget(const Object& target);
    Tween& onStart(std::function<void()> callback);
    Tween& onUpdate(std::function<void()> callback);
    Tween& onStepComplete(std::function<void()> callback);
    Tween& onComplete(std::function<void()> callback);
    Tween& onKill(std::function<void()> callback);

    // Ends the tween; with complete it first jumps to its end value and runs onComplete.
    void kill(bool complete = false);
    // Jumps to the end (finite loops only).
    void complete();
    void pause();
    void play();

    [[nodiscard]] bool isActive() const noexcept;
    [[nodiscard]] bool isPlaying() const noexcept;
    // Finished while something still holds it (a sequence); a finished top-level tween is simply inactive.
    [[nodiscard]] bool isComplete() const noexcept;
    [[nodiscard]] float duration(bool includeLoops = true) const noexcept;
    [[nodiscard]] float elapsed() const noexcept;
    [[nodiscard]] std::string id() const;
    [[nodiscard]] std::shared_ptr<detail::TweenCore> core() const noexcept { return core_.lock(); }

protected:
    std::weak_ptr<detail::TweenCore> core_;
};

// A timeline of tweens, intervals and callbacks, itself a tween. Tweens added to it leave the top-level list and
// are driven by the sequence; build it in the frame it is created (it starts at the next tween update).
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

    Sequence& append(const Tween& tween);
    // Starts with the last appended or joined tween.
    Sequence& join(const Tween& tween);
    Sequence& insert(float atSeconds, const Tween& tween);
    Sequence& prepend(const Tween& tween);
    Sequence& appendInterval(float seconds);
    Sequence& prependInterval(float seconds);
    Sequence& appendCallback(std::function<void()> callback);
    Sequence& insertCallback(float atSeconds, std::function<void()> callback);

private:
    [[nodiscard]] std::shared_ptr<detail::SequenceCore> sequence() const;
};

// The tween factory and the kill functions of the current engine. Tweens advance once per frame after the
// LateUpdates, by the frame's scaled delta (or the unscaled one with setUpdate(true)); a tween created during a
// frame gets that frame's delta. Start values are taken when a tween first passes its delay.
class Tweens {
public:
    static Tween move(Transform& transform, const glm::vec3& to, float seconds);
    static Tween moveX(Transform& transform, float to, float seconds);
    static Tween moveY(Transform& transform, float to, float seconds);
    static Tween moveZ(Transform& transform, float to, float seconds);
    static Tween localMove(Transform& transform, const glm::vec3& to, float seconds);
    // A hop along an arc of height power above the straight line, repeated jumps times, ending at to.
    static Tween jump(Transform& transform, const glm::vec3& to, float power, int jumps, float seconds);
    static Tween localJump(Transform& transform, const glm::vec3& to, float power, int jumps, float seconds);
    static Tween scale(Transform& transform, const glm::vec3& to, float seconds);
    static Tween scale(Transform& transform, float to, float seconds);
    // To world euler angles (degrees) along the shortest turn.
    static Tween rotate(Transform& transform, const glm::vec3& toEulerDegrees, float seconds);
    static Tween localRotate(Transform& transform, const glm::vec3& toEulerDegrees, float seconds);
    static Tween rotateQuaternion(Transform& transform, const glm::quat& to, float seconds);
    static Tween punchScale(Transform& transform, const glm::vec3& punch, float seconds);
    static Tween fieldOfView(Camera& camera, float to, float seconds);

    // Alpha of anything with alpha()/setAlpha(float) or color()/setColor(Color) (UI images, texts, canvas
    // groups); the tween is bound to that object.
    template <class T> static Tween fade(T& target, float to, float seconds);
    static Tween fade(const Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                      float seconds);

    // Custom tweens; bind them with setTarget when the setter touches a scene object.
    static Tween to(std::function<float()> getter, std::function<void(float)> setter, float end, float seconds);
    static Tween to(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, const glm::vec3& end,
                    float seconds);
    // A value from..to handed to the setter (no getter).
    static Tween value(float from, float to, float seconds, std::function<void(float)> setter);
    static Tween delayedCall(float seconds, std::function<void()> callback);
    static Sequence sequence();

    // Number killed.
    static int kill(std::string_view id, bool complete = false);
    static int killTarget(const Object& target, bool complete = false);
    static void killAll(bool complete = false);
    [[nodiscard]] static bool isTweening(const Object& target);
    [[nodiscard]] static bool isTweening(std::string_view id);
    // Running top-level tweens (nested ones count with their sequence).
    [[nodiscard]] static int activeCount();
};

namespace detail {
Tween addTween(std::shared_ptr<TweenCore> core);

class FloatTween final : public TweenCore {
public:
    std::function<float()> getter;
    std::function<void(float)> setter;
    float start = 0.0f;
    float end = 0.0f;
    bool fixedStart = false;

private:
    void startup() override {
        if (!fixedStart && getter) {
            start = getter();
        }
    }
    void apply(float eased, int loop) override {
        const float span = end - start;
        if (setter) {
            setter(start + span * static_cast<float>(loop) + span * eased);
        }
    }
};
} // namespace detail

template <class T> Tween Tweens::fade(T& target, float to, float seconds) {
    Ref<T> ref(target);
    if constexpr (requires(T & t) {
                      t.alpha();
                      t.setAlpha(0.0f);
                  }) {
        return fade(
            target, [ref] { return ref ? ref->alpha() : 0.0f; },
            [ref](float alpha) {
                if (ref) {
                    ref->setAlpha(alpha);
                }
            },
            to, seconds);
    } else {
        return fade(
            target, [ref] { return ref ? ref->color().a : 0.0f; },
            [ref](float alpha) {
                if (ref) {
                    auto color = ref->color();
                    color.a = alpha;
                    ref->setColor(color);
                }
            },
            to, seconds);
    }
}

} // namespace engine
