#pragma once

#include "engine/ComponentRegistry.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int parameter = 0; // index into the parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int to = 0; // state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;           // normalized time of the source state
    float duration = 0.0f;           // seconds of cross-fade
    float offset = 0.0f;             // normalized start time in the destination
    bool canTransitionToSelf = true; // any-state transitions only
};

struct AnimationEvent {
    float time = 0.0f; // seconds into the clip
    std::string function;
    MethodArg arg;
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    float length = 1.0f; // seconds of the clip; a state without one lasts a second
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationEvent> events; // sorted by time
    std::vector<AnimatorTransition> transitions;
    std::vector<std::string> behaviours;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;
    int entry = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;

    [[nodiscard]] int findState(int hash) const noexcept;
};

// A state machine asset: content/animators/<name>.json.
//   {"parameters": [{"name", "type": "trigger"|"bool"|"int"|"float", "default"}],
//    "layers": [{"name", "weight", "entry": "state",
//                "states": [{"name", "length", "loop", "speed", "behaviours": ["TypeName"],
//                            "events": [{"time", "function", "arg"}],
//                            "transitions": [{"to", "conditions": [{"param", "mode", "threshold"}],
//                                             "hasExitTime", "exitTime", "duration", "offset"}]}],
//                "anyState": [transitions]}]}
// mode is If, IfNot, Greater, Less, Equals or NotEqual.
class AnimatorController {
public:
    // Cached per engine; nullptr (with a log line naming the file and field) when missing or broken.
    [[nodiscard]] static std::shared_ptr<const AnimatorController> load(std::string_view name);
    // Throws ContentError naming the file and the field.
    [[nodiscard]] static std::shared_ptr<AnimatorController> parse(const nlohmann::json& document, std::string name,
                                                                   const std::string& file);

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] const std::vector<AnimatorParameter>& parameters() const noexcept { return parameters_; }
    [[nodiscard]] const std::vector<AnimatorLayer>& layers() const noexcept { return layers_; }
    [[nodiscard]] int findParameter(int hash) const noexcept;

private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
};

} // namespace engine
