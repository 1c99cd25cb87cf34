/*
 * Runs the level's HUD and passes window events on to the components that own them. Awake
 * registers the canvas with EntitiesLocator and caches the widgets the game type needs; the later
 * calls work on those references and skip widgets that are absent. Ammunition has two displays, a
 * row of bullet icons in Bonus levels and a strip of variable width elsewhere, and a filled
 * _bulletCont selects the row. The gift-box calls go to the VictoryUI on the win window, which
 * decides whether a bundle is open.
 */
#include "game/ui/MainUI.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hero/HeroController.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/level/MyDebug.h"
#include "game/level/StaticSetting.h"
#include "game/services/MaxAds.h"
#include "game/ui/AimUI.h"
#include "game/ui/ArrowsUI.h"
#include "game/ui/UpdateUI.h"
#include "game/ui/VictoryUI.h"

#include <algorithm>
#include <utility>

namespace game {
namespace {

using Types = GameController::GameTypes;

// One round of the ammunition strip is 60 units wide; the strip is 85 high.
constexpr float kRoundWidth = 60.0f;
constexpr float kStripHeight = 85.0f;

// The path is relative to root, and an empty root gives null just like a missing child, so callers
// need only one test.
engine::Transform* childAt(const engine::Ref<engine::GameObject>& root, const char* path) {
    const engine::GameObject* object = root.get();
    return object != nullptr ? object->transform().find(path) : nullptr;
}

} // namespace

void MainUI::Awake() {
    // The controller has to be registered before this canvas wakes. Otherwise the game type below
    // falls back to Sniper and the Bonus bullet row is never collected.
    _gc = GameController::gameController;
    EntitiesLocator::Instance().mainUI = engine::Ref<MainUI>(this);
    // The challenge button stays out of sight until a curved-bullet offer brings it.
    if (engine::GameObject* challenge = SlowBulletBtn.get()) {
        challenge->setActive(false);
    }
    if (engine::GameObject* bar = reloadBar.get()) {
        _reloadAnim = engine::Ref<engine::Animator>(bar->getComponent<engine::Animator>());
    }
    if (engine::Transform* window = transform().find("NoInternet_window")) {
        _noInternetWindows = engine::Ref<engine::GameObject>(window->gameObject());
    }
    const GameController* controller = _gc.get();
    const Types type = controller != nullptr ? controller->gameType : Types::Sniper;
    if (type == Types::Bonus) {
        if (engine::Transform* row = transform().find("Pistol_Bullets_cont")) {
            _pistolBullCount = engine::Ref<engine::GameObject>(row->gameObject());
            row->gameObject().setActive(false);
            // Each child of the row stands for one round, in child order, and setAmoUI uses that
            // order as its index. The number of children is then handed to the controller, so
            // adding an icon to the scene changes the count it receives.
            for (engine::Transform* bullet : row->children()) {
                _bulletCont.emplace_back(bullet->gameObject());
            }
            if (GameController* level = _gc.get()) {
                level->CountAmo(static_cast<int>(_bulletCont.size()));
            }
        }
    } else {
        if (engine::Transform* strip = childAt(scope, "Bullets_cont_2/b1")) {
            _reloadTrans = engine::Ref<engine::RectTransform>(strip->getComponent<engine::RectTransform>());
        }
    }
    if (engine::Transform* count = childAt(shotWindows, "Targets_icons/Bandits_icon/Bandits_num")) {
        _banditCountText = engine::Ref<engine::Text>(count->getComponent<engine::Text>());
    }
    if (engine::GameObject* bar = reloadBar.get()) {
        // The bar goes off only after its animator has been cached above; the enableReloadBar
        // calls switch it on again.
        bar->setActive(false);
    }
    // In these modes the aim is switched on from the start of the level.
    if (type == Types::Gatling || type == Types::Cannon || type == Types::Pistol) {
        if (AimUI* aim = mainAim.get()) {
            aim->gameObject().setActive(true);
        }
    }
    awakeWindows();
}

void MainUI::setEnemyTextUI(int count, int kills) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. Only the text uses the clamped number: 7 kills of 5 reads "5/5".
    const int shown = std::clamp(kills, 0, std::max(count, 0));
    if (engine::Text* text = _banditCountText.get()) {
        text->setText(std::to_string(shown) + "/" + std::to_string(count));
    }
    // The test uses the unclamped kills, so a level with no enemies gets its mark on the first
    // call with zero kills.
    if (kills == count) {
        enableImage("Targets_icons/Bandits_icon/Done_2");
    }
}

void MainUI::setTargetDeadUI() {
    enableImage("Targets_icons/Target_icon/Done_1");
}

// The boss picture exists twice, once in the wanted window directly under the canvas and once
// among the HUD's target icons. The controller is told even when neither picture is found.
void MainUI::setBossUi() {
    if (engine::Transform* boss = transform().find("WANTED_window/Boss")) {
        boss->gameObject().setActive(true);
    }
    if (engine::Transform* boss = childAt(shotWindows, "Targets_icons/Target_icon/Boss")) {
        boss->gameObject().setActive(true);
    }
    if (GameController* controller = _gc.get()) {
        controller->IsBoss(true);
    }
}

// Only the Image component is enabled, so the mark's game object has to be active already for it
// to show.
void MainUI::enableImage(const char* pathUnderShotWindows) {
    if (engine::Transform* mark = childAt(shotWindows, pathUnderShotWindows)) {
        if (engine::Image* image = mark->getComponent<engine::Image>()) {
            image->setEnabled(true);
        }
    }
}

// The meaning of num depends on the display. For the bullet row it is the index of the one icon to
// switch off, so num 3 hides the fourth icon and leaves the others as they are. For the strip it
// is the number of rounds to show, so 4 gives a width of 240.
void MainUI::setAmoUI(int num) {
    if (!_bulletCont.empty()) {
        if (num >= 0 && static_cast<std::size_t>(num) < _bulletCont.size()) {
            if (engine::GameObject* bullet = _bulletCont[static_cast<std::size_t>(num)].get()) {
                bullet->setActive(false);
            }
        }
        // An index outside the row changes nothing, and a level with a bullet row never goes on to
        // the strip.
        return;
    }
    if (engine::RectTransform* strip = _reloadTrans.get()) {
        strip->setSizeDelta({static_cast<float>(std::max(num, 0)) * kRoundWidth, kStripHeight});
    }
}

// The row is refilled icon by icon, because setAmoUI can only switch icons off. The strip is
// resized from the hero's ammunition amount, and with no hero it shrinks to zero width.
void MainUI::reloadAmoUi() {
    const GameController* controller = _gc.get();
    const Types type = controller != nullptr ? controller->gameType : Types::Sniper;
    if (type == Types::Bonus) {
        for (const engine::Ref<engine::GameObject>& bullet : _bulletCont) {
            if (engine::GameObject* icon = bullet.get()) {
                icon->setActive(true);
            }
        }
        return;
    }
    // Gatling and Cannon levels leave the strip as it is.
    if (type == Types::Gatling || type == Types::Cannon) {
        return;
    }
    const HeroController* hero = EntitiesLocator::Instance().heroController.get();
    setAmoUI(hero != nullptr ? hero->GetHeroAmmoAmount() : 0);
}

void MainUI::enableReloadBar() {
    engine::GameObject* bar = reloadBar.get();
    if (bar == nullptr) {
        return;
    }
    bar->setActive(true);
    if (engine::Animator* animator = _reloadAnim.get()) {
        const HeroController* hero = EntitiesLocator::Instance().heroController.get();
        animator->setFloat("speed", hero != nullptr ? hero->GetReloadSpeed() : 1.0f);
        // Playing from time zero restarts the animation even if an earlier reload was still
        // running.
        animator->play("reload", -1, 0.0f);
    }
}

// Does the same as enableReloadBar, but with a fixed speed and without asking the hero for one.
void MainUI::enableReloadBarPistols() {
    engine::GameObject* bar = reloadBar.get();
    if (bar == nullptr) {
        return;
    }
    bar->setActive(true);
    if (engine::Animator* animator = _reloadAnim.get()) {
        animator->setFloat("speed", 1.0f);
        animator->play("reload", -1, 0.0f);
    }
}

void MainUI::disableBar() {
    if (engine::GameObject* bar = reloadBar.get()) {
        bar->setActive(false);
    }
}

void MainUI::showInternetOff() {
    if (engine::GameObject* window = _noInternetWindows.get()) {
        window->setActive(true);
    }
    if (GameController* controller = _gc.get()) {
        controller->pause = true;
    }
}

// While the connection is still down nothing changes: the window stays open and the level stays
// paused, so the player can simply try again. Once it is back, the window and the pause go
// together.
void MainUI::chechInternetAgeen() {
    if (StaticSetting::internetDown()) {
        return;
    }
    if (engine::GameObject* window = _noInternetWindows.get()) {
        window->setActive(false);
    }
    if (GameController* controller = _gc.get()) {
        controller->pause = false;
    }
}

bool MainUI::getSettingEnable() const {
    const engine::GameObject* window = settingWindows.get();
    // Reads the window's own active flag; an inactive parent does not count.
    return window != nullptr && window->activeSelf();
}

// The path is resolved on each call and nothing is cached, so children added or renamed while the
// level runs are taken into account.
engine::GameObject* MainUI::canvasChild(const std::string& path) const {
    engine::Transform* child = transform().find(path);
    return child != nullptr ? &child->gameObject() : nullptr;
}

void MainUI::ShowObject(const std::string& objName) {
    if (engine::GameObject* object = canvasChild(objName)) {
        object->setActive(true);
    }
}

void MainUI::HideObject(const std::string& objName) {
    if (engine::GameObject* object = canvasChild(objName)) {
        object->setActive(false);
    }
}

// The arrow list sits on a separate object. In a level without it, the three arrow calls do
// nothing.
void MainUI::AddEnemyArrow(Human& enemy) {
    if (ArrowsUI* list = arrows ? arrows->getComponent<ArrowsUI>() : nullptr) {
        list->AddEnemy(enemy);
    }
}

void MainUI::RemoveEnemyArrow(Human& enemy) {
    if (ArrowsUI* list = arrows ? arrows->getComponent<ArrowsUI>() : nullptr) {
        list->RemoveEnemy(enemy);
    }
}

void MainUI::SetCameraForArrows(engine::Camera& camera, std::function<bool()> flightStarted) {
    if (ArrowsUI* list = arrows ? arrows->getComponent<ArrowsUI>() : nullptr) {
        list->SetCamera(camera, std::move(flightStarted));
    }
}

bool MainUI::showStartWindows() {
    // The rate window is checked before the win window is closed, so when false is returned the
    // win window is still as it was.
    engine::GameObject* window = rate_window.get();
    if (window == nullptr) {
        MyDebug::LogError("This level has no rate window; going on to the next level");
        return false;
    }
    if (engine::GameObject* win = winWindows.get()) {
        win->setActive(false);
    }
    window->setActive(true);
    return true;
}

// The bullet has already been granted when this runs, so a missing upgrade window costs only the
// display, and the error is logged for that reason.
void MainUI::bulletAdsComplite() {
    const engine::GameObject* window = updateWindows.get();
    UpdateUI* upgrades = window != nullptr ? window->getComponent<UpdateUI>() : nullptr;
    if (upgrades == nullptr) {
        engine::Log::error("The extra bullet was granted, but this level has no upgrade window to show it");
        return;
    }
    upgrades->setBulletComplited();
}

// The lookup is repeated for each call, and null covers both a missing win window and one without
// the component.
VictoryUI* MainUI::giftBox() const {
    const engine::GameObject* window = winWindows.get();
    return window != nullptr ? window->getComponent<VictoryUI>() : nullptr;
}

void MainUI::showFillAds() {
    if (MaxAds* ads = EntitiesLocator::Instance().maxAds.get()) {
        // The result is dropped on purpose: the button is refreshed below whether or not an ad
        // could be shown. The reward itself comes through FillAdsComplited.
        static_cast<void>(ads->showAdsBundle());
    }
    if (VictoryUI* box = giftBox()) {
        box->refreshButtonAds();
    }
}

void MainUI::FillAdsComplited() {
    VictoryUI* box = giftBox();
    // An open bundle is required before anything is granted, so a reward that comes without one
    // leaves the claim buttons and the prize untouched.
    if (box == nullptr || !box->BundleOpen()) {
        MyDebug::Log("Bundle reward with no bundle offered; nothing granted");
        return;
    }
    UnblockButtonFilledConteyner();
    box->birdEnabled();
}

void MainUI::fillCancel() {
    if (_fillCanceled) {
        return;
    }
    VictoryUI* box = giftBox();
    if (box == nullptr || !box->BundleOpen()) {
        return;
    }
    // The flag is set only after the bundle test, so a decline with no bundle open does not use up
    // the single decline of the level.
    _fillCanceled = true;
    UnblockButtonFilledConteyner();
    box->cancelBandle();
}

void MainUI::describe(engine::ComponentDescriptor& descriptor) {
    // The strings are the registered names, so renaming a member in C++ does not rename its entry;
    // both have to be changed together with whatever refers to the string.
    descriptor.field("scope", &MainUI::scope)
        .field("shotWindows", &MainUI::shotWindows)
        .field("leftArrow", &MainUI::leftArrow)
        .field("RightArrow", &MainUI::RightArrow)
        .field("settingWindows", &MainUI::settingWindows)
        .field("winWindows", &MainUI::winWindows)
        .field("loseWindows", &MainUI::loseWindows)
        .field("loseWindowsEscape", &MainUI::loseWindowsEscape)
        .field("reloadBar", &MainUI::reloadBar)
        .field("shop", &MainUI::shop)
        .field("rate_window", &MainUI::rate_window)
        .field("lastChance", &MainUI::lastChance)
        .field("mainAim", &MainUI::mainAim)
        .field("hitBar", &MainUI::hitBar)
        .field("hitBarsGun", &MainUI::hitBarsGun)
        .field("arrows", &MainUI::arrows)
        .field("updateWindows", &MainUI::updateWindows)
        .method("setTargetDeadUI", &MainUI::setTargetDeadUI)
        .method("showSkipBtn", &MainUI::showSkipBtn)
        .method("hideSkipBtn", &MainUI::hideSkipBtn)
        .method("disableBar", &MainUI::disableBar)
        .method("chechInternetAgeen", &MainUI::chechInternetAgeen)
        .method("ShowObject", &MainUI::ShowObject)
        .method("HideObject", &MainUI::HideObject)
        .method("showFillAds", &MainUI::showFillAds)
        .method("fillCancel", &MainUI::fillCancel);
    // The remaining fields and methods are registered by these three helpers, which write into the
    // same descriptor.
    describeWindows(descriptor);
    describeShop(descriptor);
    describeSlowBullet(descriptor);
}

REGISTER_COMPONENT(MainUI);

} // namespace game
