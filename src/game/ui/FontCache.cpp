/*
 * Starts one coroutine per configured font when the component wakes, and each coroutine asks its
 * font for one glyph a frame, so the fonts fill side by side.
 */
#include "game/ui/FontCache.h"

#include "engine/ComponentRegistry.h"

#include <algorithm>

namespace game {

static_assert(FontCache::kPrecacheFontGlyphsString.size() == 95);

void FontCache::Awake() {
    const std::size_t count = std::min(fonts.size(), kMaxFonts);
    // Entries past the third are ignored, and a null entry still uses up one of the three places.
    for (std::size_t i = 0; i < count; ++i) {
        if (fonts[i]) {
            startRoutine(precache(CacheFont{fonts[i], fonts[i]->fontSize(), engine::FontStyle::Normal}));
        }
    }
}

engine::Routine FontCache::precache(CacheFont font) {
    for (const char character : kPrecacheFontGlyphsString) {
        font.theFont->requestCharactersInTexture(std::string_view(&character, 1), font.size, font.style);
        co_await engine::NextFrame{};
    }
}

void FontCache::describe(engine::ComponentDescriptor& d) {
    d.field("fonts", &FontCache::fonts);
}

REGISTER_COMPONENT(FontCache);

} // namespace game
