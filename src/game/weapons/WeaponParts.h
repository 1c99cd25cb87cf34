#pragma once

#include "engine/FieldCodec.h"
#include "game/hero/RowCodec.h"

namespace engine {
class Component;
class Transform;
} // namespace engine

namespace game {

// Authoring helpers of the gun weapons' nested records (their times and parts), and where their effects go.
struct WeaponParts {
    // Tracers and impacts of a weapon live under its grandparent, so they stay in the scene as the gun turns.
    [[nodiscard]] static engine::Transform* effectParent(const engine::Component& weapon) noexcept;

    // Copies a record member by member, so references inside it follow a clone.
    template <class Row, class... M>
    static void copyRow(const Row& source, Row& target, const engine::CloneContext& context,
                        const RowMember<Row, M>&... members) {
        (engine::FieldCodec<M>::copy(source.*(members.member), target.*(members.member), context), ...);
    }
};

} // namespace game
