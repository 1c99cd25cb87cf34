/*
 * Carries a figure from set-up to death. Init takes hit points from the level controller and the
 * hero's power, then setMesh settles which hat is worn. Hits and explosions lower _currHP, and
 * both paths end in dead, which reports to the wave managers, then the controller, then the hero.
 * isInit, hatToThrow and _isDead act as latches that make a repeated call return early.
 */
#include "game/level/Human.h"

#include "engine/ComponentRegistry.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "game/hero/HeroController.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/level/WaveManager.h"
#include "game/ui/MainUI.h"

#include <algorithm>

namespace game {
namespace {

// Prefers the component on the controller's hero object and falls back to the locator's. The
// result can still be null, so callers test it.
HeroController* heroOf(const GameController& controller) {
    if (const engine::GameObject* hero = controller.hero.get()) {
        if (HeroController* found = hero->getComponent<HeroController>()) {
            return found;
        }
    }
    return EntitiesLocator::Instance().heroController.get();
}

} // namespace

void Human::Start() { Init(); }

void Human::Init() {
    if (isInit) {
        return;
    }
    isInit = true;
    // Without a level controller the member defaults stay: 100 maximum and 1 current hit point, so
    // a hit of 1 already kills.
    const GameController* controller = GameController::gameController.get();
    if (controller != nullptr) {
        const HeroController* hero = heroOf(*controller);
        // Single precision on purpose: the truncation decides whether a figure survives one body shot.
        const float power = hero != nullptr ? static_cast<float>(hero->GetDamagePower())
                                            : static_cast<float>(controller->damageHero);
        // A power of 100 gives 120, which outlasts one hit of 100; a power of 4 gives 4.8, cut to
        // 4, which does not outlast a hit of 4.
        int hitPoints = controller->gameType == GameController::GameTypes::Sniper ? static_cast<int>(power * 1.2f)
                                                                                  : controller->maxHPEnemy;
        if (humanBanditType == HumanBanditType::boss) {
            // Replaces the value above, in Sniper levels too. Power 80 leaves BossMaxHPEnemy as it
            // is; power 130 with a base of 200 gives 1.5 * 200 = 300.
            hitPoints = static_cast<int>(((power - 80.0f) / 100.0f + 1.0f) *
                                         static_cast<float>(controller->BossMaxHPEnemy));
        }
        _maxHP = hitPoints;
        _currHP = hitPoints;
        _damage = controller->damageEnemy;
    }
    setMesh();
}

void Human::setMesh() {
    // A hat once chosen stays, so the random pick made for an early preview is the one the figure
    // still wears after Init.
    if (hatToThrow) {
        return;
    }
    engine::GameObject* holder = hatObj.get();
    if (holder == nullptr) {
        return;
    }
    const bool marked = humanBanditType == HumanBanditType::target || humanBanditType == HumanBanditType::boss;
    if (marked && !DefenseEnable && holder->transform().childCount() > 0) {
        // The target and the boss wear one of the holder's alternative hats.
        const int pick = engine::Random::range(0, holder->transform().childCount());
        engine::GameObject& chosen = holder->transform().child(pick)->gameObject();
        chosen.setActive(true);
        hatToThrow = engine::Ref<engine::GameObject>(chosen);
    } else {
        holder->setActive(true);
        hatToThrow = hatObj;
    }
    if (humanBanditType == HumanBanditType::boss) {
        if (MainUI* ui = EntitiesLocator::Instance().mainUI.get()) {
            ui->setBossUi();
        }
    }
}

Human::TargetMeshData Human::getTargetMeshData() {
    if (!isInit) {
        setMesh();
    }
    // Without an authored body the renderer is looked up under the figure itself.
    return {hatToThrow, bodyMesh ? bodyMesh : engine::Ref<engine::GameObject>(gameObject())};
}

void Human::attemptStart() {
    if (_isAttempt || waitPack) {
        return;
    }
    _isAttempt = true;
}

void Human::continueShot() {
    if (_isDead) {
        return;
    }
    _targetInEscape = false;
    ++continueCount;
}

void Human::addDamage(const engine::RaycastHit*, const glm::vec3&, int damage) {
    if (_isDead) {
        return;
    }
    // Clamping turns overkill into exactly 0, the value tested below: 30 - 50 gives 0, not -20.
    _currHP = std::clamp(_currHP - damage, 0, 1000);
    if (_currHP == 0) {
        dead();
    }
}

void Human::addDamageExplosuv(bool skip) {
    if (_isDead) {
        return;
    }
    if (humanBanditType != HumanBanditType::boss || skip) {
        _currHP = 0;
        dead();
        return;
    }
    // A boss takes twice the hero's power instead of dying outright; without a level controller
    // the fallback of 80 makes that 160.
    int power = 80;
    if (const GameController* controller = GameController::gameController.get()) {
        const HeroController* hero = heroOf(*controller);
        power = hero != nullptr ? hero->GetDamagePower() : controller->damageHero;
    }
    addDamage(nullptr, transform().position(), 2 * power);
}

void Human::dead() {
    if (_isDead) {
        return;
    }
    // Set before the reports, so a callback that damages this figure again finds it dead and
    // cannot count the kill twice.
    _isDead = true;
    for (const engine::Ref<WaveManager>& manager : waveManager) {
        if (WaveManager* live = manager.get()) {
            live->EnemyKilled(*this);
        }
    }
    GameController* controller = GameController::gameController.get();
    if (controller == nullptr) {
        return;
    }
    switch (humanBanditType) {
    case HumanBanditType::target:
    case HumanBanditType::boss:
        controller->targetIsDead();
        break;
    case HumanBanditType::civil:
        controller->civilIsDead();
        break;
    default:
        controller->enemyIsDead();
        break;
    }
    if (HeroController* hero = heroOf(*controller)) {
        hero->TimeToDamagePlusKill();
    }
    if (controller->gameType == GameController::GameTypes::SlowBullet) {
        controller->TryDeleteHelper();
    }
}

void Human::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("humanType", &Human::humanType)
        .field("humanBanditType", &Human::humanBanditType)
        .field("hatObj", &Human::hatObj)
        .field("bodyMesh", &Human::bodyMesh)
        .field("DefenseEnable", &Human::DefenseEnable)
        .field("waveManager", &Human::waveManager);
}

REGISTER_COMPONENT(Human);

} // namespace game
