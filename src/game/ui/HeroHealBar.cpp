/*
 * Maps the hero's health share to a fixed table row and applies that row's width and offset to the
 * "bar_base" child. Below the last row, the base is switched off and the "bar_kill" image is
 * enabled; enabledBar reverses that swap. The base is looked up on demand and kept in _tr, so
 * setUIBar also works before Start.
 */
#include "game/ui/HeroHealBar.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/MainUI.h"

#include <array>

namespace game {

namespace {

// Each x is half the width lost from 500, which holds the left edge still under a centred pivot:
// 450 at -25 and 125 at -187.5 both start at -250.
struct BarStep {
    float from; // the lowest health share of the step
    float width;
    float x;
};

// Full health is its own row; below the last row the kill image takes over.
constexpr std::array<BarStep, 8> kSteps{{{1.0f, 500.0f, 0.0f},
                                         {0.875f, 450.0f, -25.0f},
                                         {0.75f, 400.0f, -50.0f},
                                         {0.625f, 350.0f, -75.0f},
                                         {0.5f, 300.0f, -100.0f},
                                         {0.375f, 250.0f, -125.0f},
                                         {0.25f, 200.0f, -150.0f},
                                         {0.125f, 150.0f, -175.0f}}};
// This is compared for equality with a row's from value, so it has to match one of the rows
// exactly.
constexpr float kLastChanceShare = 0.25f;
constexpr BarStep kKillStep{0.0f, 125.0f, -187.5f};

void showLastChance() {
    engine::GameObject* canvas = engine::GameObject::find("Canvas");
    const MainUI* ui = canvas != nullptr ? canvas->getComponent<MainUI>() : nullptr;
    if (engine::GameObject* mark = ui != nullptr ? ui->lastChance.get() : nullptr) {
        mark->setActive(true);
    }
}

} // namespace

void HeroHealBar::Start() {
    findBase();
}

// A failed lookup leaves _tr empty, so the next call searches again.
bool HeroHealBar::findBase() {
    if (_tr) {
        return true;
    }
    engine::Transform* base = transform().find("bar_base");
    _tr = engine::Ref<engine::RectTransform>(base != nullptr ? base->gameObject().getComponent<engine::RectTransform>()
                                                             : nullptr);
    return static_cast<bool>(_tr);
}

void HeroHealBar::setUIBar(int currHP, int maxHP) {
    if (!findBase()) {
        return;
    }
    engine::RectTransform& bar = *_tr.get();
    // A hero without health to lose reads as spent, not as a division by zero.
    const float share = maxHP > 0 ? static_cast<float>(currHP) / static_cast<float>(maxHP) : 0.0f;
    const BarStep* step = &kKillStep;
    // The rows run from high to low and the first match wins: 60 of 100 gives 0.6, which passes
    // over 0.625 and takes the 0.5 row, 300 wide.
    for (const BarStep& candidate : kSteps) {
        if (share >= candidate.from) {
            step = &candidate;
            break;
        }
    }
    bar.setSizeDelta({step->width, bar.sizeDelta().y});
    bar.setAnchoredPosition({step->x, bar.anchoredPosition().y});
    // The mark belongs to the row for shares from 0.25 up to just under 0.375, so 30 of 100 shows
    // it.
    if (step->from == kLastChanceShare) {
        showLastChance();
    }
    if (step == &kKillStep) {
        // A later setUIBar with more health resizes the base but does not switch it on again; that
        // is left to enabledBar.
        bar.gameObject().setActive(false);
        if (engine::Transform* kill = transform().find("bar_kill")) {
            if (engine::Image* image = kill->gameObject().getComponent<engine::Image>()) {
                image->setEnabled(true);
            }
        }
    }
}

// Only visibility is restored here. The width stays at the last step until the next setUIBar.
void HeroHealBar::enabledBar() {
    if (engine::RectTransform* bar = _tr.get()) {
        bar->gameObject().setActive(true);
    }
    if (engine::Transform* kill = transform().find("bar_kill")) {
        if (engine::Image* image = kill->gameObject().getComponent<engine::Image>()) {
            image->setEnabled(false);
        }
    }
}

void HeroHealBar::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.method("enabledBar", &HeroHealBar::enabledBar);
}

REGISTER_COMPONENT(HeroHealBar);

} // namespace game
