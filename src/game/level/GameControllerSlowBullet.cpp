// The curved-bullet side line: the offer at the start of a main level, the player's answer, the curved level's
// win and lose tests and the way back to the main levels. The queue step at a curved win is part of win().
#include "game/level/GameController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "game/hero/CameraControll.h"
#include "game/hero/SlowmoBulletFlyController.h"
#include "game/level/MyDebug.h"
#include "game/level/SlowBulletLevelSetting.h"
#include "game/level/StaticSetting.h"
#include "game/ui/MainUI.h"

#include <limits>

namespace game {
namespace {

constexpr int kOfferFromLevel = 5;    // levels up to 4 never offer
constexpr int kBigOfferAfterWins = 9; // won main levels before the big offer comes back
constexpr int kDeclinedCountdown = 4; // won main levels the small button stands in after a "later"
constexpr int kFirstQueuedLevels = 3; // the first offer queues this many curved levels, offered at once
constexpr int kNextAfterFirstQueue = 4;

} // namespace

const SlowBulletDescription* GameController::SlowBulletHead() const noexcept {
    const auto& queue = _saveGame.SlowBulletSaveData;
    return queue && !queue->empty() ? &queue->front() : nullptr;
}

SlowBulletDescription GameController::MakeSlowBulletEntry(int currLevel, int openLevel) {
    const int index = currLevel > std::numeric_limits<int>::min() ? currLevel - 1 : currLevel;
    return SlowBulletDescription(currLevel, openLevel, StaticSetting::GetSlowBulletLevelName(index));
}

std::string GameController::SlowBulletSceneFor(const SlowBulletDescription& entry) {
    const SlowBulletLevelSetting* setting = SlowBulletLevelSetting::Live();
    const engine::BuildList& build = engine::Engine::current().buildList();
    // The record's name counts only when the level list holds it; otherwise the list decides by number.
    if (setting != nullptr && entry.NameScreen && setting->HasScene(*entry.NameScreen) &&
        build.byName(*entry.NameScreen) != nullptr) {
        return *entry.NameScreen;
    }
    const std::string byNumber = MakeSlowBulletEntry(entry.CurrLevel, entry.OpenLevel).NameScreen.value_or("");
    if (!byNumber.empty() && build.byName(byNumber) != nullptr) {
        return byNumber;
    }
    return {};
}

void GameController::TryShowPopalSlowBullet() {
    MyDebug::Log("TryShowPopalSlowBullet PlayPopUpSlowBulletNew=" + std::to_string(_saveGame.PlayPopUpSlowBulletNew) +
                 " ShowPopapBigLater=" + std::to_string(_saveGame.ShowPopapBigLater) +
                 " FirstCurveBulletStart=" + (_saveGame.FirstCurveBulletStart ? "true" : "false"));
    if (_saveGame.currLevel < kOfferFromLevel) {
        return;
    }
    if (_saveGame.FirstCurveBulletStart || _saveGame.PlayPopUpSlowBulletNew > 0) {
        const SlowBulletDescription* head = SlowBulletHead();
        if (_saveGame.ShowPopapBigLater > kBigOfferAfterWins && head != nullptr &&
            _saveGame.currLevel >= head->OpenLevel) {
            _saveGame.ShowPopapBigLater = 0;
            showSlowBulletOffer(true);
        } else if (head != nullptr) {
            // Without a queued level the button would offer nothing.
            showSlowBulletOffer(false);
        }
        return;
    }
    pause = true;
    FillFirstSlowBulletQueue();
    const std::vector<SlowBulletDescription>& queue = *_saveGame.SlowBulletSaveData;
    const bool big = _saveGame.currLevel >= queue.front().OpenLevel;
    if (!big) {
        // Only the big offer answers the pause; the button alone must not leave the level frozen.
        pause = false;
    }
    showSlowBulletOffer(big);
}

void GameController::FillFirstSlowBulletQueue() {
    if (!_saveGame.SlowBulletSaveData) {
        _saveGame.SlowBulletSaveData.emplace();
    }
    if (_saveGame.CurrentSlowBulletLevel < 1) {
        _saveGame.CurrentSlowBulletLevel = 1;
    }
    std::vector<SlowBulletDescription>& queue = *_saveGame.SlowBulletSaveData;
    if (!queue.empty()) {
        return;
    }
    const int first = _saveGame.CurrentSlowBulletLevel;
    for (int i = 0; i < kFirstQueuedLevels && first <= std::numeric_limits<int>::max() - i; ++i) {
        queue.push_back(MakeSlowBulletEntry(first + i, 0));
    }
    _saveGame.CurrentSlowBulletLevel = kNextAfterFirstQueue;
    saveGame();
}

void GameController::showSlowBulletOffer(bool big) {
    game::MainUI* ui = _mainUI.get();
    if (ui == nullptr) {
        pause = false;
        return;
    }
    if (big) {
        ui->OpenPopupSlowBullet();
        // A screen without the offer (a level with a canvas of its own) must not stay paused for an answer.
        if (!ui->SlowBulletPopupOpen()) {
            pause = false;
        }
    } else {
        ui->ShowSlowBulletBtn();
    }
}

void GameController::PopupSlowBullerLater() {
    _saveGame.PlayPopUpSlowBulletNew = kDeclinedCountdown;
    saveGame();
    pause = false;
    if (game::MainUI* ui = _mainUI.get()) {
        ui->ShowSlowBulletBtn();
    }
}

void GameController::PopupSlowBullerTryNow() {
    if (curveSceneLoading_) {
        return;
    }
    const SlowBulletDescription* head = SlowBulletHead();
    const std::string scene = head != nullptr ? SlowBulletSceneFor(*head) : std::string();
    if (scene.empty()) {
        MyDebug::LogError("No curved-bullet level to play: the queue is empty or names no scene of the build");
        return;
    }
    curveSceneLoading_ = true;
    saveGame();
    // Between frames the load runs inside this call: nothing may touch the controller after it.
    engine::SceneManager::loadScene(scene);
}

void GameController::ChechWinSlowBullet() {
    CameraControll* camera = _camContr.get();
    if (!_targetDead || _countEnemy != _countKillEnemy || camera == nullptr || camera->levelEnd) {
        return;
    }
    camera->levelEnd = true;
    if (SlowmoBulletFlyController* bullet = SlowmoBulletFlyController::Instanse.get()) {
        bullet->StopBullet(true);
    }
}

void GameController::WinSlowBulletEnd() {
    startRoutine(slowTime());
    win();
}

void GameController::CheckLoseSlowBullet() {
    const bool winHolds = _targetDead && (_countEnemy == 0 || _countKillEnemy >= _countEnemy);
    if (!winHolds) {
        lose();
    }
}

void GameController::ReturnOnExitSlowBulletMod() {
    if (curveSceneLoading_) {
        return;
    }
    curveSceneLoading_ = true;
    SendEventTechnicalEnd(_saveGame.currLevel);
    // Between frames the load runs inside this call: nothing may touch the controller after it.
    engine::SceneManager::loadScene(StaticSetting::sceneIndexForLevel(_saveGame.currLevel));
}

void GameController::CheckSlowCinemaStart(int coint) {
    if (coint > 0 && _saveGame.SlowBulletCinemaCountLevelShot < 0) {
        _saveGame.SlowBulletCinemaCountLevelShot = coint - 1;
    }
}

} // namespace game
