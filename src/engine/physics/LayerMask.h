#pragma once

#include "engine/FieldCodec.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of the 32 object layers as a bit mask (bit n = layer n), authored as a plain int (-257 = all but layer 8).
// Layer names are process-wide: the engine's built-in ones plus those the game's content defines.
struct LayerMask {
    std::int32_t value = 0;

    static constexpr int kLayerCount = 32;
    static constexpr std::int32_t kEverything = -1;
    static constexpr std::int32_t kIgnoreRaycastLayer = 1 << 2;
    // What queries use unless told otherwise: every layer but "Ignore Raycast".
    static constexpr std::int32_t kDefaultRaycastLayers = ~kIgnoreRaycastLayer;

    [[nodiscard]] constexpr bool contains(int layer) const noexcept {
        return layer >= 0 && layer < kLayerCount && (static_cast<std::uint32_t>(value) >> layer) & 1u;
    }
    [[nodiscard]] static constexpr std::int32_t of(int layer) noexcept {
        return layer >= 0 && layer < kLayerCount ? static_cast<std::int32_t>(1u << layer) : 0;
    }
    // Every layer but the given one.
    [[nodiscard]] static constexpr std::int32_t allBut(int layer) noexcept { return ~of(layer); }

    // The layer index of a name, -1 when no layer has it.
    [[nodiscard]] static int nameToLayer(std::string_view name);
    // The name of a layer, empty when unnamed or out of range.
    [[nodiscard]] static std::string layerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    [[nodiscard]] static std::int32_t getMask(std::initializer_list<std::string_view> names);
    template <class... Names> [[nodiscard]] static std::int32_t getMask(const Names&... names) {
        return getMask({std::string_view(names)...});
    }

    // Names a game layer. Refused (false, with a log line) for an index outside 0..31, a built-in layer,
    // an empty name or a name another layer already has; naming a layer again with its own name is fine.
    static bool defineLayer(int layer, std::string_view name);
    // Back to the built-in names only ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5).
    static void resetLayerNames();
};

// Authored as an int (-257) or as a list of layer names (["Default", "Water"]).
template <> struct FieldCodec<LayerMask> : PlainCopy<LayerMask> {
    static void read(const nlohmann::json& value, LayerMask& out, FieldReadContext& context);
};

} // namespace engine
