/*
 * Derives a rifle row's name from its model and reads rows from JSON.
 */
#include "game/hero/HeroRifles.h"

#include "engine/Prefab.h"
#include "game/hero/RowCodec.h"
#include <nlohmann/json.hpp>

namespace game {

void HeroRifles::OnBeforeSerialize() {
    // A row without a prefab, or with one that yields nothing, keeps the name it has.
    if (weaponPrefab.empty()) {
        return;
    }
    const engine::Prefab* prefab = weaponPrefab.get();
    if (prefab == nullptr) {
        return;
    }
    const nlohmann::json& root = prefab->root();
    // A model named "Winchester" gives "Weapon Winchester"; a missing or non-text name leaves just
    // "Weapon " with its trailing space.
    const auto found = root.find("name");
    name = "Weapon " + (found != root.end() && found->is_string() ? found->get<std::string>() : std::string());
}

} // namespace game

void engine::FieldCodec<game::HeroRifles>::read(const nlohmann::json& value, game::HeroRifles& out,
                                                FieldReadContext& context) {
    using R = game::HeroRifles;
    // Keys are tied to members through pointers, so a member can be renamed freely, while a
    // changed key no longer matches the rows already authored.
    game::readRow(
        value, out, context, game::RowMember<R, std::string>{"name", &R::name},
        game::RowMember<R, engine::PrefabRef>{"weaponPrefab", &R::weaponPrefab},
        game::RowMember<R, game::RecoilType>{"recoilType", &R::recoilType},
        game::RowMember<R, float>{"damage", &R::damage}, game::RowMember<R, float>{"reloadSpeed", &R::reloadSpeed},
        game::RowMember<R, float>{"aimSpeed", &R::aimSpeed}, game::RowMember<R, int>{"ammo", &R::ammo},
        game::RowMember<R, float>{"weight", &R::weight}, game::RowMember<R, float>{"bonusReward", &R::bonusReward});
}
