/*
 * Writes station labels and icons into child nodes, and sends pooled resource parts between a
 * station and the hero. Both flights take the same path: the end at the hero is looked up, a part
 * is taken from ResursPartPools and placed, ArcadeSetting::MyDoJump moves it, and the shared
 * landing step puts it away and runs the caller's callback. A null lookup ends the call without a
 * report, and a flight that does not start does not run its callback.
 */
#include "game/arcade/StationLook.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/arcade/ResursPartPools.h"
#include "game/arcade/SoundControllerArcade.h"

#include <utility>

namespace game::StationLook {
namespace {

const engine::Transform* at(const engine::Transform& root, std::string_view path) {
    return path.empty() ? &root : root.find(path);
}

// The landing: back to the pool, the sound, then the caller's step.
std::function<void()> landing(ResursTypeEnum type, engine::Ref<engine::GameObject> part, std::function<void()> then) {
    return [type, part, then = std::move(then)] {
        // The part is held as a Ref because it can be gone by the time the flight ends. In that
        // case the pool step is skipped, while the sound and the caller's step still run.
        if (engine::GameObject* object = part.get()) {
            object->setActive(false);
            if (ResursPartPools* pools = ResursPartPools::Instance.get()) {
                pools->SetToPool(type, *object);
            }
        }
        if (SoundControllerArcade* sound = SoundControllerArcade::Sound.get()) {
            sound->playSound("sound/Arcade_sounds/Collect", 1.0f, 0.0f, nullptr);
        }
        // The callers' default is an empty function, and calling one of those throws.
        if (then) {
            then();
        }
    };
}

engine::GameObject* takePart(ResursTypeEnum type, const glm::vec3& where) {
    ResursPartPools* pools = ResursPartPools::Instance.get();
    engine::GameObject* part = pools != nullptr ? pools->GetPoolPart(type) : nullptr;
    if (part == nullptr) {
        return nullptr;
    }
    // Placed before it is shown, so the part does not appear at the spot where its last use left
    // it.
    part->transform().setPosition(where);
    part->setActive(true);
    return part;
}

engine::Transform* heroPoint() {
    const HeroControllerArcade* hero = HeroControllerArcade::instance.get();
    if (hero == nullptr) {
        return nullptr;
    }
    if (engine::GameObject* point = hero->InOutPointResurs.get()) {
        return &point->transform();
    }
    return &hero->transform();
}

} // namespace

void SetText(const engine::Transform& root, std::string_view path, std::string text) {
    if (const engine::Transform* node = at(root, path)) {
        if (auto* label = node->gameObject().getComponentInChildren<engine::Text>(true)) {
            label->setText(std::move(text));
        }
    }
}

void SetIcon(const engine::Transform& root, std::string_view path, ResursTypeEnum type) {
    const engine::Transform* node = at(root, path);
    const ArcadeSetting* setting = ArcadeSetting::Instanse.get();
    if (node == nullptr || setting == nullptr) {
        return;
    }
    auto* image = node->gameObject().getComponent<engine::Image>();
    if (image == nullptr) {
        return;
    }
    // The first entry of the kind wins. A kind without an entry leaves the sprite and colour as
    // they were.
    for (const ResursImage& icon : setting->ImageListForResurs) {
        if (icon.ResursType == type) {
            image->setSprite(icon.image);
            image->setColor(icon.color);
            return;
        }
    }
}

void SetAnimatorEnabled(engine::Animator* animator, bool enabled) {
    if (animator != nullptr && animator->enabled() != enabled) {
        animator->setEnabled(enabled);
    }
}

void FlyPartToHero(ResursTypeEnum type, const glm::vec3& from, std::function<void()> onLanded) {
    ArcadeSetting* setting = ArcadeSetting::Instanse.get();
    engine::Transform* target = heroPoint();
    // Both are checked before takePart, because a part taken with no flight to carry it would have
    // no landing to return it to the pool.
    if (setting == nullptr || target == nullptr) {
        return;
    }
    if (engine::GameObject* part = takePart(type, from)) {
        setting->MyDoJump(*part, *target, landing(type, engine::Ref<engine::GameObject>(part), std::move(onLanded)));
    }
}

void JumpPartFromHero(ResursTypeEnum type, const glm::vec3& to, std::function<void()> onLanded) {
    ArcadeSetting* setting = ArcadeSetting::Instanse.get();
    const engine::Transform* start = heroPoint();
    if (setting == nullptr || start == nullptr) {
        return;
    }
    if (engine::GameObject* part = takePart(type, start->position())) {
        // The end is a fixed point here, whereas FlyPartToHero hands over the hero's transform.
        setting->MyDoJump(*part, to, landing(type, engine::Ref<engine::GameObject>(part), std::move(onLanded)));
    }
}

} // namespace game::StationLook
