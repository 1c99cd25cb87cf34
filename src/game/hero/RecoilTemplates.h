#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/hero/RecoilTemplate.h"
#include "game/hero/RecoilType.h"

#include <vector>

namespace engine {
class ComponentDescriptor;
}

namespace game {

// The recoil table of a shooting level: named rows telling the rifle shot how to kick. Plain data.
class RecoilTemplates final : public engine::Component {
public:
    using RecoilTemplate = game::RecoilTemplate;

    // The table of the current level scene; set when it is created, overwritten by the next scene's.
    static inline engine::Ref<RecoilTemplates> Instance;

    void Awake() override;

    // The first row whose name (blanks read as underscores) is the kind's name, case-sensitive; nullptr when none.
    // The pointer lives as long as the table's rows are left alone.
    [[nodiscard]] const RecoilTemplate* GetTemplateByType(RecoilType type) const noexcept;

    static void describe(engine::ComponentDescriptor& descriptor);

    std::vector<RecoilTemplate> Templates;
};

} // namespace game
