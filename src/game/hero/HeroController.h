#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "game/hero/HeroRifles.h"
#include "game/hero/RecoilTemplate.h"

#include <glm/glm.hpp>

namespace engine {
class Animator;
class ComponentDescriptor;
class Transform;
} // namespace engine

namespace game {

class CameraControll;
class CameraControllFps;
class GameController;
class HandControllerBonus;
class HeroHealBar;
class IWeapon;
class MainUI;

// The player's hero in a shooting level: the object tagged "Player" that hides in cover and leaves it to aim.
// It owns the hit points and the hits it takes, the exposure timer that decides when enemy fire starts to hurt,
// the magazine and its refill, the cover/aim triggers of its own animator and the aiming head's ("Operator"),
// and the stats that come from the upgrades and the selected rifle. Everything else it talks to is borrowed and
// reached through Refs. Main thread only.
class HeroController final : public engine::Component {
public:
    HeroController();

    void Awake() override;
    void Start() override;
    void Update() override;

    // --- Cover and aim ---------------------------------------------------------------------------------------
    // Leaves cover: aim triggers, zoom in, the exposure timer starts from its full time.
    void startToSniper();
    // Back to cover: cover triggers, zoom out, the exposure timer stops and is full again.
    void goToCover();
    void ToShowSlowBullet();
    // Gun levels: the reload clip while the rig reloads.
    void checkToReload();
    // Enemy snipers may fire: the rig is aiming, or the level is first-person.
    [[nodiscard]] bool OpenForAttackSniper() const;
    // The hero model (children 0 and 1) is hidden while a gun aims.
    void SetHeroMeshState(bool state);

    // --- Hits ------------------------------------------------------------------------------------------------
    // An enemy shot from startOfTheShot reaches the hero; dam is not used, every counted hit costs an eighth of
    // the maximum. Enemy rifle shots always count, bullets only after a full exposure time out of cover,
    // grenades whenever the hero is exposed.
    void setDamage(int dam, const glm::vec3& startOfTheShot, bool isGrenade, bool isSniper);
    // A landed enemy grenade.
    void GrenadeBoom(const engine::Transform& tr);
    // Every enemy death gives two more seconds before fire hurts.
    void TimeToDamagePlusKill();
    // The continue after a rewarded ad: full health, full magazine, two more seconds.
    void heroResuraction();

    // --- Shots -----------------------------------------------------------------------------------------------
    // Every shot the player's weapon lets go: a rifle round, a revolver or Gatling round, a revolver of the
    // first-person hands, a cannon ball. A ball comes with its object, as it strikes later, where it lands.
    void shotFired(engine::GameObject* projectile = nullptr) { onShot_.raise(projectile); }
    [[nodiscard]] engine::Event<engine::GameObject*>& onShot() noexcept { return onShot_; }

    // --- Ammunition ------------------------------------------------------------------------------------------
    void minusAmo();
    [[nodiscard]] bool IsEmptyAmo() const noexcept { return _countAmo <= 0; }
    // Refills the magazine, at most once per 1.5 s of game time.
    void reloadAmo();
    // Animation event at the end of the reload clip: the rig finishes its reload (which refills the magazine).
    void reloadEndAnim();
    // Animation event: the reload sound.
    void playReload();

    // --- Stats -----------------------------------------------------------------------------------------------
    // Re-reads the selected rifle, its recoil and the stats; called on the first frame and after a dress or upgrade.
    void UpdateHeroParams();
    [[nodiscard]] int GetHealth() const;
    [[nodiscard]] int GetDamagePower() const;
    [[nodiscard]] float GetReloadSpeed() const;
    // Zoom time in hundredths of a second.
    [[nodiscard]] float GetFovChangeSpeed() const;
    // Magazine size, 0..StaticSetting::MaxBulletLevel.
    [[nodiscard]] int GetHeroAmmoAmount() const;
    // The share of the maximum hit points one counted hit takes.
    [[nodiscard]] float GetAbConfigHpDamage() const;

    // --- Properties ------------------------------------------------------------------------------------------
    [[nodiscard]] bool HeroDead() const noexcept { return _heroDead; }
    void HeroDead(bool dead) noexcept { _heroDead = dead; }
    [[nodiscard]] bool IsDead() const noexcept { return _heroDead; }
    void SetDead(bool dead) noexcept { _heroDead = dead; }
    [[nodiscard]] float TimerToDamageHeroInner() const noexcept { return _timerToDamageHeroInner; }
    [[nodiscard]] float TimerToDamageHero() const noexcept { return _timerToDamageHero; }
    [[nodiscard]] bool TimerToDamageStart() const noexcept { return _timerToDamageStart; }
    [[nodiscard]] int CountAmo() const noexcept { return _countAmo; }
    [[nodiscard]] int MaxHP() const noexcept { return _maxHP; }
    [[nodiscard]] int CurrHP() const noexcept { return _currHP; }
    [[nodiscard]] int Damage() const noexcept { return _damage; }
    // A refill happened less than 1.5 s of game time ago.
    [[nodiscard]] bool ReloadedStart() const noexcept;
    // The selected rifle row and its recoil; a level without the tables, or a rifle without a recoil row, gets a
    // default row, so readers never meet an empty one.
    [[nodiscard]] const HeroRifles& RifleTemplate() const noexcept { return rifleTemplate; }
    [[nodiscard]] const game::RecoilTemplate& RecoilTemplate() const noexcept { return recoilTemplate; }
    // Whether the rifle row came from the level's rifle table.
    [[nodiscard]] bool HasRifleRow() const noexcept { return hasRifleRow_; }
    // The gun-level weapon beside the hero (none in the other level types).
    [[nodiscard]] IWeapon* Weapone() const noexcept;

    static void describe(engine::ComponentDescriptor& descriptor);

    // --- Authored ---
    engine::Ref<engine::GameObject> hat;    // holds the child "Hats" with the worn hat
    engine::Ref<engine::GameObject> riffle; // holds the rifle model as its first child

    // --- Read by the rifle shot, the rig and the HUD ---
    game::RecoilTemplate recoilTemplate;
    HeroRifles rifleTemplate;

private:
    [[nodiscard]] bool exposed() const;
    void takeHit(const glm::vec3& startOfTheShot);
    void fall();
    void selectRifle(const GameController& controller);
    void aimTriggers(const char* trigger);
    [[nodiscard]] GameController* controller() const;
    [[nodiscard]] CameraControll* rig() const;
    [[nodiscard]] MainUI* mainUI() const;
    [[nodiscard]] engine::Animator* heroAnimator() const;
    [[nodiscard]] HandControllerBonus* bonusHands() const;

    engine::Ref<GameController> _gc;
    int _countAmo = 0;
    engine::Ref<MainUI> _mainUI;
    engine::Ref<HeroHealBar> _bar;
    engine::Ref<engine::Animator> _an;
    engine::Ref<engine::Animator> _operAnim;
    engine::Ref<engine::GameObject> _operator; // the aiming head, sibling "Operator" (its zoom and animator)
    int _damage = 80;
    int _maxHP = 0;
    int _currHP = 0;
    engine::Ref<CameraControll> _cam;
    engine::Ref<CameraControllFps> _camFPS;
    float _timerToDamageHero = 5.0f;
    float _timerToDamageHeroInner = 0.0f;
    bool _timerToDamageStart = false;
    bool _heroDead = false;
    double reloadedAt_ = -1.0; // game time of the last refill; the next one waits 1.5 s
    int _heroABConfigDamage = 8;
    bool hasRifleRow_ = false;
    engine::Ref<IWeapon> weapone;
    engine::Event<engine::GameObject*> onShot_;
};

} // namespace game
