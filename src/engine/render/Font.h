#pragma once

#include "engine/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// A font as data: its name, its own size and the glyphs built so far (per character, size and style), so that
// code that builds glyphs ahead of use can be checked. Loaded by name from the asset table ("fonts": {"name":
// {"size": n}}), one shared instance per name in an engine.
class Font {
public:
    Font(std::string name, int size) : name_(std::move(name)), size_(size) {}
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // nullptr (and a log line) when the asset table has no such font.
    [[nodiscard]] static std::shared_ptr<Font> find(std::string_view name);

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] int fontSize() const noexcept { return size_; }

    // Builds the glyphs of the characters at that size and style (bytes; the game's glyph sets are ASCII).
    void requestCharactersInTexture(std::string_view characters, int size, FontStyle style = FontStyle::Normal);
    [[nodiscard]] bool hasGlyph(char character, int size, FontStyle style = FontStyle::Normal) const;
    [[nodiscard]] int glyphCount() const noexcept { return static_cast<int>(glyphs_.size()); }

private:
    std::string name_;
    int size_;
    std::set<std::tuple<char, int, FontStyle>> glyphs_;
};

// Authored as the font's name in the asset table; null stays empty.
template <> struct FieldCodec<std::shared_ptr<Font>> : PlainCopy<std::shared_ptr<Font>> {
    static void read(const nlohmann::json& value, std::shared_ptr<Font>& out, FieldReadContext& context);
};

} // namespace engine
