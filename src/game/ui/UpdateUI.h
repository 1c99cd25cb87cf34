#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>
#include <string_view>

namespace engine {
class ComponentDescriptor;
class Image;
class SkinnedMeshRenderer;
class Text;
} // namespace engine

namespace game {

class GameController;
class MaxAds;

// The upgrade window between two levels: health or damage (alternating per showing) for money or, when money is
// short, for a rewarded ad; reload speed, aim speed and one more bullet for ads. Each step also advances its
// kind's shown level on a bar. The upgrades go through the level controller's setters; the window writes only the
// health-or-damage flag and the step counters, saving after each change. Every press and every reward acts once
// per showing: a panel that sold its step hides its button, a second close is ignored.
class UpdateUI final : public engine::Component {
public:
    enum class Kind { heal = 0, damage = 1, reload = 2, aim = 3 };

    // Seconds of game time.
    static constexpr float kBarDelay = 0.3f;
    static constexpr float kLockTick = 1.0f;
    static constexpr float kAdPressBlock = 3.0f;
    static constexpr int kMaxStepsPerLevel = 6;

    // Set-up runs on the first frame the window is active.
    void Start() override;

    void updateHealBtn();
    void updateDamageBtn();
    void showAdsHealOrDamge();
    void closeNotMoney();
    void showAdsReload();
    void showAdsAim();
    void showAdsBullet();
    // Reward handlers (the level controller's setters call them after applying their part).
    void AdsHealOrDamgeComplited();
    void AdsReloadComplited();
    void AdsAimComplited();
    void setBulletComplited();
    // Sends "upgrade_window" once; the caller then moves on to the next level.
    void eventClose();
    // The close button: the level screen's close step (this window's report, then the next level).
    void closeWindow();
    [[nodiscard]] bool IsClosed() const noexcept { return _closed; }

    // moneyOrDamage is "heal" or "damage".
    void notMoney(const std::string& moneyOrDamage);

    // The step counters of a kind: one step done; the bar's target before any level-up reset.
    struct Counters {
        int shownLevel = 1;
        int stepsPerLevel = 1;
        int stepsDone = 0;
    };
    [[nodiscard]] static float levelStep(Counters& counters) noexcept;
    // Counters as read from a record; a steps-per-level below 1 would divide the bar by zero.
    [[nodiscard]] static Counters sane(Counters counters) noexcept;

    [[nodiscard]] int CostHeal() const noexcept { return _costHeal; }
    [[nodiscard]] int CostDamage() const noexcept { return _costDamage; }
    [[nodiscard]] int CountBullet() const noexcept { return _countBullet; }
    [[nodiscard]] int LockCounter() const noexcept { return lockCounter; }

    static void describe(engine::ComponentDescriptor& descriptor);

    // --- Authored in the scene ---
    engine::Ref<engine::GameObject> hatConteyner;
    engine::Ref<engine::GameObject> riffleConteyner;
    engine::Ref<engine::SkinnedMeshRenderer> clothMesh;
    engine::Ref<engine::GameObject> bulletButton;
    engine::Ref<engine::GameObject> bulletFX;
    engine::Ref<engine::GameObject> stats;
    engine::Ref<engine::GameObject> updateHeal;
    engine::Ref<engine::GameObject> updateDamge;
    engine::Ref<engine::GameObject> updateReload;
    engine::Ref<engine::GameObject> updateAim;
    engine::Ref<engine::GameObject> notMoneyWindows;

private:
    void swichHeroRiffle();
    void findContract();
    void wireButtons();
    void updateAllText();
    void checkButtonBulet();
    void activeUpdateWindowsHealOrDamage();
    void checkAdsButton();
    void updateTextheal();
    void updateTextDamage();
    void updateTextReload();
    void updateTextAim();
    void updateTextBullet();
    void updateTextHealPanel();
    void updateTextDamagePanel();
    void updateTextReloadPanel();
    void updateTextAimPanel();
    void updatePanelText(Kind kind);
    void buy(Kind kind);
    void healComplited();
    void damageComplited();
    void panelComplited(Kind kind);
    void setBars();

    [[nodiscard]] Counters counters(Kind kind) const;
    void storeCounters(Kind kind, const Counters& value);
    [[nodiscard]] engine::GameObject* panel(Kind kind) const;
    [[nodiscard]] engine::Text* statText(Kind kind) const;
    [[nodiscard]] int heroHealth() const;
    [[nodiscard]] int heroDamage() const;
    [[nodiscard]] int heroAmmo() const;
    enum class AdButton { healOrDamage = 0, reload = 1, aim = 2, bullet = 3 };
    // A press of an ad button: refused while the previous press of the same button is less than the poll's
    // block old, so a double tap cannot ask for two ads (and two rewards).
    [[nodiscard]] bool takeAdPress(AdButton button);

    engine::Routine lockPoll();
    engine::Routine unblockLockPoll();
    engine::Routine barAnimation(Kind kind, float target);
    engine::Routine bulletFlight();

    engine::Ref<GameController> _gc;
    engine::Ref<MaxAds> _ads;
    engine::Ref<engine::Text> _healText, _damageText, _reloadText, _aimText, _bulletText;
    engine::Ref<engine::GameObject> _lockBulletBtn, _lockReloadBtn, _lockAimBtn, _lockHealrDamageBtnAds;
    engine::Ref<engine::GameObject> _healBtn, _damageBtn, _reloadBtn, _aimBtn;
    engine::Ref<engine::GameObject> bulletIcon;
    bool _isHealUpdate = false;
    bool _startTimeAds = false;
    bool _isBlockForCheckLockBtnAds = false;
    int _costHeal = 0;
    int _costDamage = 0;
    int _countBullet = 0;
    bool _reloadAdsWatched = false;
    bool _aimAdsWatched = false;
    bool _healOrDamageAdsGranted = false;
    bool _closed = false;
    bool _setUp = false;
    int lockCounter = 3;
    engine::RoutineHandle unblockRoutine;
    float lastAdPress[4] = {-1e9f, -1e9f, -1e9f, -1e9f};
};

} // namespace game
