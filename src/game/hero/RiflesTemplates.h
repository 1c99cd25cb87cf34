#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/hero/HeroRifles.h"

#include <vector>

namespace engine {
class ComponentDescriptor;
}

namespace game {

// The rifle table of a shooting level: one row per rifle skin id (the progress record's selected rifle).
// Plain data; the hero, the aim rig, the level controller and the shops read the rows.
class RiflesTemplates final : public engine::Component {
public:
    using HeroRifles = game::HeroRifles;

    // The table of the current level scene; set when it is created, overwritten by the next scene's.
    static inline engine::Ref<RiflesTemplates> Instance;

    void Awake() override;

    [[nodiscard]] const std::vector<HeroRifles>& Rifles() const noexcept { return heroRifles; }
    void Rifles(std::vector<HeroRifles> rows) { heroRifles = std::move(rows); }
    // The row of a rifle id, or nullptr when the table has none (ids come from the save and the shops).
    [[nodiscard]] const HeroRifles* GetRifle(int id) const noexcept;

    static void describe(engine::ComponentDescriptor& descriptor);

    std::vector<HeroRifles> heroRifles; // index = rifle skin id, 0..17
};

} // namespace game
