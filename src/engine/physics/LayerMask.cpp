/*
 * Keeps the table that links layer numbers to names, and reads layer masks from JSON. The table
 * starts from the built-in names and is shared by all lookups, defineLayer and resetLayerNames.
 * Masks hold layer bits, not names, so layers must be defined before a mask that names them is
 * read, and later renames don't alter masks already read.
 */
#include "engine/physics/LayerMask.h"

#include "engine/Log.h"

#include <array>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Entries past the listed ones are empty views, and an empty name marks a layer as undefined.
constexpr std::array<std::string_view, LayerMask::kLayerCount> kBuiltIn = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI",
};

std::array<std::string, LayerMask::kLayerCount>& names() {
    static std::array<std::string, LayerMask::kLayerCount> table = [] {
        std::array<std::string, LayerMask::kLayerCount> t;
        for (std::size_t i = 0; i < kBuiltIn.size(); ++i)
            t[i] = std::string(kBuiltIn[i]);
        return t;
    }();
    return table;
}

} // namespace

int LayerMask::nameToLayer(std::string_view name) {
    // Without this check an empty name would match the first undefined layer, which is layer 3 at
    // the start.
    if (name.empty())
        return -1;
    const auto& table = names();
    for (int i = 0; i < kLayerCount; ++i)
        if (table[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

std::string LayerMask::layerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount)
        return {};
    return names()[static_cast<std::size_t>(layer)];
}

std::int32_t LayerMask::getMask(std::initializer_list<std::string_view> layerNames) {
    std::int32_t mask = 0;
    for (const std::string_view name : layerNames)
        mask |= of(nameToLayer(name));
    return mask;
}

// Returns true when the layer ends up with the given name, including a repeat of the same
// definition. A layer that isn't built in may be renamed, after which its old name no longer
// resolves.
bool LayerMask::defineLayer(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::error("Layer ", layer, " is outside 0..31; \"", name, "\" not defined");
        return false;
    }
    if (name.empty()) {
        Log::error("Layer ", layer, " needs a name");
        return false;
    }
    // Just the non-empty built-ins are locked: layer 4 stays "Water", while layer 3 and those from
    // 6 up can be named.
    if (static_cast<std::size_t>(layer) < kBuiltIn.size() && !kBuiltIn[static_cast<std::size_t>(layer)].empty()) {
        if (kBuiltIn[static_cast<std::size_t>(layer)] == name)
            return true;
        Log::error("Layer ", layer, " is the built-in \"", kBuiltIn[static_cast<std::size_t>(layer)],
                   "\" and cannot be renamed \"", name, "\"");
        return false;
    }
    // Names must stay unique because nameToLayer stops at the first match. If layer 8 is "Enemy",
    // giving that name to layer 9 fails.
    const int existing = nameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Log::error("Layer name \"", name, "\" already belongs to layer ", existing);
        return false;
    }
    names()[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

void LayerMask::resetLayerNames() {
    auto& table = names();
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = i < kBuiltIn.size() ? std::string(kBuiltIn[i]) : std::string();
}

// Accepts a list of layer names or a plain integer. An empty list gives mask 0.
void FieldCodec<LayerMask>::read(const nlohmann::json& value, LayerMask& out, FieldReadContext& context) {
    if (value.is_array()) {
        std::int32_t mask = 0;
        for (const auto& item : value) {
            if (!item.is_string())
                context.fail("a layer mask list holds layer names");
            const int layer = LayerMask::nameToLayer(item.get<std::string>());
            if (layer < 0)
                context.fail("unknown layer \"" + item.get<std::string>() + "\"");
            mask |= LayerMask::of(layer);
        }
        out.value = mask;
        return;
    }
    // A number is taken as the mask bits themselves, not as a layer index, and isn't compared with
    // the defined layers.
    int raw = 0;
    readInt(value, raw, context);
    out.value = raw;
}

} // namespace engine
