#pragma once

#include "game/arcade/ResursData.h"

#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace game {

// The price panel of a paying building: the children "Res_price_1" to "Res_price_3" of its canvas, each with a
// count text and the icon "res_icon", over a background sized for the number of entries.
class PricePanel {
public:
    static constexpr int MaxLabels = 3;

    // Hides every "Res_price" child, shows one numbered label per entry and sizes the background. A price with more
    // entries than labels is a content error naming its owner: the extra entries are still paid, unseen.
    static void LayOut(engine::GameObject& canvas, engine::RectTransform* background,
                       const std::vector<ResursData>& price, std::string_view owner);
    // The counts and icons of the shown labels.
    static void Refresh(engine::GameObject& canvas, const std::vector<ResursData>& price);
};

} // namespace game
