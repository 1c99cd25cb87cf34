// The level screen's curved-bullet pieces: the bullets-left row, the health block during a flight, the challenge
// button and the big offer.
#include "game/ui/MainUI.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"

#include <array>
#include <string>

namespace game {
namespace {

constexpr float kChallengeButtonShift = 1000.0f; // authored off screen, brought in by this much
constexpr float kChallengeButtonY = 137.0f;

} // namespace

void MainUI::SetSlowBulletUi(int count) {
    engine::Transform* row = transform().find("HELPER/Helper/Bullets_cont");
    if (row == nullptr) {
        return;
    }
    static constexpr std::array<const char*, 4> kNames{"b1", "b2", "b3", "b4"};
    for (const char* name : kNames) {
        if (engine::Transform* bullet = row->find(name)) {
            bullet->gameObject().setActive(false);
        }
    }
    // The row shows the bullets still to fire after the one in flight: the last ones light from the right.
    if (count < 1 || count > 3) {
        return;
    }
    for (int index = 4 - count; index < 4; ++index) {
        if (engine::Transform* bullet = row->find(kNames[static_cast<std::size_t>(index)])) {
            bullet->gameObject().setActive(true);
        }
    }
}

void MainUI::SlowBulletHideOrShowUi(bool show) {
    if (const engine::GameObject* hud = shotWindows.get()) {
        if (engine::Transform* health = hud->transform().find("Health")) {
            health->gameObject().setActive(show);
        }
    }
}

void MainUI::ShowSlowBulletBtn() {
    engine::GameObject* button = SlowBulletBtn.get();
    if (button == nullptr) {
        return;
    }
    // Shifted once: a later call (the decline after the big offer) must not push it off the screen again.
    if (!slowBulletBtnShown_) {
        slowBulletBtnShown_ = true;
        glm::vec3 place = button->transform().localPosition();
        place.x += kChallengeButtonShift;
        place.y = kChallengeButtonY;
        button->transform().setLocalPosition(place);
    }
    button->setActive(true);
}

void MainUI::OpenPopupSlowBullet() {
    if (slowBulletPopup_) {
        return;
    }
    const engine::Prefab* popup = SlowBulletPopapPrefab.get();
    if (popup == nullptr) {
        return;
    }
    slowBulletPopup_ = engine::Ref<engine::GameObject>(engine::instantiate(*popup, &transform()));
}

void MainUI::describeSlowBullet(engine::ComponentDescriptor& descriptor) {
    descriptor.field("SlowBulletPopapPrefab", &MainUI::SlowBulletPopapPrefab)
        .field("SlowBulletBtn", &MainUI::SlowBulletBtn)
        .method("SetSlowBulletUi", &MainUI::SetSlowBulletUi)
        .method("ShowSlowBulletBtn", &MainUI::ShowSlowBulletBtn)
        .method("OpenPopupSlowBullet", &MainUI::OpenPopupSlowBullet);
}

} // namespace game
