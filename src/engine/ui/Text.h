#pragma once

#include "engine/ui/Graphic.h"

#include <string>
#include <string_view>

namespace engine {

class ComponentDescriptor;

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

// A text label. The string is kept exactly as written, rich-text tags included ("<color=#A68463>..</color>").
class Text final : public Graphic {
public:
    Text();

    [[nodiscard]] const std::string& text() const noexcept { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    [[nodiscard]] int fontSize() const noexcept { return fontSize_; }
    void setFontSize(int size) noexcept { fontSize_ = size; }
    [[nodiscard]] TextAnchor alignment() const noexcept { return alignment_; }
    void setAlignment(TextAnchor alignment) noexcept { alignment_ = alignment; }
    [[nodiscard]] bool supportRichText() const noexcept { return richText_; }
    void setSupportRichText(bool value) noexcept { richText_ = value; }
    [[nodiscard]] const std::string& font() const noexcept { return font_; }
    void setFont(std::string font) { font_ = std::move(font); }

    // What a reader sees: the text without its rich-text tags (when rich text is on).
    [[nodiscard]] std::string visibleText() const;
    // Removes the tags b, i, size and color (with their closing forms); anything else stays as written.
    [[nodiscard]] static std::string stripRichText(std::string_view text);

    static void describe(ComponentDescriptor& descriptor);

private:
    std::string text_;
    std::string font_ = "Arial";
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
};

} // namespace engine
