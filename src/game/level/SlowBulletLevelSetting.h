#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ComponentDescriptor;
}

namespace game {

// The scene names of the curved-bullet levels, kept for the whole run (the loader brings it; a level started on
// its own makes it from the same template on first use). Curved-bullet level numbers grow without bound; the list
// repeats past its end.
class SlowBulletLevelSetting final : public engine::Component {
public:
    static constexpr std::string_view TemplatePath = "prebaf/SlowBulletLevelSetting";

    void Awake() override;
    void OnDestroy() override;

    // The live list; made from the template when the run has none yet. nullptr only when the template is missing.
    [[nodiscard]] static SlowBulletLevelSetting* Live();

    // The scene name for list index curr: curr itself up to max, above it curr reduced by max until it is at
    // most max. An index the list does not hold (negative, past a short list) and a max below 1 read entry 0;
    // an empty list reads an empty name.
    [[nodiscard]] std::string GetCurrLevel(int curr, int max) const;
    // Whether a scene name is one of the list's (names from the progress file are trusted only then).
    [[nodiscard]] bool HasScene(std::string_view name) const;

    static void describe(engine::ComponentDescriptor& descriptor);

    static inline engine::Ref<SlowBulletLevelSetting> Instance;

    std::vector<std::string> AllLevel;
};

} // namespace game
