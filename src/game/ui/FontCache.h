#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/render/Font.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class ComponentDescriptor;
}

namespace game {

// Builds the glyphs of every printable character of the configured fonts ahead of use, one character per frame,
// so the first texts drawn later do not stall.
class FontCache final : public engine::Component {
public:
    static constexpr std::string_view kPrecacheFontGlyphsString =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*()-_+=~`[]{}|\\:;\"'<>,.?/ ";
    static constexpr std::size_t kMaxFonts = 3;

    struct CacheFont {
        std::shared_ptr<engine::Font> theFont;
        int size = 0;
        engine::FontStyle style = engine::FontStyle::Normal;
    };

    void Awake() override;

    static void describe(engine::ComponentDescriptor& descriptor);

    std::vector<std::shared_ptr<engine::Font>> fonts;

private:
    static engine::Routine precache(CacheFont font);
};

} // namespace game
