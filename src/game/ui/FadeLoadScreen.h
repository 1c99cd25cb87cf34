#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>

namespace engine {
class Animator;
class ComponentDescriptor;
} // namespace engine

namespace game {

// The scene fader (template "prebaf/Canvas_fade"): covers the screen, loads the next scene behind the cover,
// uncovers 0.3 s after the load and removes itself. Its animation events call FadeEqual_1 and FadeEnd.
class FadeLoadScreen final : public engine::Component {
public:
    static constexpr const char* TemplatePath = "prebaf/Canvas_fade";
    static constexpr float UncoverDelaySeconds = 0.3f;

    static void describe(engine::ComponentDescriptor& descriptor);

    void Awake() override;

    void LoadNewScrene(const std::string& val);
    void LoadNewScrene(int val);
    void FadeEqual_1();
    void FadeEnd();

    engine::Ref<engine::Animator> _anim;
    std::string _name;
    int _id = -1;

private:
    void begin();
    engine::Routine load();
    bool loading_ = false;
};

} // namespace game
