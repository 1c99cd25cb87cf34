/*
 * Shows a price on a building's canvas by switching numbered label objects on and filling in their
 * counts and icons. LayOut sets which labels are visible and fits the background, then calls
 * Refresh for the contents. Refresh can also run alone when only the counts change, as it leaves
 * visibility untouched. Icons come from the image list of ArcadeSetting.
 */
#include "game/arcade/PricePanel.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/arcade/ArcadeSetting.h"

#include <string>

namespace game {
namespace {

constexpr std::string_view LabelPrefix = "Res_price";

// Labels are numbered from 1 while price entries count from 0, so index 0 gives "Res_price_1".
std::string labelName(std::size_t index) {
    return std::string(LabelPrefix) + "_" + std::to_string(index + 1);
}

// The result points into the setting's own list, so use it at once and don't keep it. On null,
// Refresh leaves the icon as it is.
const ResursImage* imageFor(ResursTypeEnum type) {
    const ArcadeSetting* setting = ArcadeSetting::Instanse.get();
    if (setting == nullptr) {
        return nullptr;
    }
    for (const ResursImage& image : setting->ImageListForResurs) {
        if (image.ResursType == type) {
            return &image;
        }
    }
    return nullptr;
}

} // namespace

void PricePanel::LayOut(engine::GameObject& canvas, engine::RectTransform* background,
                        const std::vector<ResursData>& price, std::string_view owner) {
    // Everything is hidden first, so labels left from a longer price don't stay visible.
    for (engine::Transform* child : canvas.transform().children()) {
        if (child->gameObject().name().find(LabelPrefix) != std::string::npos) {
            child->gameObject().setActive(false);
        }
    }
    if (price.size() > static_cast<std::size_t>(MaxLabels)) {
        engine::Log::error("content: the price of \"", owner, "\" has ", price.size(), " entries; the panel shows ",
                           MaxLabels, ", the others are paid without a label");
    }
    for (std::size_t i = 0; i < price.size() && i < static_cast<std::size_t>(MaxLabels); ++i) {
        if (engine::Transform* label = canvas.transform().find(labelName(i))) {
            label->gameObject().setActive(true);
        }
    }
    if (background != nullptr) {
        static constexpr float heights[] = {0.45f, 0.85f, 1.25f};
        static constexpr float sizes[] = {90.0f, 169.0f, 250.0f};
        // Keeps the index inside both tables: two entries give n = 1, so height 0.85 and size 169.
        // An empty price or one above three entries leaves the background unchanged.
        if (!price.empty() && price.size() <= 3) {
            const std::size_t n = price.size() - 1;
            glm::vec3 local = background->transform().localPosition();
            local.y = heights[n];
            background->transform().setLocalPosition(local);
            background->setSizeDelta({190.0f, sizes[n]});
        }
    }
    Refresh(canvas, price);
}

// Labels are matched by position, so the entries must keep the order they had in LayOut. An entry
// paid down to 0 keeps its label and shows "0".
void PricePanel::Refresh(engine::GameObject& canvas, const std::vector<ResursData>& price) {
    for (std::size_t i = 0; i < price.size() && i < static_cast<std::size_t>(MaxLabels); ++i) {
        engine::Transform* label = canvas.transform().find(labelName(i));
        if (label == nullptr) {
            continue;
        }
        if (auto* text = label->gameObject().getComponentInChildren<engine::Text>(true)) {
            text->setText(std::to_string(price[i].Count));
        }
        if (engine::Transform* icon = label->find("res_icon")) {
            if (auto* image = icon->gameObject().getComponent<engine::Image>()) {
                if (const ResursImage* look = imageFor(price[i].ResursType)) {
                    image->setSprite(look->image);
                    image->setColor(look->color);
                }
            }
        }
    }
}

} // namespace game
