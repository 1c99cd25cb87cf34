#pragma once

#include "engine/FieldCodec.h"
#include "engine/PrefabRef.h"
#include "game/hero/RecoilType.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace game {

// One rifle of the rifle table: its model, recoil kind and base stats. A new row carries the design's defaults.
struct HeroRifles {
    std::string name;
    engine::PrefabRef weaponPrefab; // the rifle model, cloned under the hero and in previews
    RecoilType recoilType = RecoilType::empty;
    float damage = 10.0f;     // hit points per shot
    float reloadSpeed = 1.0f; // reload animation speed factor
    float aimSpeed = 30.0f;   // zoom time in hundredths of a second
    int ammo = 3;             // magazine size
    float weight = 15.0f;     // how fast the aim view follows the finger
    float bonusReward = 1.0f; // multiplier of the level's money reward

    // Before the row is written out, its editor name follows the model: "Weapon " and the model's name.
    void OnBeforeSerialize();
    void OnAfterDeserialize() noexcept {}
};

} // namespace game

// Authored as an object of the row's fields, e.g. {"name": "Winchester", "damage": 12, "recoilType": "First"}.
template <> struct engine::FieldCodec<game::HeroRifles> : engine::PlainCopy<game::HeroRifles> {
    static void read(const nlohmann::json& value, game::HeroRifles& out, FieldReadContext& context);
};
