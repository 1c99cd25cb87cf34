// The end of a level: win and its reward split, the causes of a loss, continue, restart with the lost-try
// marker, the skip reward, the next-level step with its interstitial and rate-window rules, and scene changes.
#include "game/level/GameController.h"

#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "game/hero/CameraControll.h"
#include "game/hero/CameraControllFps.h"
#include "game/hero/HeroController.h"
#include "game/hero/RiflesTemplates.h"
#include "game/hero/SlowmoBulletFlyController.h"
#include "game/level/LevelNumber.h"
#include "game/level/LostTryMarker.h"
#include "game/level/MyDebug.h"
#include "game/level/SoundControll.h"
#include "game/level/StaticSetting.h"
#include "game/opponents/Human.h"
#include "game/opponents/WaveManager.h"
#include "game/services/MaxAds.h"
#include "game/services/TimerForAds.h"
#include "game/ui/FadeLoadScreen.h"
#include "game/ui/MainUI.h"
#include "sdk/IAdMediation.h"
#include "sdk/Services.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace game {
namespace {

constexpr int kInterstitialFromLevel = 3; // levels up to this one never show an interstitial
constexpr int kRateAlwaysFromLevel = 21;  // from here on a never-closed rate window opens
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
constexpr std::int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

int plusOne(int value) noexcept {
    return value < std::numeric_limits<int>::max() ? value + 1 : value;
}
int minusOne(int value) noexcept {
    return value > std::numeric_limits<int>::min() ? value - 1 : value;
}

void hideLastChance(MainUI* ui) {
    if (ui == nullptr) {
        return;
    }
    if (engine::GameObject* lastChance = ui->lastChance.get()) {
        lastChance->setActive(false);
    }
}

void playSound2D(std::string_view clip) {
    if (SoundControll* sound = SoundControll::sound.get()) {
        sound->playSound(clip, 1.0f, 0.0f, nullptr, 1.0f);
    }
}

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* live = object.get()) {
        live->setActive(active);
    }
}

} // namespace

// --- Win ---------------------------------------------------------------------------------------------------------

void GameController::win() {
    if (_levelWIN) {
        return;
    }
    playSound2D("sound/other/win");
    game::MainUI* ui = _mainUI.get();
    hideLastChance(ui);
    if (ui != nullptr) {
        ui->blockRestart();
    }
    _saveGame.timeToDamageHeroHelp = 0.0f;
    _levelWIN = true;

    if (gameType == GameTypes::SlowBullet) {
        // Reported before the queue moves on, so the event names the curved level that was played.
        SendEventLevelFinishWin();
        slowBulletWinStep();
    } else {
        _saveGame.currLevel = plusOne(_saveGame.currLevel);
        if (!_saveGame.FirstCurveBulletStart) {
            _saveGame.PlayPopUpSlowBulletNew = minusOne(_saveGame.PlayPopUpSlowBulletNew);
        }
        _saveGame.ShowPopapBigLater = plusOne(_saveGame.ShowPopapBigLater);
    }
    if (_saveGame.currLevel > StaticSetting::LevelToOpenArcade) {
        _saveGame.LevelWinArcadeCount = plusOne(_saveGame.LevelWinArcadeCount);
    }
    if (gameType == GameTypes::Sniper) {
        _saveGame.SlowBulletCinemaCountLevelShot = minusOne(_saveGame.SlowBulletCinemaCountLevelShot);
    }
    _saveGame.winLevelForQuest = true;

    int reward = StaticSetting::getMoneyForLevel(_moneyForLevel, _saveGame.multiMoney);
    if (gameType != GameTypes::Bonus) {
        const RiflesTemplates* table = RiflesTemplates::Instance.get();
        const HeroRifles* rifle = table != nullptr ? table->GetRifle(_saveGame.currSkinRiffle) : nullptr;
        const float factor = rifle != nullptr ? rifle->bonusReward : 1.0f;
        // The product stays a float, as the design computes it, and rounds half to even.
        const std::int64_t scaled = roundHalfToEven(static_cast<double>(factor * static_cast<float>(reward)));
        reward = static_cast<int>(
            std::clamp<std::int64_t>(scaled, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    const int headShotPart = StaticSetting::getMoneyHeadShotForLevel(reward, _headShot);
    _tempMoney = headShotPart;
    _moneyForLevel = reward - headShotPart;

    bool cameraEnded = false;
    if (gameType == GameTypes::Bonus) {
        if (CameraControllFps* camera = _camFPSContr.get()) {
            camera->levelWin(_moneyForLevel, _tempMoney);
            cameraEnded = true;
        }
    } else if (CameraControll* camera = _camContr.get()) {
        camera->gunGoToPlace();
        camera->levelWin(_moneyForLevel, _tempMoney);
        cameraEnded = true;
    }
    if (!cameraEnded) {
        endedWithoutCamera_ = true;
    }
    _saveGame.multiMoney += 0.5f;
    if (gameType != GameTypes::SlowBullet) {
        SendEventLevelFinishWin();
    }
}

// The curved-bullet queue moves on at a win; the main level number stays.
void GameController::slowBulletWinStep() {
    _saveGame.ShowPopapBigLater = 0;
    if (!_saveGame.SlowBulletSaveData) {
        _saveGame.SlowBulletSaveData.emplace();
    }
    std::vector<SlowBulletDescription>& queue = *_saveGame.SlowBulletSaveData;
    if (!queue.empty()) {
        const int played = queue.front().CurrLevel;
        queue.erase(queue.begin());
        if (queue.empty()) {
            const int next = plusOne(played);
            _saveGame.CurrentSlowBulletLevel = next;
            const int openAt = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(_saveGame.currLevel) +
                                                                           StaticSetting::SlowBulletAddNewLevelCount,
                                                                       std::numeric_limits<int>::max()));
            queue.push_back(MakeSlowBulletEntry(next, openAt));
        }
    }
    saveGame();
}

// --- Lose --------------------------------------------------------------------------------------------------------

void GameController::lose() {
    if (_levelWIN || loseHandled_) {
        return;
    }
    loseHandled_ = true;
    game::MainUI* ui = _mainUI.get();
    hideLastChance(ui);
    if (ui != nullptr) {
        ui->blockRestart();
    }
    bool cameraEnded = false;
    if (gameType == GameTypes::Bonus) {
        if (CameraControllFps* camera = _camFPSContr.get()) {
            camera->levelLose();
            cameraEnded = true;
        }
    } else if (CameraControll* camera = _camContr.get()) {
        camera->gunGoToPlace();
        camera->levelLose();
        cameraEnded = true;
    }
    if (!cameraEnded) {
        endedWithoutCamera_ = true;
    }
    playSound2D("sound/other/lose");
    // The next try of any level gives the hero a little more time before enemy fire hurts.
    _saveGame.timeToDamageHeroHelp = 0.6f;
    saveGame();
}

void GameController::heroDead() {
    game::HeroController* heroController = _hc.get();
    if (heroController != nullptr && heroController->IsDead()) {
        return;
    }
    lose();
    if (heroController != nullptr) {
        heroController->SetDead(true);
    }
}

void GameController::saveZonaLose() {
    // An escape while another loss stands would only switch the window and the reported cause.
    if (_levelWIN || loseHandled_) {
        return;
    }
    _loseEscape = true;
    hideLastChance(_mainUI.get());
    lose();
}

// --- Continue, skip, restart -------------------------------------------------------------------------------------

void GameController::continueWithAds() {
    if (_levelWIN) {
        return;
    }
    _continueThisLevel = plusOne(_continueThisLevel);
    if (game::MainUI* ui = _mainUI.get()) {
        setActive(ui->loseWindows, false);
        setActive(ui->loseWindowsEscape, false);
    }
    if (game::HeroController* heroController = _hc.get()) {
        heroController->heroResuraction();
    }
    if (engine::GameObject* escapeZone = engine::GameObject::find("Escape_Zone")) {
        engine::destroy(*escapeZone);
    }
    if (gameType == GameTypes::Bonus) {
        if (CameraControllFps* camera = _camFPSContr.get()) {
            camera->levelResuraction();
        }
    } else if (CameraControll* camera = _camContr.get()) {
        camera->levelResuraction();
    }
    endedWithoutCamera_ = false;
    for (Human* human : engine::findObjectsOfType<Human>()) {
        human->continueShot();
    }
    // The player paid for the level back: a civilian's death must not lose it again on the next frame.
    _civilDead = false;
    loseHandled_ = false;
}

void GameController::skipLevelRewards() {
    for (Human* human : engine::findObjectsOfType<Human>()) {
        if (human->humanBanditType != Human::HumanBanditType::civil) {
            human->addDamageExplosuv(true);
        }
    }
    // Figures a wave manager still holds back (hidden, or not yet reached) are out of the sweep above; without
    // them the kill count never completes and the paid skip would not win.
    WaveManager::FinishAllHeldFigures(*this);
}

bool GameController::getInterstetionAdsTime() noexcept {
    return TimerForAds::isReadyToShow();
}

void GameController::restart(bool /*sendEvent*/) {
    if (restartStarted_) {
        return;
    }
    restartStarted_ = true;
    // The next scene must not start in the launch's slow motion.
    if (gameType == GameTypes::SlowBullet) {
        if (SlowmoBulletFlyController* bullet = SlowmoBulletFlyController::Instanse.get()) {
            bullet->StopRestart();
        }
    }
    SendEventLevelFinishRestart();
    MaxAds* ads = _ads.get();
    if (_saveGame.currLevel > kInterstitialFromLevel && getInterstetionAdsTime() && ads != nullptr &&
        ads->showInterstitial("lose_level")) {
        waitForInterstitial("lose_level", [this] { restartStart(); });
        return;
    }
    restartStart();
}

void GameController::restartStart() {
    LostTryMarker::place();
    SendEventTechnicalEnd(_saveGame.currLevel);
    // Between frames the load runs inside this call: nothing may touch the controller after it.
    engine::SceneManager::loadScene(engine::SceneManager::activeScene().buildIndex);
}

engine::Routine GameController::checkLoseThisLevel() {
    while (LostTryMarker::exists()) {
        if (const MaxAds* ads = _ads.get(); ads != nullptr && ads->getIsLoadRevard()) {
            if (game::MainUI* ui = _mainUI.get()) {
                ui->showSkipBtn();
            }
            co_return;
        }
        co_await engine::Wait{2.0f};
    }
}

// --- Next level --------------------------------------------------------------------------------------------------

void GameController::winBtn() {
    if (nextLevelStarted_) {
        return;
    }
    nextLevelStarted_ = true;
    LostTryMarker::remove();
    MaxAds* ads = _ads.get();
    if (_saveGame.currLevel > kInterstitialFromLevel && getInterstetionAdsTime() && ads != nullptr &&
        ads->showInterstitial("win_next_level")) {
        waitForInterstitial("win_next_level", [this] { rateRule(); });
        return;
    }
    rateRule();
}

void GameController::rateRule() {
    if (!_saveGame.doNotShowStar &&
        rateWindowDue(_saveGame.currLevel, _saveGame.closeStar, savedText(_saveGame.timeToCloseStar),
                      engine::Platform::current().utcNow())) {
        // The window's answer (rate or rateClose) goes on to the next level.
        if (game::MainUI* ui = _mainUI.get(); ui != nullptr && ui->showStartWindows()) {
            return;
        }
    }
    winAndLoadScreen();
}

std::int64_t GameController::utcTicks(std::chrono::system_clock::time_point time) noexcept {
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    return kTicksAtUnixEpoch + since / 100;
}

std::optional<std::int64_t> GameController::parseTicks(std::string_view text) noexcept {
    std::int64_t ticks = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || ticks < 0 || ticks > kMaxTicks) {
        return std::nullopt;
    }
    return ticks;
}

bool GameController::rateWindowDue(int level, bool closeStar, std::string_view closeTicks,
                                   std::chrono::system_clock::time_point now) noexcept {
    bool dayPassed = true; // no usable close time: ask again, the next close stores a good one
    if (const std::optional<std::int64_t> closedAt = parseTicks(closeTicks)) {
        // Both lie in 0..kMaxTicks, so the difference cannot overflow; a close "in the future" is no day.
        dayPassed = utcTicks(now) - *closedAt >= kTicksPerDay;
    }
    if (level < kRateAlwaysFromLevel) {
        return closeStar && dayPassed;
    }
    return !closeStar || dayPassed;
}

void GameController::rate(int starCount) {
    _saveGame.doNotShowStar = true;
    saveGame();
    if (starCount == 5) {
        engine::Platform& platform = engine::Platform::current();
        platform.openUrl("market://details?id=" + platform.applicationIdentifier());
    }
    winAndLoadScreen();
}

void GameController::rateClose() {
    SendEventRateUsRefused();
    _saveGame.timeToCloseStar = std::to_string(utcTicks(engine::Platform::current().utcNow()));
    _saveGame.closeStar = true;
    saveGame();
    winAndLoadScreen();
}

void GameController::doNotStartTrue() {
    _saveGame.doNotShowStar = true;
    saveGame();
}

void GameController::winAndLoadScreen() {
    SendEventTechnicalEnd(LevelNumber::previous(_saveGame.currLevel));
    // Between frames the load runs inside this call: nothing may touch the controller after it.
    engine::SceneManager::loadScene(StaticSetting::sceneIndexForLevel(_saveGame.currLevel));
}

void GameController::developNexLevel() {
    _saveGame.currLevel = plusOne(_saveGame.currLevel);
    _saveGame.multiMoney += 0.5f;
    saveGame();
    winAndLoadScreen();
}

void GameController::delevelopWin() {
    win();
}

// --- Faded scene change ----------------------------------------------------------------------------------------

namespace {

// A new fader from its template; nullptr when the template or its component is missing.
FadeLoadScreen* makeFader() {
    const engine::Prefab* fader = engine::Resources::exists(FadeLoadScreen::TemplatePath)
                                      ? engine::Resources::load(FadeLoadScreen::TemplatePath)
                                      : nullptr;
    if (fader == nullptr) {
        return nullptr;
    }
    engine::GameObject& object = engine::instantiate(*fader);
    if (FadeLoadScreen* screen = object.getComponentInChildren<FadeLoadScreen>(true)) {
        return screen;
    }
    engine::destroy(object);
    return nullptr;
}

} // namespace

// Without a fader the player still reaches the scene, only without the cover.
void GameController::LoadScreneFade(std::string_view sceneName) {
    if (FadeLoadScreen* fader = makeFader()) {
        fader->LoadNewScrene(std::string(sceneName));
        return;
    }
    MyDebug::LogError("No scene fader; loading " + std::string(sceneName) + " directly");
    engine::SceneManager::loadScene(sceneName);
}

void GameController::LoadScreneFade(int buildIndex) {
    if (FadeLoadScreen* fader = makeFader()) {
        fader->LoadNewScrene(buildIndex);
        return;
    }
    MyDebug::LogError("No scene fader; loading scene " + std::to_string(buildIndex) + " directly");
    engine::SceneManager::loadScene(buildIndex);
}

// --- Interstitial outcome ----------------------------------------------------------------------------------------

void GameController::waitForInterstitial(std::string_view placement, std::function<void()> continuation) {
    sdk::IAdMediation& mediation = sdk::Services::adMediation();
    PendingInterstitial pending{std::string(placement), std::move(continuation), {}};
    pending.connections.push_back(mediation.onInterstitialClicked.connectScoped(
        [this](const std::string&, const sdk::AdInfo&) { interstitialClicked(); }));
    pending.connections.push_back(mediation.onInterstitialHidden.connectScoped(
        [this](const std::string&, const sdk::AdInfo&) { interstitialHidden(); }));
    pending.connections.push_back(mediation.onInterstitialDisplayFailed.connectScoped(
        [this](const std::string&, const sdk::AdError&, const sdk::AdInfo&) { interstitialFailedToDisplay(); }));
    pending.connections.push_back(mediation.onInterstitialLoadFailed.connectScoped(
        [this](const std::string&, const sdk::AdError&) { interstitialLoadFailed(); }));
    interstitial_ = std::move(pending);
    SendEventInterstitialStarted(placement);
}

void GameController::interstitialClicked() {
    if (interstitial_) {
        SendEventInterstitialWatch(interstitial_->placement, "clicked");
    }
}

void GameController::interstitialHidden() {
    finishInterstitial("canceled");
}

void GameController::interstitialFailedToDisplay() {
    finishInterstitial("failedToDisplay");
}

void GameController::interstitialLoadFailed() {
    finishInterstitial("failedToDisplay");
}

void GameController::finishInterstitial(std::string_view result) {
    if (!interstitial_) {
        return;
    }
    // Unsubscribed before anything else runs: an outcome raised from inside the continuation finds no wait.
    PendingInterstitial pending = std::move(*interstitial_);
    interstitial_.reset();
    pending.connections.clear();
    SendEventInterstitialWatch(pending.placement, result);
    TimerForAds::showed();
    // The continuation may load a scene at once, which ends this controller: it runs last, from a local.
    pending.continuation();
}

} // namespace game
