#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/PrefabRef.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/anim/Tween.h"
#include "game/level/StaticSetting.h"
#include "game/save/Save.h"
#include "game/save/SaveArcade.h"

#include <glm/glm.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class AudioSource;
class ComponentDescriptor;
class ParticleSystem;
} // namespace engine

namespace game {

class CameraControll;
class CameraControllFps;
class HeroController;
class Human;
class MainUI;
class MaxAds;
class WaveManager;

// The controller of one shooting-mode level scene. It reads the progress record when its scene is created, sets
// the level up on its first frame, raises the alarm once at the hero's first shot, counts kills and decides win
// and lose every frame. Its record is the one in-memory copy of the player's money, level, skins and upgrades;
// the other subsystems change them through its setters, which end in saveGame. Main thread only.
class GameController final : public engine::Component {
public:
    enum class GameTypes { Sniper = 0, Bonus = 1, Gatling = 2, Cannon = 3, Pistol = 4, SlowBullet = 5 };

    // One analytics parameter value; the funnel sends it as text.
    using EventValue = StaticSetting::EventValue;
    // Parameters in the order they are sent.
    using EventParams = std::vector<std::pair<std::string, EventValue>>;

    // Created first in a level scene, so the others find it while they are created.
    static constexpr int executionOrder = -1000;
    // The current level's controller; reads empty between scenes.
    static inline engine::Ref<GameController> gameController;

    GameController();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- Alarm, kills, end of level --------------------------------------------------------------------------
    // The alarm, once per level: alerts the active opponents and starts the wave managers.
    void AttamptEnemy();
    engine::Event<> OnAttemptEvent;
    void enemyIsDead();
    // The next frame loses the level (unless it was won).
    void civilIsDead();
    void targetIsDead();
    // Exactly one opponent alive, and a living boss would fall to the hero's next shot.
    [[nodiscard]] bool IslastEnemy() const;
    // The level camera's ended mark (the first-person camera in bonus levels).
    [[nodiscard]] bool LevelEnd() const;
    // Kills per counted opponent in percent, truncated; 0 when the level counts none.
    [[nodiscard]] int getProcentProgress() const noexcept;
    // Deactivates "Level_stuff"/"helper" when both exist.
    void TryDeleteHelper();

    // --- End of level ------------------------------------------------------------------------------------------
    // The win, once per level: raises the level number in memory, splits the reward and lets the camera open the
    // win window. Nothing is written until the claim.
    void win();
    // The loss, once per loss and never after a win: the camera opens the lose window, the record is written. A
    // second cause while the loss stands (an escape after a civilian's death) changes nothing; a continue re-arms.
    void lose();
    void heroDead();
    // The target escaped.
    void saveZonaLose();
    // The continue an ad paid for: the level is back in play, including after a civilian's death.
    void continueWithAds();
    // Reloads the scene (after an interstitial when one is due) and leaves the lost-try marker; sendEvent is
    // not used. Once per scene.
    void restart(bool sendEvent);
    // The skip-level reward: every non-civilian opponent dies, so the per-frame rules win the level.
    void skipLevelRewards();
    // After the claim: removes the lost-try marker, then an interstitial when due, the rate window when its rule
    // allows, the next level. Once per scene.
    void winBtn();
    // Rate window answers.
    void rate(int starCount);
    void rateClose();
    void doNotStartTrue();
    // Loads the scene of the current level number (already the next level after a win).
    void winAndLoadScreen();

    // --- Curved-bullet progression (GameControllerSlowBullet.cpp) ------------------------------------------------
    // The big offer's later: the small button shows and the offer comes back after four won levels.
    void PopupSlowBullerLater();
    // Try now (offer or challenge window): saves and loads the head of the queue's scene; once per scene.
    void PopupSlowBullerTryNow();
    // The first offer's queue: the first curved levels, queued at once when nothing is queued yet.
    void FillFirstSlowBulletQueue();
    // The winning hit of a curved bullet: with the target dead and every counted opponent killed, the level ends
    // and the flying bullet stops as a win.
    void ChechWinSlowBullet();
    // The bullet stopped as a win: slow time, then the win.
    void WinSlowBulletEnd();
    // The last bullet stopped without the win: the loss, unless the win condition holds after all.
    void CheckLoseSlowBullet();
    // The curved-bullet level's exit: back to the main level's scene; once per scene.
    void ReturnOnExitSlowBulletMod();
    void CheckSlowCinemaStart(int coint);
    [[nodiscard]] int GetSlowBulletCinemaCountLevelShot() const noexcept {
        return _saveGame.SlowBulletCinemaCountLevelShot;
    }
    // The next queued curved-bullet level; nullptr when the queue is empty or missing (an old or damaged record).
    [[nodiscard]] const SlowBulletDescription* SlowBulletHead() const noexcept;
    // The registered scene that plays a queued entry: its own name when the level list holds it, else the list's
    // name for its number; empty when neither is a scene of the build.
    [[nodiscard]] static std::string SlowBulletSceneFor(const SlowBulletDescription& entry);
    // A queue entry with its scene name from the level list.
    [[nodiscard]] static SlowBulletDescription MakeSlowBulletEntry(int currLevel, int openLevel);
    // Faded scene changes through the "prebaf/Canvas_fade" fader; without a fader the scene loads directly.
    static void LoadScreneFade(std::string_view sceneName);
    static void LoadScreneFade(int buildIndex);
    void developNexLevel();
    void delevelopWin();
    // The interstitial cool-down is ready.
    [[nodiscard]] static bool getInterstetionAdsTime() noexcept;

    // Outcome of the interstitial shown by winBtn or restart, subscribed to the ad SDK's interstitial events while
    // the wait lasts. Outside such a wait, and after the first hidden or failure outcome, they do nothing, so the
    // continuation runs exactly once.
    void interstitialClicked();
    void interstitialHidden();
    void interstitialFailedToDisplay();
    void interstitialLoadFailed();
    [[nodiscard]] bool WaitingForInterstitial() const noexcept { return interstitial_.has_value(); }

    // Whether the rate window opens after winning into `level`. closeTicks is the stored close time as a UTC tick
    // count; one that is not a valid tick count counts as no time stored, which lets the window ask again.
    [[nodiscard]] static bool rateWindowDue(int level, bool closeStar, std::string_view closeTicks,
                                            std::chrono::system_clock::time_point now) noexcept;
    // 100 ns ticks since 0001-01-01 UTC.
    [[nodiscard]] static std::int64_t utcTicks(std::chrono::system_clock::time_point time) noexcept;
    [[nodiscard]] static std::optional<std::int64_t> parseTicks(std::string_view text) noexcept;

    // --- Money, cosmetics, upgrades and rewards ----------------------------------------------------------------
    // Spends without a balance test (callers test); a negative amount adds.
    void moneySpend(int amount, std::string_view events, std::string_view item);
    // The x3/x5 reward ad paid out: multiplies both reward parts once per level, only between the win and the
    // claim.
    void setXXMoney(int x3_or_x5);
    // The claim of the win window: adds the level's reward and writes the record, once per level. False when
    // the level is not won or the reward was already claimed.
    bool claimLevelReward(int total);
    [[nodiscard]] bool RewardClaimed() const noexcept { return rewardClaimed_; }
    // Free money: +300 in the file at once, the label half a second later.
    void setAdsMoney();
    // Ids out of range are refused with a log line and change nothing.
    void setSkinPers(int val);
    void swichSkinPers(int val);
    void OpenFace(int val);
    void SwichFace(int val);
    void setSkinRiffle(int val);
    void swichSkinRiffle(int val);
    // Dresses and arms the hero from the selected hat-and-outfit skin and rifle (not in bonus levels).
    void swichHeroAndSkin();
    // One upgrade step ("heal", "damage", "reload", "aim"); not saved.
    void setSkillUpdate(std::string_view name, float val);
    void setReloadAdsComplite();
    void setAimAdsComplite();
    void setHealOrDamageAdsComplite();
    void setBulletComplite();
    void setBandleRevart();
    void saveShowAds(bool val);
    [[nodiscard]] bool ShowAds() const noexcept { return _saveGame.showAdsXX; }
    [[nodiscard]] int MoneyForLevel() const noexcept { return _moneyForLevel; }
    [[nodiscard]] int TempMoney() const noexcept { return _tempMoney; }

    // --- Effects, time, music ----------------------------------------------------------------------------------
    // Head-shot effect at a position (cached during a curved-bullet flight); counts the head shot.
    void sheadShot(const glm::vec3& position);
    void HeadShotSlowCachePlay();
    // Time scale and the physics step together.
    void SetSlowMoValue(float value);
    // A short dip to 0.3 and back, in real time.
    void TurnOnSlowMo();
    // World 0..4 from the digits of the active scene's name.
    [[nodiscard]] int getWorldId() const;
    // The same rule on any name (no digits, or too many for an int: world 0).
    [[nodiscard]] static int worldIdForSceneName(std::string_view sceneName) noexcept;
    void playMusic();
    void stopMusic();

    // --- Records ----------------------------------------------------------------------------------------------
    // Writes the progress record whole.
    void saveGame();
    // Reads and repairs the progress record (writes it when the repair asks for it).
    void loadGame();
    void LoadArcadeSave();

    // --- Analytics ------------------------------------------------------------------------------------------
    // The one way out for the shooting mode's events: the parameters in order, every value as text. A failure of
    // the analytics service is logged and never reaches the caller. isLevelSend is ignored.
    void SendEvent(std::string_view event_name, const EventParams& dict, bool isLevelSend = false);
    // Without a dictionary: the bare event.
    void SendEvent(std::string_view event_name);
    // "level_start", or "curve_bullet_start" in a curved-bullet level.
    void SendEventLevelStart();
    // "technical" with level + "_startLevel" / level + "_endLevel".
    void SendEventTechnicalStart();
    void SendEventTechnicalEnd(int levelNumber);
    // "level_finish" (or "curve_bullet_finish") of a win and of a restart.
    void SendEventLevelFinishWin();
    void SendEventLevelFinishRestart();
    void SendEventSoftCurrency(std::string_view category, std::string_view itemId, int amount);
    void SendEventRateUsRefused();
    void SendEventInterstitialStarted(std::string_view placement);
    void SendEventInterstitialWatch(std::string_view placement, std::string_view result);
    // Shared level fields.
    [[nodiscard]] std::string levelName() const;
    [[nodiscard]] std::string levelType() const;
    [[nodiscard]] std::int64_t levelTimeSeconds() const noexcept;
    [[nodiscard]] static std::int64_t roundHalfToEven(double value) noexcept;
    [[nodiscard]] static std::string removeAll(std::string text, std::string_view piece);

    // --- Properties (read, and where the game writes them, write; no side effects) ------------------------------
    // Saved progress lives only in the record: these read and write its members, and saveGame writes it whole.
    [[nodiscard]] int CountAmo() const noexcept { return _countAmo; }
    void CountAmo(int v) noexcept { _countAmo = v; }
    [[nodiscard]] int CurrLevel() const noexcept { return _saveGame.currLevel; }
    void CurrLevel(int v) noexcept { _saveGame.currLevel = v; }
    [[nodiscard]] int Money() const noexcept { return _saveGame.money; }
    void Money(int v) noexcept { _saveGame.money = v; }
    [[nodiscard]] bool MusicEnable() const noexcept { return _saveGame.musucEnable; }
    void MusicEnable(bool v) noexcept { _saveGame.musucEnable = v; }
    [[nodiscard]] bool VibroEnable() const noexcept { return _saveGame.vibroEnable; }
    void VibroEnable(bool v) noexcept { _saveGame.vibroEnable = v; }
    [[nodiscard]] bool LoseEscape() const noexcept { return _loseEscape; }
    void LoseEscape(bool v) noexcept { _loseEscape = v; }
    [[nodiscard]] bool TargetDead() const noexcept { return _targetDead; }
    void TargetDead(bool v) noexcept { _targetDead = v; }
    [[nodiscard]] float TimeToDamageHero() const noexcept { return _timeToDamageHero; }
    void TimeToDamageHero(float v) noexcept { _timeToDamageHero = v; }
    [[nodiscard]] engine::Ref<game::MainUI> MainUI() const noexcept { return _mainUI; }
    void MainUI(engine::Ref<game::MainUI> v) noexcept { _mainUI = v; }
    [[nodiscard]] const std::vector<bool>& OpenSkinPers() const noexcept { return savedArray(_saveGame.openSkinPers); }
    [[nodiscard]] const std::vector<bool>& OpenSkinPersThreeSlot() const noexcept {
        return savedArray(_saveGame.openSkinPersThreeSlot);
    }
    [[nodiscard]] const std::vector<bool>& OpenSkinRiffle() const noexcept {
        return savedArray(_saveGame.openSkinRiffle);
    }
    [[nodiscard]] const std::vector<bool>& OpenSkinRiffleThreeSlot() const noexcept {
        return savedArray(_saveGame.openSkinRiffleThreeSlot);
    }
    void OpenSkinRiffleThreeSlot(std::vector<bool> v) { _saveGame.openSkinRiffleThreeSlot = std::move(v); }
    [[nodiscard]] const std::vector<bool>& OpenSkinFace() const noexcept { return savedArray(_saveGame.openSkinFace); }
    [[nodiscard]] int CurrSkinPers() const noexcept { return _saveGame.currSkinPers; }
    void CurrSkinPers(int v) noexcept { _saveGame.currSkinPers = v; }
    [[nodiscard]] int CurrSkinRiffle() const noexcept { return _saveGame.currSkinRiffle; }
    void CurrSkinRiffle(int v) noexcept { _saveGame.currSkinRiffle = v; }
    [[nodiscard]] int CurrFace() const noexcept { return _saveGame.currFace; }
    [[nodiscard]] bool SetGDPR() const noexcept { return _saveGame.setGDPR; }
    void SetGDPR(bool v) noexcept { _saveGame.setGDPR = v; }
    [[nodiscard]] bool AdsOff() const noexcept { return _saveGame.adsOff; }
    void AdsOff(bool v) noexcept { _saveGame.adsOff = v; }
    [[nodiscard]] bool IsHealUpdateBundle() const noexcept { return _saveGame.isHealUpdateBundle; }
    void IsHealUpdateBundle(bool v) noexcept { _saveGame.isHealUpdateBundle = v; }
    [[nodiscard]] bool IsReloadUpdateBundle() const noexcept { return _saveGame.isReloadUpdateBundle; }
    void IsReloadUpdateBundle(bool v) noexcept { _saveGame.isReloadUpdateBundle = v; }
    [[nodiscard]] bool IsHealUpdateInUpdateWindows() const noexcept { return _saveGame.isHealUpdateInUpdateWindows; }
    void IsHealUpdateInUpdateWindows(bool v) noexcept { _saveGame.isHealUpdateInUpdateWindows = v; }
    [[nodiscard]] const std::string& CurrCostUpdate() const noexcept { return savedText(_saveGame.currCostUpdata); }
    void CurrCostUpdate(std::string v) { _saveGame.currCostUpdata = std::move(v); }
    [[nodiscard]] const std::string& LastCostUpdate() const noexcept { return savedText(_saveGame.lastCostUpdata); }
    void LastCostUpdate(std::string v) { _saveGame.lastCostUpdata = std::move(v); }
    [[nodiscard]] bool LevelWIN() const noexcept { return _levelWIN; }
    // A loss stands (the lose window is up) until a continue clears it.
    [[nodiscard]] bool LevelLost() const noexcept { return loseHandled_; }
    void LevelWIN(bool v) noexcept { _levelWIN = v; }
    [[nodiscard]] int BulletRifl() const noexcept { return _saveGame.bulletRifl; }
    void BulletRifl(int v) noexcept { _saveGame.bulletRifl = v; }
    [[nodiscard]] const std::vector<std::string>& QueueBandle() const noexcept {
        return savedList(_saveGame.queueBandle);
    }
    void QueueBandle(std::vector<std::string> v) { _saveGame.queueBandle = std::move(v); }
    [[nodiscard]] float AimSpeed() const noexcept { return _saveGame.aimSpeed; }
    void AimSpeed(float v) noexcept { _saveGame.aimSpeed = v; }
    [[nodiscard]] float ReloadSpeed() const noexcept { return _saveGame.reloadSpeed; }
    void ReloadSpeed(float v) noexcept { _saveGame.reloadSpeed = v; }
    [[nodiscard]] int ReloadSpeedLevel() const noexcept { return _saveGame.reloadSpeedLevel; }
    void ReloadSpeedLevel(int v) noexcept { _saveGame.reloadSpeedLevel = v; }
    [[nodiscard]] int AimSpeedLevel() const noexcept { return _saveGame.aimSpeedLevel; }
    void AimSpeedLevel(int v) noexcept { _saveGame.aimSpeedLevel = v; }
    [[nodiscard]] int HeroHealthLevel() const noexcept { return _saveGame.heroHealthLevel; }
    void HeroHealthLevel(int v) noexcept { _saveGame.heroHealthLevel = v; }
    [[nodiscard]] int HeroDamageLevel() const noexcept { return _saveGame.heroDamageLevel; }
    void HeroDamageLevel(int v) noexcept { _saveGame.heroDamageLevel = v; }
    [[nodiscard]] int ReloadSpeedLevelExp() const noexcept { return _saveGame.reloadSpeedLevelExp; }
    void ReloadSpeedLevelExp(int v) noexcept { _saveGame.reloadSpeedLevelExp = v; }
    [[nodiscard]] int ReloadSpeedLevelExpInner() const noexcept { return _saveGame.reloadSpeedLevelExpInner; }
    void ReloadSpeedLevelExpInner(int v) noexcept { _saveGame.reloadSpeedLevelExpInner = v; }
    [[nodiscard]] int ReloadSpeedLevelExpMax() const noexcept { return _saveGame.reloadSpeedLevelExpMax; }
    void ReloadSpeedLevelExpMax(int v) noexcept { _saveGame.reloadSpeedLevelExpMax = v; }
    [[nodiscard]] int AimSpeedLevelExp() const noexcept { return _saveGame.aimSpeedLevelExp; }
    void AimSpeedLevelExp(int v) noexcept { _saveGame.aimSpeedLevelExp = v; }
    [[nodiscard]] int AimSpeedLevelExpMax() const noexcept { return _saveGame.aimSpeedLevelExpMax; }
    void AimSpeedLevelExpMax(int v) noexcept { _saveGame.aimSpeedLevelExpMax = v; }
    [[nodiscard]] int AimSpeedLevelExpInner() const noexcept { return _saveGame.aimSpeedLevelExpInner; }
    void AimSpeedLevelExpInner(int v) noexcept { _saveGame.aimSpeedLevelExpInner = v; }
    [[nodiscard]] int DamageLevelExp() const noexcept { return _saveGame.damageLevelExp; }
    void DamageLevelExp(int v) noexcept { _saveGame.damageLevelExp = v; }
    [[nodiscard]] int DamageLevelExpMax() const noexcept { return _saveGame.damageLevelExpMax; }
    void DamageLevelExpMax(int v) noexcept { _saveGame.damageLevelExpMax = v; }
    [[nodiscard]] int DamageLevelExpInner() const noexcept { return _saveGame.damageLevelExpInner; }
    void DamageLevelExpInner(int v) noexcept { _saveGame.damageLevelExpInner = v; }
    [[nodiscard]] int HealLevelExp() const noexcept { return _saveGame.healLevelExp; }
    void HealLevelExp(int v) noexcept { _saveGame.healLevelExp = v; }
    [[nodiscard]] int HealLevelExpMax() const noexcept { return _saveGame.healLevelExpMax; }
    void HealLevelExpMax(int v) noexcept { _saveGame.healLevelExpMax = v; }
    [[nodiscard]] int HealLevelExpInner() const noexcept { return _saveGame.healLevelExpInner; }
    void HealLevelExpInner(int v) noexcept { _saveGame.healLevelExpInner = v; }
    [[nodiscard]] float MultiMoney() const noexcept { return _saveGame.multiMoney; }
    void MultiMoney(float v) noexcept { _saveGame.multiMoney = v; }
    [[nodiscard]] bool IsBoss() const noexcept { return _isBoss; }
    void IsBoss(bool v) noexcept { _isBoss = v; }
    [[nodiscard]] int LevelCountForAds() const noexcept { return _saveGame.levelCountForAds; }
    [[nodiscard]] bool IsAttempt() const noexcept { return _isAttempt; }
    [[nodiscard]] engine::Ref<game::HeroController> HeroController() const noexcept { return _hc; }
    [[nodiscard]] engine::Ref<CameraControll> CameraController() const noexcept { return _camContr; }
    [[nodiscard]] int MaxHPHero() const noexcept { return _saveGame.heroHealth; }
    void MaxHPHero(int v) noexcept { _saveGame.heroHealth = v; }
    [[nodiscard]] int DamageHero() const noexcept { return _saveGame.heroDamage; }
    void DamageHero(int v) noexcept { _saveGame.heroDamage = v; }
    [[nodiscard]] int StartHeroDamage() const noexcept { return startHeroDamage; }
    [[nodiscard]] int StartHeroHealth() const noexcept { return startHeroHealth; }
    [[nodiscard]] const std::vector<engine::Ref<WaveManager>>& EnemiesPacks() const noexcept { return enemiesPacks; }
    void EnemiesPacks(std::vector<engine::Ref<WaveManager>> v) { enemiesPacks = std::move(v); }
    [[nodiscard]] int CountEnemy() const noexcept { return _countEnemy; }
    [[nodiscard]] int CountKillEnemy() const noexcept { return _countKillEnemy; }
    [[nodiscard]] float EnemyMidleDistance() const noexcept { return enemyMidleDistance; }
    [[nodiscard]] const Save& GetSave() const noexcept { return _saveGame; }
    [[nodiscard]] int HeadShotCount() const noexcept { return _headShot; }
    [[nodiscard]] SaveArcade& GetSaveArcade() noexcept { return _saveArcade; }

    // Read-only views for the screens and tests.
    [[nodiscard]] const std::vector<engine::Ref<Human>>& AllEnemy() const noexcept { return _allEnemy; }
    [[nodiscard]] engine::Ref<engine::GameObject> TargetObj() const noexcept { return _targetObj; }
    [[nodiscard]] bool CivilDead() const noexcept { return _civilDead; }
    [[nodiscard]] float TimerLevelPlay() const noexcept { return _timerLevelPlay; }
    [[nodiscard]] int ContinueThisLevel() const noexcept { return _continueThisLevel; }
    void ContinueThisLevel(int v) noexcept { _continueThisLevel = v; }
    [[nodiscard]] const std::vector<glm::vec3>& HeadShotSlowCache() const noexcept { return _headShotSlowCache; }
    [[nodiscard]] bool SlowTimeRunning() const noexcept { return slowTimeRunning_; }

    static void describe(engine::ComponentDescriptor& descriptor);

    // --- Authored by level designers ---
    glm::vec3 phiziks{0.0f, -9.8f, 0.0f};
    engine::Ref<engine::GameObject> sheadShotEff;
    engine::Ref<engine::GameObject> hero;
    GameTypes gameType = GameTypes::Sniper;
    bool Is3DWalking = false;
    float waitToLose = 3.0f;
    float waitToWin = 2.0f;
    int maxHPEnemy = 100;
    int damageEnemy = 20;
    int BossMaxHPEnemy = 500;
    float timeToDamage = 0.0f;
    std::vector<engine::PrefabRef> allHeroHadMaterial; // hat template per hat-and-outfit skin
    std::vector<std::string> allHeroCloathText;        // outfit texture name per skin
    engine::Ref<engine::GameObject> TargetForWindows;
    engine::Ref<engine::GameObject> HatConteiner;

    // --- Run-time state other parts read or set ---
    float enemyMidleDistance = 30.0f;
    std::vector<engine::Ref<WaveManager>> enemiesPacks;
    engine::Ref<engine::ParticleSystem> headShotParticle;
    engine::Sequence slowMoSequence;
    bool pause = false;
    engine::Ref<engine::AudioSource> backGraundMusic;
    bool SlowBulletStart = false;
    bool SlowBulletBonusLevelStart = false;
    // The scene's hero values ("damageHero", "maxHPHero" in the scene file); the record's replace them in play.
    int startHeroDamage = 80;
    int startHeroHealth = 100;

private:
    void countEnemies();
    engine::Routine targetScanNextFrame();
    void scanTarget();
    void dressTargetPreview(Human& target);
    // Bridges to the engine's audio and render data.
    [[nodiscard]] engine::Ref<engine::AudioSource> findMusicSource() const;
    static void setListenerVolume(float volume);
    [[nodiscard]] static float listenerVolume();
    void dressPreviewBody(const engine::GameObject* body);
    void playHeadShotEffect(const glm::vec3& position);
    void removeDevConsole();
    engine::Routine slowTime();
    engine::Routine checkLoseThisLevel();
    void restartStart();
    void rateRule();
    void waitForInterstitial(std::string_view placement, std::function<void()> continuation);
    void finishInterstitial(std::string_view result);
    void slowBulletWinStep();
    void dressHat();
    void dressRifle();
    engine::Routine moneyGiftLabel(int amount);
    void TryShowPopalSlowBullet();
    void showSlowBulletOffer(bool big);
    [[nodiscard]] bool levelCameraEnded() const;
    // Views of record members that a file may hold as null; repair() fills them, so the empty value is a fallback.
    [[nodiscard]] static const std::vector<bool>& savedArray(const std::optional<std::vector<bool>>& array) noexcept;
    [[nodiscard]] static const std::vector<std::string>&
    savedList(const std::optional<std::vector<std::string>>& list) noexcept;
    [[nodiscard]] static const std::string& savedText(const Text& text) noexcept;
    [[nodiscard]] EventParams commonFinishParams(int levelNumber, std::string_view result, int progress) const;

    float _timeToDamageHero = 0.0f;
    engine::Ref<game::HeroController> _hc;
    engine::Ref<game::MainUI> _mainUI;
    engine::Ref<CameraControll> _camContr;
    engine::Ref<CameraControllFps> _camFPSContr;
    engine::Ref<MaxAds> _ads;
    int _moneyForLevel = 100;
    int _tempMoney = 0;
    int _headShot = 0;
    int _maxLevel = 0;
    int _continueThisLevel = 0;
    int _countAmo = 0;
    engine::Ref<engine::GameObject> _targetObj;
    bool _targetDead = false;
    bool _civilDead = false;
    bool _levelWIN = false;
    bool _loseEscape = false;
    bool _isBoss = false;
    bool _isAttempt = false;
    int _countEnemy = 0;
    int _countKillEnemy = 0;
    Save _saveGame; // the saved progress; what is not in it is this level's alone
    SaveArcade _saveArcade;
    float _timerLevelPlay = 0.0f;
    std::vector<engine::Ref<Human>> _allEnemy;
    engine::Ref<Human> _bossObj;
    std::vector<glm::vec3> _headShotSlowCache;

    bool slowTimeRunning_ = false;
    float slowTimeStep_ = 0.02f;      // the physics step the slow time restores
    bool endedWithoutCamera_ = false; // a level whose camera is missing still ends once

    // The wait for one interstitial's outcome; dropping it unsubscribes from the ad SDK.
    struct PendingInterstitial {
        std::string placement;
        std::function<void()> continuation;
        std::vector<engine::ScopedConnection> connections;
    };
    std::optional<PendingInterstitial> interstitial_;
    bool loseHandled_ = false;       // the standing loss; cleared by a continue
    bool xxApplied_ = false;         // the reward multiplier of this level
    bool rewardClaimed_ = false;     // the win reward reached the record
    bool nextLevelStarted_ = false;  // winBtn ran
    bool restartStarted_ = false;    // restart ran
    bool curveSceneLoading_ = false; // try now or the curved level's exit is loading a scene
};

} // namespace game
