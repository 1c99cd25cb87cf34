#pragma once

#include "engine/Component.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

class ComponentDescriptor;

struct AnimatorStateInfo {
    std::string name;
    int nameHash = 0;
    // Whole loops plus the fraction of the current one (keeps growing after a non-looping clip ends).
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    [[nodiscard]] bool isName(std::string_view stateName) const noexcept { return name == stateName; }
};

// Plays an AnimatorController asset. Evaluated once per frame after the Updates and the routines that resume
// after them, before the LateUpdates (the place the original engine gives animation), advancing each layer by
// the frame's game time times speed; clip events call methods by name on every component of the object.
// Unknown parameters and states are logged as content errors and ignored.
class Animator final : public Component {
public:
    Animator();
    ~Animator() override;
    static void describe(ComponentDescriptor& descriptor);

    [[nodiscard]] static int stringToHash(std::string_view name) noexcept;

    // Loads content/animators/<name>.json; an empty name clears it.
    void setController(std::string_view name);
    [[nodiscard]] const std::string& controllerName() const noexcept { return controllerName_; }
    [[nodiscard]] const AnimatorController* controller() const noexcept { return controller_.get(); }

    void setTrigger(std::string_view name);
    void setTrigger(int id);
    void resetTrigger(std::string_view name);
    void resetTrigger(int id);
    void setBool(std::string_view name, bool value);
    void setBool(int id, bool value);
    [[nodiscard]] bool getBool(std::string_view name) const;
    [[nodiscard]] bool getBool(int id) const;
    void setInteger(std::string_view name, int value);
    void setInteger(int id, int value);
    [[nodiscard]] int getInteger(std::string_view name) const;
    [[nodiscard]] int getInteger(int id) const;
    void setFloat(std::string_view name, float value);
    void setFloat(int id, float value);
    [[nodiscard]] float getFloat(std::string_view name) const;
    [[nodiscard]] float getFloat(int id) const;
    // A trigger that is set and not yet used by a transition.
    [[nodiscard]] bool getTrigger(std::string_view name) const;
    [[nodiscard]] bool hasParameter(std::string_view name) const;

    // Jumps to a state at the next evaluation (no cross-fade); layer -1 finds the layer that has it. With the
    // default time, a state that is already playing is left as it is; otherwise it starts at normalizedTime.
    static constexpr float kKeepTime = -1e30f;
    void play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    void play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    void playByHash(int stateHash, int layer, float normalizedTime, std::string_view name);

    [[nodiscard]] int layerCount() const noexcept { return static_cast<int>(layers_.size()); }
    [[nodiscard]] int getLayerIndex(std::string_view name) const;
    [[nodiscard]] float getLayerWeight(int layer) const;
    // Clamped to 0..1. Layers of weight 0 raise no clip events.
    void setLayerWeight(int layer, float weight);

    [[nodiscard]] AnimatorStateInfo getCurrentStateInfo(int layer) const;
    // The state being faded into, or an empty info when no cross-fade runs.
    [[nodiscard]] AnimatorStateInfo getNextStateInfo(int layer) const;
    [[nodiscard]] bool isInTransition(int layer) const;
    [[nodiscard]] bool hasState(int layer, int stateHash) const;

    float speed = 1.0f;
    bool fireEvents = true;

    // One evaluation by dt seconds (before speed); the frame loop calls it with the frame's game time.
    void update(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct PendingPlay {
        int state = -1;
        float normalizedTime = kKeepTime;
    };
    struct LayerRun {
        int state = 0;
        double time = 0.0; // seconds of clip time in the state, unwrapped
        int next = -1;
        double nextTime = 0.0;
        double fadeElapsed = 0.0;
        double fadeDuration = 0.0;
        float weight = 1.0f;
        bool entered = false;
        bool inclusiveStart = true; // events exactly at the start time fire
        bool nextInclusiveStart = true;
        PendingPlay pending;
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours; // per state
    };

    void bind();
    [[nodiscard]] int parameterIndex(int id, AnimatorParameterType type, const char* call,
                                     std::string_view name = {}) const;
    void evaluateLayer(int index, float dt);
    bool tryTransitions(int index, const std::vector<AnimatorTransition>& list, bool anyState, double previousNorm,
                        double norm);
    [[nodiscard]] bool conditionsHold(const AnimatorTransition& transition) const;
    void startTransition(int index, const AnimatorTransition& transition);
    void fireEventsBetween(int layer, int state, double from, double to, bool inclusive);
    void callEvent(const AnimationEvent& event);
    void enterState(int layer, int state);
    void exitState(int layer, int state);
    [[nodiscard]] AnimatorStateInfo info(int layer, int state, double time) const;
    [[nodiscard]] bool stillRunning(const AnimatorController* evaluating, bool wasRunning) const noexcept;
    void contentError(const std::string& message) const;

    std::string controllerName_;
    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<LayerRun> layers_;
    mutable std::unordered_set<std::string> reported_;
    bool bound_ = false;
};

} // namespace engine
