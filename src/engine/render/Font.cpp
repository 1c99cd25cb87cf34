/*
 * Resolves fonts by name through a cache in the render state, falling back to the asset table, and
 * records which glyphs have been requested from each font.
 */
#include "engine/render/Font.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/RenderState.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

namespace {

constexpr int kDefaultFontSize = 16;
constexpr int kLargestFontSize = 512;

} // namespace

std::shared_ptr<Font> Font::find(std::string_view name) {
    // Checked first because the asset table belongs to the current engine.
    if (!Engine::exists()) {
        return nullptr;
    }
    detail::RenderState& state = detail::RenderState::get();
    if (auto cached = state.fonts.find(name); cached != state.fonts.end()) {
        return cached->second;
    }
    const nlohmann::json* entry = Engine::current().assets().find("fonts", name);
    if (entry == nullptr) {
        // A miss is not cached, so each further lookup of the name searches and logs again.
        Log::error("Font \"", name, "\" is not in the asset table");
        return nullptr;
    }
    int size = kDefaultFontSize;
    if (entry->is_object()) {
        if (const auto found = entry->find("size"); found != entry->end() && found->is_number_integer()) {
            // A missing or non-integer size leaves the default of 16; 0 becomes 1 and 9000 becomes
            // 512.
            size = std::clamp(found->get<int>(), 1, kLargestFontSize);
        }
    }
    auto font = std::make_shared<Font>(std::string(name), size);
    state.fonts.emplace(std::string(name), font);
    return font;
}

void Font::requestCharactersInTexture(std::string_view characters, int size, FontStyle style) {
    for (const char character : characters) {
        // The set absorbs repeats: requesting "AAB" at one size and style adds at most two glyphs.
        glyphs_.emplace(character, size, style);
    }
}

bool Font::hasGlyph(char character, int size, FontStyle style) const {
    return glyphs_.contains({character, size, style});
}

void FieldCodec<std::shared_ptr<Font>>::read(const nlohmann::json& value, std::shared_ptr<Font>& out,
                                             FieldReadContext& context) {
    readAssetByName(value, out, context, Font::find, "font", "asset table");
}

} // namespace engine
