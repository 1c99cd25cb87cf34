/*
 * Changes values over time: the factories at the end build a core that reads, blends and writes
 * one value, and put it in the engine's tween list. Each frame the list advances the running cores
 * by scaled or unscaled time, and a core turns its position into a loop, an eased fraction and
 * callbacks. A sequence is a core as well, whose value is a timeline of child cores taken out of
 * that list. Handles refer to cores weakly, so calls on a dropped tween do nothing. Delay, loops
 * and timelines have to be set before the first update locks the core.
 */
#include "engine/anim/Tween.h"

#include "engine/Engine.h"
#include "engine/EngineSystem.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace detail {

// ---- TweenCore ----

double TweenCore::fullDuration() const noexcept {
    if (loops < 0) {
        return std::numeric_limits<double>::infinity();
    }
    // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5 seconds.
    return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

bool TweenCore::targetAlive() const noexcept {
    // A tween without a target, such as one made from plain getter and setter functions, has no
    // lifetime to follow and counts as alive.
    if (target.isNull()) {
        return true;
    }
    const Object* object = ObjectRegistry::resolve(target);
    return object != nullptr && object->isAlive();
}

void TweenCore::markKilled() {
    if (killed) {
        return;
    }
    // Set before the callback runs, so a callback that kills the same tween returns at the check
    // above. Moving the callback out also keeps it valid while it runs, even if it assigns a new
    // one.
    killed = true;
    if (onKill) {
        std::function<void()> callback = std::move(onKill);
        callback();
    }
}

// Clears the progress but leaves started set, so a replay reuses the start values captured the
// first time. The -1 lies before any timeline time, which lets callbacks placed at 0 fire again.
void TweenCore::rewind() {
    completed = false;
    completedLoops = 0;
    lastLoopTime_ = -1.0;
    lastLoop_ = 0;
}

// Shows the state at loopTime seconds into the given loop. With Yoyo the odd loops run backwards.
// A sequence passes the time on to its children; other tweens turn it into an eased fraction for
// apply().
void TweenCore::applyLoopTime(double loopTime, int loop) {
    const bool backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
    if (sequence_) {
        const double d = duration;
        double t = backwards ? d - loopTime : loopTime;
        if (loop != lastLoop_) {
            // Close the previous pass at its boundary before starting the new one.
            const bool lastBackwards = loopType == LoopType::Yoyo && (lastLoop_ % 2) == 1;
            // Without this step, children or callbacks between the last frame's time and the
            // boundary would be skipped. A forward pass is closed at d, a backward one at 0.
            applyTime(lastBackwards ? 0.0 : d, lastLoopTime_, lastLoop_);
            if (loopType != LoopType::Yoyo) {
                rewindChildren();
            }
            // A Yoyo pass goes on from the boundary where the last one stopped, so the time is
            // seen moving away from it. Other loop types start afresh, before time 0.
            lastLoopTime_ = loopType == LoopType::Yoyo ? (lastBackwards ? 0.0 : d) : -1.0;
            lastLoop_ = loop;
        }
        // The ease bends the timeline itself: halfway through a 4 second sequence InQuad gives
        // 0.25, so the children are shown at 1 second rather than 2.
        if (ease != Ease::Linear && ease != Ease::Unset && d > 0.0) {
            t = evaluateEase(ease, static_cast<float>(t / d)) * d;
        }
        applyTime(t, lastLoopTime_, loop);
        lastLoopTime_ = t;
        return;
    }
    // A zero duration goes straight to the end value and avoids the division. The clamp keeps
    // rounding in the division from leaving the curve's range.
    float fraction = duration > 0.0f ? static_cast<float>(loopTime / duration) : 1.0f;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (backwards) {
        fraction = 1.0f - fraction;
    }
    const float eased = curve ? curve->evaluate(fraction) : evaluateEase(ease, fraction);
    // Only Incremental passes the loop number on, so that each loop builds on the one before;
    // other types start from the same value in every loop.
    apply(eased, loopType == LoopType::Incremental ? loop : 0);
}

// Moves the tween to a position in seconds that includes the delay. The tween list calls it with
// growing positions, a sequence may also call it with smaller ones, and finish() and complete()
// jump to the end. Callbacks run from here and may kill the tween, hence the repeated checks of
// killed.
void TweenCore::gotoPosition(double position) {
    if (killed) {
        return;
    }
    // During the delay nothing is written and onStart does not run. A position equal to the delay
    // counts as the start.
    if (position < delay) {
        return;
    }
    // The start value is read here rather than at creation, so a delayed tween sets off from
    // wherever its target is by then.
    if (!started) {
        started = true;
        startup();
        // With speedBased the duration field holds a speed until now: distance 10 at speed 5
        // becomes 2 seconds. Nested tweens keep their duration, because the sequence has already
        // laid out its timeline with it. A negative distance leaves the duration alone.
        if (speedBased && !nested) {
            const float distance = travelDistance();
            if (distance >= 0.0f) {
                const float speed = duration;
                duration = speed > 0.0f ? distance / speed : 0.0f;
            }
        }
        if (onStart) {
            onStart();
        }
        if (killed) {
            return;
        }
    }
    const double local = position - delay;
    const double d = duration;
    // Past the end the last loop is applied at its full length, so a long frame still lands
    // exactly on the final value. With Yoyo and 2 loops that last loop runs backwards, which ends
    // at the start value.
    if (loops >= 0 && local >= d * loops) {
        const int lastLoop = std::max(loops - 1, 0);
        applyLoopTime(d, lastLoop);
        // A sequence keeps positioning children that have ended. Their value is written again, but
        // the completion callbacks run once.
        if (completed) {
            return;
        }
        completed = true;
        completedLoops = loops;
        if (onUpdate) {
            onUpdate();
        }
        if (onStepComplete && !killed) {
            onStepComplete();
        }
        if (onComplete && !killed) {
            onComplete();
        }
        return;
    }
    // A sequence playing backwards can bring an ended child back inside its range, after which it
    // may complete again.
    completed = false;
    int loop = 0;
    double loopTime = local;
    if (d > 0.0) {
        // With delay 1, duration 2 and 3 loops, position 6 gives local 5, so loop is 2 and
        // loopTime is 1. The duration test avoids dividing by zero in an endless tween.
        loop = static_cast<int>(std::floor(local / d));
        loopTime = local - loop * d;
    }
    // Runs onStepComplete once when a loop boundary is passed, even if one long frame crossed
    // several of them.
    if (loop > completedLoops) {
        completedLoops = loop;
        if (onStepComplete) {
            onStepComplete();
        }
        if (killed) {
            return;
        }
    }
    applyLoopTime(loopTime, loop);
    if (onUpdate && !killed) {
        onUpdate();
    }
}

// ---- Sequence ----

class SequenceCore final : public TweenCore {
public:
    // Linear leaves the timeline unbent, so children play at the times they were given.
    SequenceCore() : TweenCore(true) { ease = Ease::Linear; }

    struct Item {
        double at = 0.0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
    };
    std::vector<Item> items;
    double lastStart = 0.0;

    // Places a tween and stretches the sequence only if it ends later. After a 2 second append,
    // joining a 3 second tween starts it at 0 and makes the duration 3, where the next append
    // begins.
    void add(double at, std::shared_ptr<TweenCore> tween) {
        lastStart = at;
        const double end = at + (tween ? tween->fullDuration() : 0.0);
        items.push_back({at, std::move(tween), {}});
        duration = static_cast<float>(std::max<double>(duration, end));
    }
    // Moves the whole timeline later to make room at the front. lastStart moves along, so a
    // following join still meets the same tween.
    void shift(double seconds) {
        for (Item& item : items) {
            item.at += seconds;
        }
        lastStart += seconds;
        duration += static_cast<float>(seconds);
    }

private:
    void apply(float, int) override {}
    void rewindChildren() override {
        // Walked from last to first, so when several children change the same value, the earliest
        // one writes its start value last and that is what remains.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (it->tween && it->tween->started) {
                // Back to the start values, as a restarted loop shows them, before the timeline runs again.
                it->tween->rewind();
                it->tween->rewindChildren();
                it->tween->gotoPosition(it->tween->delay);
                // Cleared a second time because going to the start can itself leave progress
                // behind: a child of zero duration completes there at once.
                it->tween->rewind();
            }
        }
    }
    // Brings the items to the time local, given the time shown before. The direction of play
    // follows from comparing the two.
    void applyTime(double local, double previous, int) override {
        for (std::size_t i = 0; i < items.size() && !killed; ++i) {
            // Copies: a callback may add to the list or kill the sequence.
            const double at = items[i].at;
            if (items[i].callback) {
                // The range excludes the previous time and includes the new one, so a callback on
                // a frame's exact time fires once: at 1.0 it runs for the step 0.9 to 1.0 and not
                // for 1.0 to 1.1. Backward passes run no callbacks.
                if (local >= previous && previous < at && at <= local) {
                    std::function<void()> callback = items[i].callback;
                    callback();
                }
                continue;
            }
            std::shared_ptr<TweenCore> child = items[i].tween;
            if (!child || child->killed) {
                continue;
            }
            // A child whose target has gone is dropped without its onKill, while the rest of the
            // timeline keeps its timing.
            if (!child->targetAlive()) {
                child->killed = true;
                continue;
            }
            if (local >= at) {
                // Limited to the child's full length, so one that ended earlier rests on its last
                // value.
                child->gotoPosition(std::min(local - at, child->fullDuration()));
            } else if (child->started && previous > local) {
                // Playing backwards past the child's start puts its start value back; otherwise it
                // would stay at the value of the frame before.
                child->gotoPosition(child->delay);
            }
        }
    }
};

// ---- The engine's tween list ----

class TweenSystem final : public EngineSystem {
public:
    static TweenSystem& get() {
        Engine& engine = Engine::current();
        if (TweenSystem* system = engine.system<TweenSystem>()) {
            return *system;
        }
        return engine.addSystem(std::make_unique<TweenSystem>());
    }
    // Unlike get(), creates nothing, so queries and kills work without a system or an engine.
    static TweenSystem* find() noexcept { return Engine::exists() ? Engine::current().system<TweenSystem>() : nullptr; }

    void tweens() override {
        updating_ = true;
        // Tweens added by callbacks during this walk lie past the count and get their first step
        // next frame.
        const std::size_t count = list_.size();
        const float scaled = Time::scaledDelta();
        const float unscaled = Time::unscaledDelta();
        for (std::size_t i = 0; i < count; ++i) {
            // The copy keeps the core alive and stays valid if a callback adds a tween and the
            // vector reallocates.
            std::shared_ptr<TweenCore> core = list_[i];
            if (core->killed || core->completed || core->nested) {
                continue;
            }
            if (!core->targetAlive()) {
                // The target is gone: end quietly, its callbacks would only touch a dead object.
                core->killed = true;
                continue;
            }
            if (core->paused) {
                continue;
            }
            // From the first step on, delay, loops, speed mode and a sequence's contents are
            // fixed, since elapsed is measured against them. A tween paused from the beginning is
            // not locked yet.
            core->locked = true;
            core->elapsed += core->realTime ? unscaled : scaled;
            core->gotoPosition(core->elapsed);
        }
        updating_ = false;
        compact();
    }

    void add(std::shared_ptr<TweenCore> core) { list_.push_back(std::move(core)); }
    void compact() {
        // Erasing during the walk would shift the indices it uses. tweens() clears the flag and
        // calls this again, so nothing stays behind.
        if (!updating_) {
            std::erase_if(list_, [](const std::shared_ptr<TweenCore>& core) {
                // Nested cores can go because their sequence holds its own shared pointer to them.
                return core->killed || core->completed || core->nested;
            });
        }
    }
    [[nodiscard]] const std::vector<std::shared_ptr<TweenCore>>& list() const noexcept { return list_; }

private:
    std::vector<std::shared_ptr<TweenCore>> list_;
    bool updating_ = false;
};

// Hands ownership to the list and returns a handle that does not keep the core alive. Without an
// engine the core is dropped and the handle is empty, on which the setters do nothing.
Tween addTween(std::shared_ptr<TweenCore> core) {
    if (!Engine::exists()) {
        Log::error("Tweens: no engine is running; the tween is dropped");
        return Tween();
    }
    std::weak_ptr<TweenCore> weak = core;
    TweenSystem::get().add(std::move(core));
    return Tween(std::move(weak));
}

namespace {

// Blends a vector between the value found at the start and end. It serves position, local position
// and scale, as well as free getter and setter pairs.
class Vec3Tween final : public TweenCore {
public:
    std::function<glm::vec3()> getter;
    std::function<void(const glm::vec3&)> setter;
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    // Which components the tween writes (moveX and friends leave the others as they are).
    glm::bvec3 mask{true};

private:
    void startup() override { start = getter ? getter() : glm::vec3(0.0f); }
    [[nodiscard]] float travelDistance() const override {
        glm::vec3 span = end - start;
        for (int axis = 0; axis < 3; ++axis) {
            // Axes the tween does not write must not count towards the distance; their end values
            // are just the zeros moveAxis() left there.
            if (!mask[axis]) {
                span[axis] = 0.0f;
            }
        }
        return glm::length(span);
    }
    void apply(float eased, int loop) override {
        if (!setter) {
            return;
        }
        const glm::vec3 span = end - start;
        // For Incremental each finished loop adds a full span: from 0 to 2, loop 3 at eased 0.5
        // gives 0 + 6 + 1 = 7.
        glm::vec3 value = start + span * static_cast<float>(loop) + span * eased;
        if (!glm::all(mask)) {
            // The other axes are read afresh at every step, so separate tweens or game code can
            // move them at the same time without being overwritten.
            const glm::vec3 now = getter ? getter() : glm::vec3(0.0f);
            for (int axis = 0; axis < 3; ++axis) {
                if (!mask[axis]) {
                    value[axis] = now[axis];
                }
            }
        }
        setter(value);
    }
};

// Moves along a straight line and adds hops in y, each with height power.
class JumpTween final : public TweenCore {
public:
    std::function<glm::vec3()> getter;
    std::function<void(const glm::vec3&)> setter;
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    float power = 0.0f;
    int jumps = 1;

private:
    void startup() override { start = getter ? getter() : glm::vec3(0.0f); }
    [[nodiscard]] float travelDistance() const override { return glm::length(end - start); }
    void apply(float eased, int) override {
        if (!setter) {
            return;
        }
        glm::vec3 value = start + (end - start) * eased;
        // With 2 jumps, eased 0.25 gives hops 0.5 and phase 0.5, so the added height is power * 4
        // * 0.25, the full power. At 1 or beyond no height is added, also when an ease overshoots.
        const float hops = eased * static_cast<float>(jumps);
        const float phase = hops - std::floor(hops);
        // Each hop rises and falls like a thrown body (a parabola), landing exactly on the line.
        if (eased < 1.0f) {
            value.y += power * 4.0f * phase * (1.0f - phase);
        }
        setter(value);
    }
};

class QuatTween final : public TweenCore {
public:
    std::function<glm::quat()> getter;
    std::function<void(const glm::quat&)> setter;
    glm::quat start{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat end{1.0f, 0.0f, 0.0f, 0.0f};

private:
    void startup() override {
        start = getter ? getter() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        // A quaternion and its negative are the same rotation, but blending towards the one with a
        // negative dot product would take the long way.
        if (glm::dot(start, end) < 0.0f) {
            end = -end; // the shorter way round
        }
    }
    void apply(float eased, int) override {
        if (setter) {
            setter(glm::normalize(glm::slerp(start, end, eased)));
        }
    }
};

// Swings a vector around its start value and has no end value of its own.
class PunchTween final : public TweenCore {
public:
    std::function<glm::vec3()> getter;
    std::function<void(const glm::vec3&)> setter;
    glm::vec3 start{0.0f};
    glm::vec3 punch{0.0f};

private:
    void startup() override { start = getter ? getter() : glm::vec3(0.0f); }
    void apply(float eased, int) override {
        if (setter) {
            // A damped swing that returns to where it began.
            const float swing = std::sin(eased * 3.14159265f * 4.0f) * (1.0f - eased);
            setter(start + punch * swing);
        }
    }
};

// Writes no value; delayedCall() uses it for its timing and onComplete alone.
class CallTween final : public TweenCore {
    void apply(float, int) override {}
};

Transform* checked(Transform& transform) {
    return &transform;
}

// Builds a tween on one getter and setter pair of a transform, named by member pointers. It is
// returned before being listed, so moveAxis() can still set the mask.
std::shared_ptr<Vec3Tween> vec3Tween(Transform& transform, glm::vec3 (Transform::*get)() const noexcept,
                                     void (Transform::*set)(const glm::vec3&) noexcept, const glm::vec3& to,
                                     float seconds) {
    auto core = std::make_shared<Vec3Tween>();
    // The lambdas hold a Ref and check it at each use, because the transform may be destroyed
    // while the tween lives.
    Ref<Transform> ref(checked(transform));
    core->getter = [ref, get] { return ref ? (ref.get()->*get)() : glm::vec3(0.0f); };
    core->setter = [ref, set](const glm::vec3& value) {
        if (Transform* t = ref.get()) {
            (t->*set)(value);
        }
    };
    core->end = to;
    core->duration = std::max(seconds, 0.0f);
    // The target is what ends the tween with its transform and what killTarget() and isTweening()
    // match.
    core->target = transform.id();
    return core;
}

Tween moveAxis(Transform& transform, int axis, float to, float seconds) {
    glm::vec3 end(0.0f);
    end[axis] = to;
    auto core = vec3Tween(transform, &Transform::position, &Transform::setPosition, end, seconds);
    core->mask = glm::bvec3(axis == 0, axis == 1, axis == 2);
    return addTween(core);
}

std::shared_ptr<JumpTween> jumpTween(Transform& transform, bool local, const glm::vec3& to, float power, int jumps,
                                     float seconds) {
    auto core = std::make_shared<JumpTween>();
    Ref<Transform> ref(transform);
    core->getter = [ref, local] { return ref ? (local ? ref->localPosition() : ref->position()) : glm::vec3(0.0f); };
    core->setter = [ref, local](const glm::vec3& value) {
        if (Transform* t = ref.get()) {
            local ? t->setLocalPosition(value) : t->setPosition(value);
        }
    };
    core->end = to;
    core->power = power;
    // At least one hop, so zero or negative counts still give a jump.
    core->jumps = std::max(jumps, 1);
    core->duration = std::max(seconds, 0.0f);
    core->target = transform.id();
    return core;
}

Tween rotateTween(Transform& transform, bool local, const glm::quat& to, float seconds) {
    auto core = std::make_shared<QuatTween>();
    Ref<Transform> ref(transform);
    core->getter = [ref, local] {
        return ref ? (local ? ref->localRotation() : ref->rotation()) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    };
    core->setter = [ref, local](const glm::quat& value) {
        if (Transform* t = ref.get()) {
            local ? t->setLocalRotation(value) : t->setRotation(value);
        }
    };
    core->end = to;
    core->duration = std::max(seconds, 0.0f);
    core->target = transform.id();
    return addTween(core);
}

} // namespace
} // namespace detail

// ---- Tween handle ----

Tween& Tween::setEase(Ease ease) {
    if (auto core = core_.lock()) {
        // Unset is replaced here, which means a sequence given Unset gets the default curve over
        // its whole timeline.
        core->ease = ease == Ease::Unset ? kDefaultEase : ease;
        // A curve takes precedence over the ease when the value is applied, so it has to go for
        // the new ease to show.
        core->curve.reset();
    }
    return *this;
}
Tween& Tween::setEase(AnimationCurve curve) {
    if (auto core = core_.lock()) {
        core->curve = std::move(curve);
    }
    return *this;
}
Tween& Tween::setDelay(float seconds) {
    // Ignored once the tween has been stepped, because a changed delay would make the position
    // jump.
    if (auto core = core_.lock(); core && !core->locked) {
        core->delay = std::max(seconds, 0.0f);
    }
    return *this;
}
Tween& Tween::setLoops(int loops, LoopType type) {
    if (auto core = core_.lock(); core && !core->locked) {
        // Any negative count means forever and 0 counts as one pass.
        core->loops = loops < 0 ? -1 : std::max(loops, 1);
        core->loopType = type;
    }
    return *this;
}
Tween& Tween::setSpeedBased(bool speedBased) {
    if (auto core = core_.lock(); core && !core->locked) {
        core->speedBased = speedBased;
    }
    return *this;
}
Tween& Tween::setUpdate(bool realTime) {
    if (auto core = core_.lock()) {
        core->realTime = realTime;
    }
    return *this;
}
Tween& Tween::setId(std::string id) {
    if (auto core = core_.lock()) {
        core->id = std::move(id);
    }
    return *this;
}
Tween& Tween::setTarget(const Object& target) {
    if (auto core = core_.lock()) {
        // Replaces the target a factory set, and with it the object whose destruction ends the
        // tween.
        core->target = target.id();
    }
    return *this;
}
Tween& Tween::onStart(std::function<void()> callback) {
    if (auto core = core_.lock()) {
        core->onStart = std::move(callback);
    }
    return *this;
}
Tween& Tween::onUpdate(std::function<void()> callback) {
    if (auto core = core_.lock()) {
        core->onUpdate = std::move(callback);
    }
    return *this;
}
Tween& Tween::onStepComplete(std::function<void()> callback) {
    if (auto core = core_.lock()) {
        core->onStepComplete = std::move(callback);
    }
    return *this;
}
Tween& Tween::onComplete(std::function<void()> callback) {
    if (auto core = core_.lock()) {
        core->onComplete = std::move(callback);
    }
    return *this;
}
Tween& Tween::onKill(std::function<void()> callback) {
    if (auto core = core_.lock()) {
        core->onKill = std::move(callback);
    }
    return *this;
}

namespace {
// Ends a tween for good, first jumping to its end if asked. The jump is skipped for endless
// tweens, which have no end, for completed ones and for those whose target is gone. onComplete
// therefore runs before onKill.
void finish(const std::shared_ptr<detail::TweenCore>& core, bool complete) {
    if (!core || core->killed) {
        return;
    }
    if (complete && core->loops >= 0 && !core->completed && core->targetAlive()) {
        core->elapsed = core->fullDuration();
        core->gotoPosition(core->elapsed);
    }
    core->markKilled();
    if (auto* system = detail::TweenSystem::find()) {
        system->compact();
    }
}
} // namespace

void Tween::kill(bool complete) {
    finish(core_.lock(), complete);
}

void Tween::complete() {
    auto core = core_.lock();
    // Nested tweens are left alone, as their sequence decides their position; endless ones have no
    // end to go to.
    if (!core || core->killed || core->completed || core->loops < 0 || core->nested) {
        return;
    }
    core->elapsed = core->fullDuration();
    core->gotoPosition(core->elapsed);
    if (auto* system = detail::TweenSystem::find()) {
        system->compact();
    }
}

void Tween::pause() {
    if (auto core = core_.lock()) {
        core->paused = true;
    }
}
void Tween::play() {
    if (auto core = core_.lock()) {
        core->paused = false;
    }
}
bool Tween::isActive() const noexcept {
    auto core = core_.lock();
    return core && !core->killed && !core->completed;
}
bool Tween::isPlaying() const noexcept {
    auto core = core_.lock();
    return core && !core->killed && !core->completed && !core->paused;
}
bool Tween::isComplete() const noexcept {
    auto core = core_.lock();
    return core && core->completed;
}
float Tween::duration(bool includeLoops) const noexcept {
    auto core = core_.lock();
    if (!core) {
        return 0.0f;
    }
    if (!includeLoops) {
        return core->duration;
    }
    // Covers the loops but not the delay, unlike fullDuration().
    return core->loops < 0 ? std::numeric_limits<float>::infinity() : core->duration * static_cast<float>(core->loops);
}
float Tween::elapsed() const noexcept {
    auto core = core_.lock();
    // Counted from the end of the delay, so it stays 0 while the tween waits.
    return core ? static_cast<float>(std::max(0.0, core->elapsed - core->delay)) : 0.0f;
}
std::string Tween::id() const {
    auto core = core_.lock();
    return core ? core->id : std::string();
}

// ---- Sequence handle ----

std::shared_ptr<detail::SequenceCore> Sequence::sequence() const {
    auto core = core_.lock();
    // Gives the timeline for editing, or nullptr once the sequence has been stepped or killed. The
    // builder calls below then leave both the timeline and the passed tween untouched.
    if (!core || !core->isSequence() || core->locked || core->killed) {
        if (core && core->locked) {
            Log::warning("Sequence: it has started; its timeline can no longer change");
        }
        return nullptr;
    }
    return std::static_pointer_cast<detail::SequenceCore>(core);
}

namespace {
// Takes a tween out of the top-level list so only the sequence drives it.
std::shared_ptr<detail::TweenCore> adopt(const Tween& tween, const detail::SequenceCore& into) {
    auto core = tween.core();
    // The last test keeps a sequence from holding itself, which would recurse when played and
    // never be freed.
    if (!core || core->killed || core->nested || core->locked || core.get() == &into) {
        Log::warning("Sequence: a finished, started or already nested tween cannot be added");
        return nullptr;
    }
    // An endless child would make the sequence's duration infinite, and nothing could be appended
    // after it.
    if (core->loops < 0) {
        Log::warning("Sequence: a tween that loops forever is added once");
        core->loops = 1;
    }
    // Marked before compact(), which drops nested cores. If a walk is under way the removal waits,
    // and the walk skips the core because of this flag.
    core->nested = true;
    if (auto* system = detail::TweenSystem::find()) {
        system->compact();
    }
    return core;
}
} // namespace

Sequence& Sequence::append(const Tween& tween) {
    if (auto seq = sequence()) {
        if (auto core = adopt(tween, *seq)) {
            seq->add(seq->duration, std::move(core));
        }
    }
    return *this;
}
Sequence& Sequence::join(const Tween& tween) {
    if (auto seq = sequence()) {
        if (auto core = adopt(tween, *seq)) {
            // Starts together with the tween placed last: after appends of 2 and 3 seconds, a
            // joined tween starts at 2.
            seq->add(seq->lastStart, std::move(core));
        }
    }
    return *this;
}
Sequence& Sequence::insert(float atSeconds, const Tween& tween) {
    if (auto seq = sequence()) {
        if (auto core = adopt(tween, *seq)) {
            seq->add(std::max(atSeconds, 0.0f), std::move(core));
        }
    }
    return *this;
}
Sequence& Sequence::prepend(const Tween& tween) {
    if (auto seq = sequence()) {
        if (auto core = adopt(tween, *seq)) {
            // Everything moves back by the full length, delay and loops included. Prepending 1.5
            // seconds to a 3 second sequence moves its first item from 0 to 1.5 and its end to
            // 4.5. The shift already lengthens the sequence, so add() is not used.
            const double span = core->fullDuration();
            seq->shift(span);
            seq->items.insert(seq->items.begin(), {0.0, std::move(core), {}});
            seq->lastStart = 0.0;
        }
    }
    return *this;
}
Sequence& Sequence::appendInterval(float seconds) {
    if (auto seq = sequence()) {
        // Only the end moves. lastStart stays, so a join after the interval still lines up with
        // the tween before it.
        seq->duration += std::max(seconds, 0.0f);
    }
    return *this;
}
Sequence& Sequence::prependInterval(float seconds) {
    if (auto seq = sequence()) {
        seq->shift(std::max(seconds, 0.0f));
    }
    return *this;
}
Sequence& Sequence::appendCallback(std::function<void()> callback) {
    if (auto seq = sequence()) {
        // Takes no time and leaves lastStart alone, so a later join pairs with the last tween, not
        // with the callback.
        seq->items.push_back({seq->duration, nullptr, std::move(callback)});
    }
    return *this;
}
Sequence& Sequence::insertCallback(float atSeconds, std::function<void()> callback) {
    if (auto seq = sequence()) {
        seq->items.push_back({std::max(atSeconds, 0.0f), nullptr, std::move(callback)});
    }
    return *this;
}

// ---- Factories ----

Tween Tweens::move(Transform& transform, const glm::vec3& to, float seconds) {
    return detail::addTween(detail::vec3Tween(transform, &Transform::position, &Transform::setPosition, to, seconds));
}
Tween Tweens::moveX(Transform& transform, float to, float seconds) {
    return detail::moveAxis(transform, 0, to, seconds);
}
Tween Tweens::moveY(Transform& transform, float to, float seconds) {
    return detail::moveAxis(transform, 1, to, seconds);
}
Tween Tweens::moveZ(Transform& transform, float to, float seconds) {
    return detail::moveAxis(transform, 2, to, seconds);
}
Tween Tweens::localMove(Transform& transform, const glm::vec3& to, float seconds) {
    return detail::addTween(
        detail::vec3Tween(transform, &Transform::localPosition, &Transform::setLocalPosition, to, seconds));
}
Tween Tweens::jump(Transform& transform, const glm::vec3& to, float power, int jumps, float seconds) {
    return detail::addTween(detail::jumpTween(transform, false, to, power, jumps, seconds));
}
Tween Tweens::localJump(Transform& transform, const glm::vec3& to, float power, int jumps, float seconds) {
    return detail::addTween(detail::jumpTween(transform, true, to, power, jumps, seconds));
}
Tween Tweens::scale(Transform& transform, const glm::vec3& to, float seconds) {
    return detail::addTween(
        detail::vec3Tween(transform, &Transform::localScale, &Transform::setLocalScale, to, seconds));
}
Tween Tweens::scale(Transform& transform, float to, float seconds) {
    return scale(transform, glm::vec3(to), seconds);
}
Tween Tweens::rotate(Transform& transform, const glm::vec3& toEulerDegrees, float seconds) {
    // The angles become one rotation, reached by the shorter way: from no rotation, 270 degrees
    // about an axis turns 90 degrees the other way, and 360 does not turn at all.
    return detail::rotateTween(transform, false, Transform::fromEuler(toEulerDegrees), seconds);
}
Tween Tweens::localRotate(Transform& transform, const glm::vec3& toEulerDegrees, float seconds) {
    return detail::rotateTween(transform, true, Transform::fromEuler(toEulerDegrees), seconds);
}
Tween Tweens::rotateQuaternion(Transform& transform, const glm::quat& to, float seconds) {
    return detail::rotateTween(transform, false, to, seconds);
}
Tween Tweens::punchScale(Transform& transform, const glm::vec3& punch, float seconds) {
    auto core = std::make_shared<detail::PunchTween>();
    Ref<Transform> ref(transform);
    core->getter = [ref] { return ref ? ref->localScale() : glm::vec3(1.0f); };
    core->setter = [ref](const glm::vec3& value) {
        if (Transform* t = ref.get()) {
            t->setLocalScale(value);
        }
    };
    core->punch = punch;
    core->duration = std::max(seconds, 0.0f);
    // The swing carries its own fading, which the default ease would distort by rushing through
    // the first half.
    core->ease = Ease::Linear;
    core->target = transform.id();
    return detail::addTween(core);
}

Tween Tweens::fieldOfView(Camera& camera, float to, float seconds) {
    Ref<Camera> ref(camera);
    Tween tween = Tweens::to([ref] { return ref ? ref->fieldOfView() : 0.0f; },
                             [ref](float value) {
                                 if (Camera* c = ref.get()) {
                                     c->setFieldOfView(value);
                                 }
                             },
                             to, seconds);
    // The general factory sets no target; without this one the tween would run on after the camera
    // is gone.
    tween.setTarget(camera);
    return tween;
}

// The target is not touched here. It only ties the tween to the object's lifetime and to lookups
// by target, while the two functions do the fading.
Tween Tweens::fade(const Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                   float seconds) {
    Tween tween = Tweens::to(std::move(getter), std::move(setter), to, seconds);
    tween.setTarget(target);
    return tween;
}

Tween Tweens::to(std::function<float()> getter, std::function<void(float)> setter, float end, float seconds) {
    auto core = std::make_shared<detail::FloatTween>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->end = end;
    core->duration = std::max(seconds, 0.0f);
    return detail::addTween(core);
}

Tween Tweens::to(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, const glm::vec3& end,
                 float seconds) {
    auto core = std::make_shared<detail::Vec3Tween>();
    core->getter = std::move(getter);
    // The wrapper itself is never empty, so the tween's own test for a missing setter cannot see
    // an empty function, and it is tested here.
    core->setter = [set = std::move(setter)](const glm::vec3& value) {
        if (set) {
            set(value);
        }
    };
    core->end = end;
    core->duration = std::max(seconds, 0.0f);
    return detail::addTween(core);
}

Tween Tweens::value(float from, float to, float seconds, std::function<void(float)> setter) {
    auto core = std::make_shared<detail::FloatTween>();
    core->setter = std::move(setter);
    core->start = from;
    core->end = to;
    // There is no getter to ask for a start value, so the one given above is marked as fixed.
    core->fixedStart = true;
    core->duration = std::max(seconds, 0.0f);
    return detail::addTween(core);
}

Tween Tweens::delayedCall(float seconds, std::function<void()> callback) {
    auto core = std::make_shared<detail::CallTween>();
    // With no duration, the first step that reaches the delay completes the tween and runs the
    // callback.
    core->duration = 0.0f;
    core->delay = std::max(seconds, 0.0f);
    core->onComplete = std::move(callback);
    return detail::addTween(core);
}

Sequence Tweens::sequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    // Listed at once, so it begins to play at the next update; fill it before then, or nest it in
    // another sequence.
    return Sequence(detail::addTween(core).core());
}

namespace {
// Ends the listed tweens that match and returns how many. Nested tweens are passed over, as they
// end with their sequence.
template <class Match> int killWhere(Match match, bool complete) {
    auto* system = detail::TweenSystem::find();
    if (system == nullptr) {
        return 0;
    }
    // A copy: completing a tween may start or kill others.
    const std::vector<std::shared_ptr<detail::TweenCore>> list = system->list();
    int killed = 0;
    for (const auto& core : list) {
        // Checked for each core in turn, since finishing an earlier one may have killed or nested
        // this one after the copy was made.
        if (!core->killed && !core->completed && !core->nested && match(*core)) {
            finish(core, complete);
            ++killed;
        }
    }
    return killed;
}
} // namespace

int Tweens::kill(std::string_view id, bool complete) {
    // An empty id matches nothing; otherwise it would kill all the tweens that were never given
    // one.
    return killWhere([id](const detail::TweenCore& core) { return !id.empty() && core.id == id; }, complete);
}
int Tweens::killTarget(const Object& target, bool complete) {
    // Taken before any callback runs, since completing a tween may destroy the target.
    const ObjectId id = target.id();
    return killWhere([id](const detail::TweenCore& core) { return core.target == id; }, complete);
}
void Tweens::killAll(bool complete) {
    killWhere([](const detail::TweenCore&) { return true; }, complete);
}
bool Tweens::isTweening(const Object& target) {
    auto* system = detail::TweenSystem::find();
    if (system == nullptr) {
        return false;
    }
    return std::any_of(system->list().begin(), system->list().end(), [&](const auto& core) {
        // Paused and still delayed tweens count as well.
        return !core->killed && !core->completed && !core->nested && core->target == target.id();
    });
}
bool Tweens::isTweening(std::string_view id) {
    auto* system = detail::TweenSystem::find();
    if (system == nullptr) {
        return false;
    }
    return std::any_of(system->list().begin(), system->list().end(), [&](const auto& core) {
        return !core->killed && !core->completed && !core->nested && core->id == id;
    });
}
int Tweens::activeCount() {
    auto* system = detail::TweenSystem::find();
    if (system == nullptr) {
        return 0;
    }
    // A sequence counts as one, however many tweens it holds.
    return static_cast<int>(std::count_if(system->list().begin(), system->list().end(), [](const auto& core) {
        return !core->killed && !core->completed && !core->nested;
    }));
}

} // namespace engine
