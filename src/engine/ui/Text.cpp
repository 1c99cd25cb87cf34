/*
 * Produces the readable form of a label by dropping known rich-text tags in a single pass, and
 * registers the label's fields.
 */
#include "engine/ui/Text.h"

#include "engine/ComponentRegistry.h"

#include <array>

namespace engine {

Text::Text() {
    setColor(Color{0.19607843f, 0.19607843f, 0.19607843f, 1.0f});
}

std::string Text::visibleText() const {
    return richText_ ? stripRichText(text_) : text_;
}

// Tags are matched one by one, not in pairs, and by exact lower-case name: "<b>Hi</i> <B>" becomes
// "Hi <B>".
std::string Text::stripRichText(std::string_view text) {
    static constexpr std::array<std::string_view, 4> kTags{"b", "i", "size", "color"};
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '<') {
            const std::size_t close = text.find('>', at);
            if (close != std::string_view::npos) {
                std::string_view inner = text.substr(at + 1, close - at - 1);
                if (!inner.empty() && inner.front() == '/') {
                    inner.remove_prefix(1);
                }
                const std::size_t cut = inner.find('=');
                // Without '=' cut is npos and the whole inner text is the name; "color=#fff" gives
                // "color".
                const std::string_view name = inner.substr(0, cut);
                bool known = false;
                for (std::string_view tag : kTags) {
                    known = known || name == tag;
                }
                if (known) {
                    at = close + 1;
                    continue;
                }
            }
        }
        // Only one character is copied, even at an unknown '<', so a real tag further on is still
        // found: "1 < 2<b>" gives "1 < 2".
        out.push_back(text[at]);
        ++at;
    }
    return out;
}

void Text::describe(ComponentDescriptor& descriptor) {
    describeGraphic(descriptor);
    descriptor.field("text", &Text::text_)
        .field("font", &Text::font_)
        .field("fontSize", &Text::fontSize_)
        .field("alignment", &Text::alignment_)
        .field("supportRichText", &Text::richText_);
}

} // namespace engine
