// The level screen's small windows: settings, the rate window, the frame of the shop window and free money.
#include "game/ui/MainUI.h"

#include "engine/ComponentRegistry.h"
#include "engine/Platform.h"
#include "engine/Transform.h"
#include "engine/audio/AudioListener.h"
#include "engine/ui/CanvasGroup.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/services/MaxAds.h"
#include "game/ui/SettingBtnUI.h"
#include "game/ui/TweenAlpha.h"
#include "game/ui/UIShopFace.h"

#include <string>

namespace game {
namespace {

constexpr int kStars = 5;

// Star numbers run from 1 to kStars and are part of the object name. A star absent from the layout
// gives null, which both callers skip.
engine::GameObject* starObject(const engine::GameObject& rateWindow, int n) {
    engine::Transform* star = rateWindow.transform().find("Window/Star_buttons/Star_" + std::to_string(n));
    return star != nullptr ? &star->gameObject() : nullptr;
}

} // namespace

// --- Settings ----------------------------------------------------------------------------------------------------

void MainUI::showSettingUI() {
    if (engine::GameObject* window = settingWindows.get()) {
        window->setActive(true);
    }
    if (GameController* controller = _gc.get()) {
        controller->pause = true;
    }
}

void MainUI::hideSettingUI() {
    if (engine::GameObject* window = settingWindows.get()) {
        window->setActive(false);
    }
    // The pause flag is cleared even if the window is gone, so the level cannot stay paused for
    // lack of a window to close.
    if (GameController* controller = _gc.get()) {
        controller->pause = false;
    }
}

void MainUI::refreshSettingSwitches() const {
    // A switch that only drew itself when created would show the old state after a tap.
    if (const engine::GameObject* window = settingWindows.get()) {
        for (SettingBtnUI* look : window->getComponentsInChildren<SettingBtnUI>(true)) {
            look->refresh();
        }
    }
}

void MainUI::setMusic() {
    GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    // MusicEnable is a getter without an argument and a setter with one. The new value is saved
    // first and then read back to choose the volume.
    controller->MusicEnable(!controller->MusicEnable());
    controller->saveGame();
    if (controller->MusicEnable()) {
        // The volume goes up before playMusic, because switching music off had set it to zero.
        engine::AudioListener::setVolume(1.0f);
        controller->playMusic();
    } else {
        engine::AudioListener::setVolume(0.0f);
    }
    refreshSettingSwitches();
}

void MainUI::setVibro() {
    GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    controller->VibroEnable(!controller->VibroEnable());
    controller->saveGame();
    refreshSettingSwitches();
}

void MainUI::goToGDPR() {
    engine::Platform::current().openUrl(policyPage + "#privacy");
}

void MainUI::goToGDPTerm() {
    engine::Platform::current().openUrl(policyPage + "#terms");
}

// --- Rate window -------------------------------------------------------------------------------------------------

void MainUI::clickStarRate(int star) {
    const engine::GameObject* window = rate_window.get();
    if (window == nullptr) {
        return;
    }
    // A tap on star 3 lights 1 to 3 and darkens 4 and 5. The active flags are the only record of
    // the rating; rateClick counts them back.
    for (int n = 1; n <= kStars; ++n) {
        if (engine::GameObject* lit = starObject(*window, n)) {
            lit->setActive(n <= star);
        }
    }
}

void MainUI::rateClick() {
    // One answer per window: a second press would open the store page and report twice.
    GameController* controller = _gc.get();
    const engine::GameObject* window = rate_window.get();
    if (_rateAnswered || controller == nullptr || window == nullptr) {
        return;
    }
    // Set before the step is handed to afterClick, which may run it a frame later; rateClose
    // checks the same flag, so one window gives one answer.
    _rateAnswered = true;
    int count = 0;
    for (int n = 1; n <= kStars; ++n) {
        const engine::GameObject* lit = starObject(*window, n);
        count += lit != nullptr && lit->activeSelf() ? 1 : 0;
    }
    // The answer loads the next level, so the report goes first.
    controller->SendEvent(
        "rate_us", {{"show_reason", std::string("new_version")}, {"rate_result", static_cast<std::int64_t>(count)}});
    // The step may run in the next frame, so it holds a Ref and looks the controller up again
    // instead of keeping the raw pointer.
    const engine::Ref<GameController> live = _gc;
    afterClick([live, count] {
        if (GameController* now = live.get()) {
            now->rate(count);
        }
    });
}

void MainUI::rateClose() {
    if (_rateAnswered || !_gc) {
        return;
    }
    _rateAnswered = true;
    const engine::Ref<GameController> live = _gc;
    afterClick([live] {
        if (GameController* now = live.get()) {
            now->rateClose();
        }
    });
}

// --- Shop frame and free money -----------------------------------------------------------------------------------

void MainUI::openShop() {
    engine::GameObject* window = shop.get();
    if (window == nullptr) {
        return;
    }
    TweenAlpha* fade = window->getComponent<TweenAlpha>();
    // An open during the fade-out of a close: that close must not switch the window off when it completes.
    if (fade != nullptr && _shopCloseHandler) {
        fade->onFinished().disconnect(*_shopCloseHandler);
        _shopCloseHandler.reset();
    }
    // Alpha goes to zero before the window is switched on, so it does not flash at its old opacity
    // before the fade starts.
    if (engine::CanvasGroup* group = window->getComponent<engine::CanvasGroup>()) {
        group->setAlpha(0.0f);
    }
    window->setActive(true);
    if (fade != nullptr) {
        // closeShop leaves the same tween set to run from 1 to 0, so the range has to be set again
        // for each opening.
        fade->setRange(0.0f, 1.0f);
        fade->PlayForward();
    }
    if (GameController* controller = _gc.get()) {
        controller->pause = true;
    }
}

void MainUI::closeShop() {
    engine::GameObject* window = shop.get();
    if (window == nullptr) {
        return;
    }
    // The level resumes as the fade-out starts, not when the window is finally switched off.
    if (GameController* controller = _gc.get()) {
        controller->pause = false;
    }
    TweenAlpha* fade = window->getComponent<TweenAlpha>();
    if (fade == nullptr) {
        window->setActive(false);
        return;
    }
    // A second close during the fade replaces the first handler, so one handler at most waits for
    // the end.
    if (_shopCloseHandler) {
        fade->onFinished().disconnect(*_shopCloseHandler);
    }
    const engine::Ref<engine::GameObject> target = shop;
    // The handler has to disconnect itself, but its connection exists only once connect returns.
    // The shared holder is captured empty and filled by the assignment.
    auto connection = std::make_shared<engine::Connection>();
    const engine::Ref<MainUI> self(this);
    *connection = fade->onFinished().connect([target, connection, fade, self] {
        fade->onFinished().disconnect(*connection);
        if (MainUI* screen = self.get()) {
            screen->_shopCloseHandler.reset();
        }
        if (engine::GameObject* live = target.get()) {
            live->setActive(false);
        }
    });
    // Kept so that openShop or a repeated closeShop can cancel the pending switch-off.
    _shopCloseHandler = connection;
    fade->setRange(1.0f, 0.0f);
    fade->PlayForward();
}

// Stays true during the fade-out, since the window is switched off only by the handler at its end.
bool MainUI::ShopOpen() const {
    const engine::GameObject* window = shop.get();
    return window != nullptr && window->activeSelf();
}

void MainUI::showAdsFreeMoney() {
    if (MaxAds* ads = EntitiesLocator::Instance().maxAds.get()) {
        static_cast<void>(ads->showAdsFreeMoney());
    }
}

// Depends on _attention_shop, which Start looks up. It is called again after a money count, when
// the balance has changed and CanBay may answer differently.
void MainUI::checkAttapmtShop() {
    if (engine::GameObject* mark = _attention_shop.get()) {
        mark->setActive(UIShopFace::CanBay());
    }
}

void MainUI::describeShop(engine::ComponentDescriptor& descriptor) {
    descriptor.field("policyPage", &MainUI::policyPage)
        .method("showSettingUI", &MainUI::showSettingUI)
        .method("hideSettingUI", &MainUI::hideSettingUI)
        .method("setMusic", &MainUI::setMusic)
        .method("setVibro", &MainUI::setVibro)
        .method("goToGDPR", &MainUI::goToGDPR)
        .method("goToGDPTerm", &MainUI::goToGDPTerm)
        .method("clickStarRate", &MainUI::clickStarRate)
        .method("rateClick", &MainUI::rateClick)
        .method("rateClose", &MainUI::rateClose)
        .method("openShop", &MainUI::openShop)
        .method("closeShop", &MainUI::closeShop)
        .method("showAdsFreeMoney", &MainUI::showAdsFreeMoney);
}

} // namespace game
