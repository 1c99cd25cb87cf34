#include "app/Autopilot.h"

#include "app/InputRecorder.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/RecentRecords.h"
#include "engine/Strings.h"
#include "engine/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerActions.h"
#include "engine/ui/Text.h"
#include "game/hazards/Barrel_explosiv.h"
#include "game/hero/CameraControll.h"
#include "game/hero/CameraControllFps.h"
#include "game/hero/HeroController.h"
#include "game/hero/SlowmoBulletFlyController.h"
#include "game/level/GameController.h"
#include "game/level/LoadSceneBoot.h"
#include "game/opponents/CivilBase.h"
#include "game/opponents/GrenadeLogic.h"
#include "game/opponents/Human.h"
#include "game/services/GDPRWindowController.h"
#include "game/ui/ButtonToShotUI.h"
#include "game/ui/MainUI.h"
#include "game/weapons/IWeapon.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>

namespace app {

namespace {

using Rig = game::CameraControll;
using State = game::CameraControll::StateOperType;
using Kind = game::Human::HumanBanditType;
using Types = game::GameController::GameTypes;

constexpr int kFinger = 0;
constexpr int kFramesPerSecond = 60;
// A person lets a window finish its entrance before tapping it.
constexpr int kWindowSettleFrames = 30;
// How long to give a rewarded-ad button to become ready before taking the plain choice.
constexpr int kAdPatienceFrames = 3 * kFramesPerSecond;
// After a tap, the window gets this long to react (the claim counts up for 2.3 s; an ad plays).
constexpr int kAfterTapFrames = 5 * kFramesPerSecond;
// Edge turning starts outside 0.15..0.85 of the screen width; stay just inside unless a turn is wanted.
constexpr float kEdgeLow = 0.15f;
constexpr float kEdgeHigh = 0.85f;
constexpr float kEdgeTurnLow = 0.12f;
constexpr float kEdgeTurnHigh = 0.88f;
constexpr float kLimitMargin = 1.0f; // degrees kept from the rig's turn limits
// Frames the crosshair must hold a clear shot: the shot happens on the next frame, so one is enough in theory,
// two absorbs a figure stepping across.
constexpr int kSteadyFrames = 2;
constexpr int kGiveUpFrames = 6 * kFramesPerSecond;
constexpr int kSettleTimeoutFrames = 6 * kFramesPerSecond;
// An opponent given up on (covered by a bystander, out of reach) is tried again after this: people move.
constexpr int kRetryFrames = 4 * kFramesPerSecond;
// A barrel is aimed at half its height; grenades and barrels near groups rank ahead of a single opponent.
constexpr float kBarrelAimHeight = 0.6f;
constexpr float kGrenadeBonus = 20.0f;
constexpr float kBarrelBonus = 0.5f;
constexpr int kGrenadeLookFrames = 10;

float wrap180(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) {
        degrees -= 360.0f;
    } else if (degrees < -180.0f) {
        degrees += 360.0f;
    }
    return degrees;
}

using engine::contains;
using engine::lower;

glm::vec2 screenSize() {
    const engine::Platform& platform = engine::Platform::current();
    return {static_cast<float>(std::max(platform.screenWidth(), 1)),
            static_cast<float>(std::max(platform.screenHeight(), 1))};
}

// Whether the name holds the word (lower-case letters and marks), in any case: what contains(lower(name), word)
// says, without a copy of every name looked at every frame.
bool nameHas(std::string_view name, std::string_view word) noexcept {
    const auto lowerAscii = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (word.empty() || name.size() < word.size()) {
        return word.empty();
    }
    for (std::size_t at = 0; at + word.size() <= name.size(); ++at) {
        if (lowerAscii(name[at]) != word[0]) {
            continue;
        }
        std::size_t matched = 1;
        while (matched < word.size() && lowerAscii(name[at + matched]) == word[matched]) {
            ++matched;
        }
        if (matched == word.size()) {
            return true;
        }
    }
    return false;
}

bool activeInHierarchy(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* found = object.get();
    return found != nullptr && found->activeInHierarchy();
}

} // namespace

std::string Autopilot::pathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::Transform* up = object.transform().parent(); up != nullptr; up = up->parent()) {
        path = up->gameObject().name() + "/" + path;
    }
    return path;
}

void Autopilot::act() {
    if (engine::InputSystem::current() == nullptr) {
        return;
    }
    ++frame_;
    if (windowWait_ > 0) {
        --windowWait_;
    }
    Rig* rig = rig_.get();
    if (rig == nullptr) {
        rig = engine::findObjectOfType<Rig>();
    }
    game::CameraControllFps* fps = fps_.get();
    if (fps == nullptr) {
        fps = engine::findObjectOfType<game::CameraControllFps>();
    }
    if (rig != rig_.get() || fps != fps_.get()) {
        resetLevel();
        rig_ = engine::Ref<Rig>(rig);
        fps_ = engine::Ref<game::CameraControllFps>(fps);
    }
    ++levelFrames_;
    if (handleWindows()) {
        if (fingerDown_) {
            lift();
        }
        return;
    }
    play();
}

void Autopilot::liftFinger() {
    if (fingerDown_) {
        lift();
    }
}

void Autopilot::resetLevel() {
    if (fingerDown_) {
        lift();
    }
    aim_ = Aim::Cover;
    framesInAim_ = 0;
    framesOnMark_ = 0;
    alarmShotFired_ = false;
    mark_.reset();
    standingDown_ = false;
    startPitch_.reset();
    winFrames_ = 0;
    loseFrames_ = 0;
    adClaimTried_ = false;
    bundleTakeTried_ = false;
    bundleFrames_ = 0;
    continueTried_ = false;
    givenUp_.clear();
    ++levelsSeen_;
    levelFrames_ = 0;
    shopVisited_ = false;
    shopFrames_ = 0;
    shopTabsDone_.clear();
    offerAnswered_ = false;
    launchWait_ = 0;
    steering_ = false;
}

// --- Windows -----------------------------------------------------------------------------------------------------

bool Autopilot::tap(const std::string& path) {
    const engine::ui::ClickResult result = engine::ui::click(path);
    if (result) {
        if (recorder_ != nullptr) {
            recorder_->click(path);
        }
        engine::keepRecent(taps_, path); // a long run taps thousands of times; tests read the last ones
        windowWait_ = kAfterTapFrames;
        return true;
    }
    return false;
}

bool Autopilot::handleWindows() {
    if (handleConsent()) {
        return true;
    }
    if (!mainUI_) {
        mainUI_ = engine::Ref<game::MainUI>(engine::findObjectOfType<game::MainUI>());
    }
    const game::MainUI* ui = mainUI_.get();
    if (ui == nullptr) {
        return false;
    }
    // The upgrade window opens over the win window after the claim.
    if (activeInHierarchy(ui->updateWindows)) {
        if (windowWait_ == 0 && !buyAffordableUpgrade(*ui, *ui->updateWindows.get())) {
            tapCloseIn(*ui->updateWindows.get());
        }
        return true;
    }
    upgradesBought_ = 0;
    if (handleWin(*ui)) {
        return true;
    }
    if (handleLose(*ui)) {
        return true;
    }
    if (const engine::GameObject* offline = ui->NoInternetWindow();
        offline != nullptr && offline->activeInHierarchy()) {
        if (windowWait_ == 0) {
            tap(pathOf(*offline) + "/Retry");
        }
        return true;
    }
    if (handleSlowBulletOffer(*ui)) {
        return true;
    }
    if (handleShop(*ui)) {
        return true;
    }
    // Any other window that came up (rate us, settings, an offer): out through its close button, as a player
    // who only wants to play would.
    for (const engine::Transform* child : ui->transform().children()) {
        const engine::GameObject& window = child->gameObject();
        if (window.activeInHierarchy() && nameHas(window.name(), "window") && windowWait_ == 0 && tapCloseIn(window)) {
            return true;
        }
    }
    return maybeOpenShop(*ui);
}

bool Autopilot::handleConsent() {
    // Only while a consent window exists (its controller is in the engine's list by type) is the button looked for
    // by its path, a search of every object by name that nearly every frame of a run would spend for nothing.
    const engine::GameObject* accept = engine::findObjectOfType<game::GDPRWindowController>(true) != nullptr
                                           ? engine::ui::findByPath(game::ConsentAcceptPath)
                                           : nullptr;
    if (accept == nullptr || !accept->activeInHierarchy()) {
        consentFrames_ = 0;
        return false;
    }
    // Like any window, it gets a moment to come up before the tap (a tap during its entrance reaches a button
    // that is not wired yet); a tap that changed nothing is repeated.
    if (++consentFrames_ >= kWindowSettleFrames && windowWait_ == 0) {
        tap(std::string(game::ConsentAcceptPath));
    }
    return true;
}

namespace {

// The whole number a label shows, as a player reads it; nothing when it shows none.
std::optional<long long> shownNumber(const engine::Transform* label) {
    const engine::Text* text = label != nullptr ? label->gameObject().getComponent<engine::Text>() : nullptr;
    if (text == nullptr) {
        return std::nullopt;
    }
    std::string digits;
    for (const char c : text->visibleText()) {
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            digits.push_back(c);
        }
    }
    if (digits.empty() || digits.size() > 15) {
        return std::nullopt;
    }
    return std::stoll(digits);
}

} // namespace

bool Autopilot::buyAffordableUpgrade(const game::MainUI& ui, const engine::GameObject& window) {
    // Like a player with money to spend: one health or damage step per showing, when the price shown on the button
    // is no more than the money shown on the screen.
    constexpr int kMaxBuysPerShowing = 1;
    if (upgradesBought_ >= kMaxBuysPerShowing) {
        return false;
    }
    const std::optional<long long> money = shownNumber(ui.MoneyText() ? &ui.MoneyText()->transform() : nullptr);
    if (!money) {
        return false;
    }
    for (const char* panel : {"UpdateHeal", "UpdateDamage"}) {
        const engine::Transform* button = window.transform().find(std::string(panel) + "/UP_Button");
        if (button == nullptr || !button->gameObject().activeInHierarchy()) {
            continue;
        }
        const std::optional<long long> price = shownNumber(button->find("MONEY_Text"));
        if (price && *price > 0 && *price <= *money && tap(pathOf(button->gameObject()))) {
            ++upgradesBought_;
            return true;
        }
    }
    return false;
}

namespace {

constexpr int kShopEveryLevels = 3;
// A tap in the shop: its pages and tabs answer at once, a draw shows itself for 2 s.
constexpr int kShopTapFrames = 20;
constexpr int kShopPatienceFrames = 20 * kFramesPerSecond;
constexpr std::array<const char*, 3> kShopTabs{"Tab_chars", "Tab_trails", "Tab_faces"};

const engine::Button* buttonAt(const engine::Transform* holder) {
    return holder != nullptr && holder->gameObject().activeInHierarchy()
               ? holder->gameObject().getComponent<engine::Button>()
               : nullptr;
}

} // namespace

bool Autopilot::maybeOpenShop(const game::MainUI& ui) {
    const game::GameController* controller = game::GameController::gameController.get();
    if (shopVisited_ || fingerDown_ || aim_ != Aim::Cover || controller == nullptr || controller->pause ||
        controller->LevelWIN()) {
        return false;
    }
    const engine::Transform* button = ui.transform().find("Button_shop");
    const engine::Button* press = buttonAt(button);
    if (press == nullptr || !press->interactable()) {
        return false;
    }
    // Decided once per level, before the first aim (the button leaves with the first shot), on a settled screen.
    if (levelFrames_ < kWindowSettleFrames) {
        return true;
    }
    const engine::Transform* mark = button->find("Attention_shop");
    const bool attention = mark != nullptr && mark->gameObject().activeInHierarchy();
    if (!attention && levelsSeen_ % kShopEveryLevels != 0) {
        shopVisited_ = true;
        return false;
    }
    if (windowWait_ > 0) {
        return true;
    }
    shopVisited_ = true;
    if (!tap(pathOf(button->gameObject()))) {
        return false;
    }
    windowWait_ = kShopTapFrames; // the shop settles by itself before its first tap
    return true;
}

bool Autopilot::handleShop(const game::MainUI& ui) {
    const engine::GameObject* window = ui.shop.get();
    if (window == nullptr || !window->activeInHierarchy()) {
        shopFrames_ = 0;
        return false;
    }
    ++shopFrames_;
    const engine::Transform* shop = window->transform().find("Shop");
    if (shop == nullptr || shopFrames_ < kWindowSettleFrames || windowWait_ > 0) {
        return true;
    }
    const engine::Button* close = buttonAt(shop->find("Button_close"));
    if (close == nullptr) {
        return true; // fading out
    }
    // A draw holds the close button until it has landed.
    if (!close->interactable() && shopFrames_ < kShopPatienceFrames) {
        return true;
    }
    const engine::GameObject* tab = nullptr;
    for (const char* name : kShopTabs) {
        const engine::Transform* page = shop->find(name);
        if (page != nullptr && page->gameObject().activeInHierarchy()) {
            tab = &page->gameObject();
        }
    }
    const auto done = [this](const std::string& name) {
        return std::find(shopTabsDone_.begin(), shopTabsDone_.end(), name) != shopTabsDone_.end();
    };
    if (tab != nullptr && !done(tab->name())) {
        // One buy per tab and visit.
        const ShopTap step = buyInShopTab(ui, *tab);
        if (step != ShopTap::Paged) {
            shopTabsDone_.push_back(tab->name());
        }
        if (step != ShopTap::None) {
            windowWait_ = kShopTapFrames;
            return true;
        }
    }
    if (tab != nullptr) {
        for (const char* name : kShopTabs) {
            if (!done(name) && tab->transform().find(name) != nullptr && tap(pathOf(*tab) + "/" + name)) {
                windowWait_ = kShopTapFrames;
                return true;
            }
        }
    }
    tap(pathOf(close->gameObject()));
    return true;
}

Autopilot::ShopTap Autopilot::buyInShopTab(const game::MainUI& ui, const engine::GameObject& tab) {
    const engine::Transform* unlock = tab.transform().find("Button_unlock_random");
    const engine::Button* press = buttonAt(unlock);
    const std::optional<long long> money = shownNumber(ui.MoneyText() ? &ui.MoneyText()->transform() : nullptr);
    const std::optional<long long> price = unlock != nullptr ? shownNumber(unlock->find("txt_VALUE")) : std::nullopt;
    if (press == nullptr || !press->interactable() || !money || !price || *price > *money) {
        return ShopTap::None;
    }
    // The draw searches the first page when it is shown: when every cell there is owned, the next page first.
    if (const engine::Transform* first = tab.transform().find("listItem_1");
        first != nullptr && first->gameObject().activeInHierarchy()) {
        bool full = first->childCount() > 0;
        for (const engine::Transform* cell : first->children()) {
            const engine::Transform* open = cell->find("Open");
            full = full && open != nullptr && open->gameObject().activeSelf();
        }
        if (full && tab.transform().find("Button_arrow_r") != nullptr) {
            return tap(pathOf(tab) + "/Button_arrow_r") ? ShopTap::Paged : ShopTap::None;
        }
    }
    return tap(pathOf(unlock->gameObject())) ? ShopTap::Bought : ShopTap::None;
}

bool Autopilot::tapCloseIn(const engine::GameObject& window) {
    // The way out of a window the autopilot has no business in: its close (or "no thanks") button.
    for (const engine::Button* button : window.getComponentsInChildren<engine::Button>()) {
        const std::string& name = button->gameObject().name();
        if (nameHas(name, "close") || nameHas(name, "exit") || nameHas(name, "no_thanks") || nameHas(name, "later")) {
            if (tap(pathOf(button->gameObject()))) {
                return true;
            }
        }
    }
    return false;
}

bool Autopilot::handleWin(const game::MainUI& ui) {
    if (!activeInHierarchy(ui.winWindows)) {
        winFrames_ = 0;
        return false;
    }
    ++winFrames_;
    if (winFrames_ < kWindowSettleFrames || windowWait_ > 0) {
        return true;
    }
    const std::string base = pathOf(*ui.winWindows.get());
    // A full gift box: take the bundle when its ad is ready (the lock covers the take button until then), else
    // decline it; the claim waits for the answer.
    for (const char* name : {"FillWindows", "FillWindows_notSkin"}) {
        const engine::Transform* bundle = ui.winWindows->transform().find(name);
        if (bundle == nullptr || !bundle->gameObject().activeInHierarchy()) {
            continue;
        }
        // Until it fades out (after the bird, or after the decline) the window covers the claim.
        ++bundleFrames_;
        if (!bundleTakeTried_ && tap(base + "/" + name + "/CLAIM_AD_Button")) {
            bundleTakeTried_ = true;
        } else if (bundleFrames_ > kWindowSettleFrames + 2 * kAdPatienceFrames) {
            static_cast<void>(tap(base + "/" + name + "/CLAIM_NO_AD_Button"));
        }
        return true;
    }
    const std::string withAd = base + "/CLAIM_AD_Button";
    const std::string plain = base + "/CLAIM_NO_AD_Button";
    // The multiplied claim when its ad is ready; a greyed button answers NotInteractable and nothing happens.
    if (!adClaimTried_) {
        if (tap(withAd)) {
            adClaimTried_ = true;
            return true;
        }
        if (winFrames_ < kWindowSettleFrames + kAdPatienceFrames) {
            return true;
        }
    }
    // The plain claim; when an upgrade follows, the ad button itself is the plain claim.
    if (!tap(plain)) {
        tap(withAd);
    }
    return true;
}

bool Autopilot::handleLose(const game::MainUI& ui) {
    const engine::GameObject* window = activeInHierarchy(ui.loseWindowsEscape) ? ui.loseWindowsEscape.get()
                                       : activeInHierarchy(ui.loseWindows)     ? ui.loseWindows.get()
                                                                               : nullptr;
    if (window == nullptr) {
        loseFrames_ = 0;
        continueTried_ = false;
        return false;
    }
    ++loseFrames_;
    if (loseFrames_ < kWindowSettleFrames || windowWait_ > 0) {
        return true;
    }
    const std::string base = pathOf(*window);
    if (!continueTried_) {
        if (tap(base + "/CONTINUE_AD_Button")) {
            continueTried_ = true;
            return true;
        }
        // The continue button is re-checked every second; give a loading ad a moment.
        if (loseFrames_ < kWindowSettleFrames + kAdPatienceFrames) {
            return true;
        }
    }
    tap(base + "/RESTART_Button");
    return true;
}

// --- Playing ------------------------------------------------------------------------------------------------------

void Autopilot::press(glm::vec2 screen) {
    engine::InputSystem::current()->pressFinger(kFinger, screen);
    if (recorder_ != nullptr) {
        recorder_->press(kFinger, screen);
    }
    finger_ = screen;
    fingerDown_ = true;
}

void Autopilot::moveTo(glm::vec2 screen) {
    if (screen != finger_) {
        engine::InputSystem::current()->moveFinger(kFinger, screen);
        if (recorder_ != nullptr) {
            recorder_->move(kFinger, screen);
        }
        finger_ = screen;
    }
}

void Autopilot::lift() {
    engine::InputSystem::current()->releaseFinger(kFinger);
    if (recorder_ != nullptr) {
        recorder_->release(kFinger);
    }
    fingerDown_ = false;
}

void Autopilot::play() {
    if (game::CameraControllFps* fps = fps_.get(); fps != nullptr && !rig_) {
        playFirstPerson(*fps);
        return;
    }
    Rig* rig = rig_.get();
    const game::GameController* controller = game::GameController::gameController.get();
    engine::Camera* camera = rig != nullptr ? rig->MainCamera() : nullptr;
    const bool curve = controller != nullptr && controller->gameType == game::GameController::GameTypes::SlowBullet;
    if (rig == nullptr || controller == nullptr || (camera == nullptr && !curve)) {
        return;
    }
    if (controller->pause || controller->LevelWIN() || rig->LevelEnd()) {
        if (fingerDown_) {
            lift();
        }
        aim_ = Aim::Cover;
        framesInAim_ = 0;
        return;
    }
    if (controller->gameType == game::GameController::GameTypes::SlowBullet) {
        if (game::SlowmoBulletFlyController* flight = rig->SlowBulletMod()) {
            playCurve(*rig, *flight);
        }
        return;
    }
    if (!startPitch_) {
        // The rig's pitch limits are around the head's pitch before the first aim.
        if (const engine::GameObject* head = rig->OperatorObject()) {
            startPitch_ = wrap180(head->transform().localEulerAngles().x);
        }
    }
    ++framesInAim_;
    switch (aim_) {
    case Aim::Cover: {
        const bool ready = rig->OperState() == State::idle && rig->FovOut() && !rig->IsReloadAmo() && !rig->Busy();
        if (!ready || framesInAim_ < 5) {
            return;
        }
        if (!style_.standOpen || !alarmShotFired_) {
            mark_ = style_.standOpen ? std::nullopt : chooseMark(*rig, *camera);
            if (!mark_ && !style_.standOpen) {
                return; // nobody to shoot at (yet): stay in cover
            }
        }
        if (!shotButton_) {
            shotButton_ = engine::Ref<game::ButtonToShotUI>(engine::findObjectOfType<game::ButtonToShotUI>());
        }
        const game::ButtonToShotUI* button = shotButton_.get();
        if (button == nullptr) {
            return;
        }
        const std::optional<glm::vec2> point = engine::ui::screenPoint(pathOf(button->gameObject()));
        if (!point) {
            return;
        }
        press(*point);
        aim_ = Aim::Pressing;
        framesInAim_ = 0;
        framesOnMark_ = 0;
        return;
    }
    case Aim::Pressing:
        aimStep(*rig, *camera);
        return;
    case Aim::Lifted:
        if ((rig->OperState() == State::idle && rig->FovOut()) || framesInAim_ > kSettleTimeoutFrames) {
            aim_ = Aim::Cover;
            framesInAim_ = 0;
        }
        return;
    }
}

void Autopilot::aimStep(Rig& rig, engine::Camera& camera) {
    // The press was refused (the rig was not ready after all): let go and try again from cover.
    if (rig.OperState() == State::idle && framesInAim_ > kFramesPerSecond) {
        lift();
        aim_ = Aim::Lifted;
        framesInAim_ = 0;
        return;
    }
    const bool raiseAlarm = style_.standOpen && !alarmShotFired_;
    glm::vec2 wanted{0.0f};
    if (style_.standOpen) {
        // Up into the sky for the alarm shot, then level, out in the open.
        const glm::vec3 start =
            rig.OperatorObject() != nullptr ? rig.OperatorObject()->transform().localEulerAngles() : glm::vec3(0.0f);
        const float level = startPitch_.value_or(0.0f);
        wanted = {raiseAlarm ? level + rig._limitAngleYMinus : level, wrap180(start.y)};
    } else {
        if (mark_ && mark_->thing) {
            const engine::GameObject* thing = mark_->thing.get();
            const std::optional<glm::vec3> point = thing != nullptr ? thingPoint(*thing) : std::nullopt;
            if (point) {
                mark_->point = *point; // a grenade flies
            } else {
                mark_.reset();
            }
        } else if (mark_) {
            if (const game::Human* human = mark_->human.get(); human == nullptr || human->IsDead()) {
                mark_.reset();
            } else if (const auto point = aimPoint(*human, mark_->head)) {
                mark_->point = *point; // it walks
            }
        }
        // A grenade thrown meanwhile goes before the opponent in the crosshair.
        if (!standingDown_ && mark_ && !mark_->thing && !style_.careless && frame_ % kGrenadeLookFrames == 0 &&
            !engine::findObjectsOfType<game::GrenadeLogic>().empty()) {
            if (std::optional<Mark> better = chooseMark(rig, camera); better && better->thing) {
                mark_ = better;
                framesOnMark_ = 0;
            }
        }
        if (!standingDown_ && (!mark_ || framesInAim_ > kGiveUpFrames)) {
            if (mark_) {
                if (mark_->human) {
                    givenUp_.emplace_back(mark_->human, frame_ + kRetryFrames);
                }
            }
            mark_ = chooseMark(rig, camera);
            framesInAim_ = 0;
            framesOnMark_ = 0;
            standingDown_ = !mark_;
        }
        if (standingDown_) {
            // No one in reach: let go. A release while aimed fires, so first up and away from every person.
            if (!rig.ReadyToAttack() || rig.Busy() || !hitsAnyone(camera)) {
                shotsReleased_ += rig.ReadyToAttack() && !rig.Busy() ? 1 : 0;
                lift();
                aim_ = Aim::Lifted;
                framesInAim_ = 0;
                standingDown_ = false;
                return;
            }
            const glm::vec3 now = engine::Transform::toEuler(rig.LerpOperator());
            wanted = {startPitch_.value_or(0.0f) + rig._limitAngleYMinus, wrap180(now.y)};
        } else {
            wanted = anglesToward(rig, camera, mark_->point);
        }
    }

    // The rig aims at its start rotation plus the drag since the press: move the finger by the angle still
    // missing from the rig's current target.
    if (rig.Touch()) {
        moveTo(dragToward(rig.LerpOperator(), wanted, rig.cameraSpeed));
    }

    if (!rig.ReadyToAttack() || rig.Busy()) {
        framesOnMark_ = 0;
        return;
    }
    if (style_.standOpen) {
        if (raiseAlarm) {
            // As high as the rig turns, and only once the ray meets no one.
            if (camera.transform().forward().y > 0.12f && !hitsAnyone(camera)) {
                lift();
                ++shotsReleased_;
                alarmShotFired_ = true;
                aim_ = Aim::Lifted;
                framesInAim_ = 0;
            }
        }
        return; // then out in the open until the hero falls
    }
    if (standingDown_ || !mark_) {
        return;
    }
    const game::GameController* controller = game::GameController::gameController.get();
    const Types type = controller != nullptr ? controller->gameType : Types::Sniper;
    if (type == Types::Pistol || type == Types::Gatling) {
        // These fire for as long as the finger stays down in aim: hold on, and let the next mark be chosen.
        return;
    }
    if (type == Types::Cannon) {
        // The cannon fires on release only once it has swung into aim.
        const game::HeroController* hero = engine::findObjectOfType<game::HeroController>();
        const game::IWeapon* weapon = hero != nullptr ? hero->Weapone() : nullptr;
        if (weapon == nullptr || weapon->GunState() != game::IWeapon::GunStates::Fire) {
            framesOnMark_ = 0;
            return;
        }
    }
    framesOnMark_ = clearShot(camera, *mark_) ? framesOnMark_ + 1 : 0;
    if (framesOnMark_ >= kSteadyFrames) {
        lift();
        ++shotsReleased_;
        aim_ = Aim::Lifted;
        framesInAim_ = 0;
    }
}

glm::vec2 Autopilot::dragToward(const glm::quat& target, glm::vec2 wanted, float cameraSpeed) const {
    const glm::vec3 now = engine::Transform::toEuler(target);
    const glm::vec2 size = screenSize();
    const float speed = std::max(cameraSpeed, 0.001f);
    glm::vec2 viewport = finger_ / size;
    viewport.x += wrap180(wanted.y - wrap180(now.y)) / speed;
    viewport.y += wrap180(wrap180(now.x) - wanted.x) / speed;
    // Past the edge the rig turns by itself; hold the finger there until the turn brings the point in.
    if (viewport.x > kEdgeHigh) {
        viewport.x = kEdgeTurnHigh;
    } else if (viewport.x < kEdgeLow) {
        viewport.x = kEdgeTurnLow;
    }
    viewport.y = std::clamp(viewport.y, 0.005f, 0.995f);
    return viewport * size;
}

void Autopilot::playFirstPerson(game::CameraControllFps& fps) {
    const game::GameController* controller = game::GameController::gameController.get();
    engine::Camera* camera = fps.MainCamera();
    if (controller == nullptr || camera == nullptr) {
        return;
    }
    if (controller->pause || controller->LevelWIN() || fps.LevelEnd()) {
        if (fingerDown_) {
            lift();
        }
        return;
    }
    const engine::GameObject* head = fps.OperatorObject();
    if (!startPitch_ && head != nullptr) {
        startPitch_ = wrap180(head->transform().localEulerAngles().x);
        startYaw_ = wrap180(head->transform().localEulerAngles().y);
    }
    const glm::vec2 pitchLimits{startPitch_.value_or(0.0f) + fps._limitAngleYMinus,
                                startPitch_.value_or(0.0f) + fps._limitAngleYPlus};
    const glm::vec2 yawLimits{startYaw_ + fps._limitAngleXMinus, startYaw_ + fps._limitAngleXPlus};
    if (mark_) {
        if (const game::Human* human = mark_->human.get(); human == nullptr || human->IsDead()) {
            mark_.reset();
        } else if (const auto point = aimPoint(*human, mark_->head)) {
            mark_->point = *point;
        }
    }
    ++framesInAim_;
    if (!mark_ || framesInAim_ > kGiveUpFrames) {
        if (mark_) {
            givenUp_.emplace_back(mark_->human, frame_ + kRetryFrames);
        }
        mark_ = chooseMark(*camera, yawLimits, pitchLimits, head);
        framesInAim_ = 0;
    }
    if (!mark_) {
        if (fingerDown_) {
            lift();
        }
        return;
    }
    if (!fingerDown_) {
        // Anywhere on the scene away from the buttons: the middle of the upper half.
        const glm::vec2 size = screenSize();
        press({size.x * 0.5f, size.y * 0.6f});
        return;
    }
    if (fps.Touch()) {
        moveTo(dragToward(fps.LerpOperator(), anglesToward(head, *camera, mark_->point), fps.cameraSpeed));
    }
}

bool Autopilot::isBystander(const game::Human& human) const {
    return human.humanBanditType == Kind::civil;
}

std::optional<glm::vec3> Autopilot::aimPoint(const game::Human& human, bool head) const {
    const char* wanted = head ? "head" : "hips";
    if (const engine::Transform* part = human.transform().find(wanted)) {
        return part->position();
    }
    // A horseman's head and hips are his rider's, one level down.
    for (const engine::Collider* collider : human.gameObject().getComponentsInChildren<engine::Collider>()) {
        if (collider->gameObject().name() == wanted &&
            collider->gameObject().getComponentInParent<game::Human>() == &human) {
            return collider->transform().position();
        }
    }
    return human.transform().position() + glm::vec3(0.0f, head ? 1.7f : 1.1f, 0.0f);
}

bool Autopilot::inReach(const Rig& rig, const engine::Camera& camera, const glm::vec3& point) const {
    const float pitch = startPitch_.value_or(0.0f);
    const glm::vec2 angles = anglesToward(rig, camera, point);
    return std::abs(angles.y) <= std::min(rig._limitAngleXPlus, -rig._limitAngleXMinus) - kLimitMargin &&
           angles.x - pitch <= rig._limitAngleYPlus - kLimitMargin &&
           angles.x - pitch >= rig._limitAngleYMinus + kLimitMargin;
}

std::optional<glm::vec3> Autopilot::thingPoint(const engine::GameObject& thing) {
    if (const game::GrenadeLogic* grenade = thing.getComponent<game::GrenadeLogic>()) {
        if (grenade->IsDone()) {
            return std::nullopt;
        }
        return thing.transform().position();
    }
    if (const game::Barrel_explosiv* barrel = thing.getComponent<game::Barrel_explosiv>()) {
        if (barrel->HasExploded()) {
            return std::nullopt;
        }
        return thing.transform().position() + glm::vec3(0.0f, kBarrelAimHeight, 0.0f);
    }
    return std::nullopt;
}

void Autopilot::considerThings(const Rig& rig, const engine::Camera& camera, std::optional<Mark>& best,
                               float& bestScore) const {
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 current = camera.transform().forward();
    const auto consider = [&](engine::GameObject& thing, float bonus) {
        const std::optional<glm::vec3> point = thingPoint(thing);
        if (!point || !inReach(rig, camera, *point)) {
            return;
        }
        const float score = 1.0f - glm::dot(current, glm::normalize(*point - eye)) - bonus;
        if (!best || score < bestScore) {
            best = Mark{{}, *point, false, engine::Ref<engine::GameObject>(thing)};
            bestScore = score;
        }
    };
    // A grenade on its way hurts the hero when it lands: it goes before anyone.
    for (game::GrenadeLogic* grenade : engine::findObjectsOfType<game::GrenadeLogic>()) {
        consider(grenade->gameObject(), kGrenadeBonus);
    }
    for (game::Barrel_explosiv* barrel : engine::findObjectsOfType<game::Barrel_explosiv>()) {
        if (barrel->HasExploded()) {
            continue;
        }
        const glm::vec3 at = barrel->transform().position();
        const float reach = barrel->radiusExplosiv;
        int opponents = 0;
        bool spares = true;
        for (const game::Human* human : engine::findObjectsOfType<game::Human>()) {
            if (human->IsDead() || glm::distance(human->transform().position(), at) > reach) {
                continue;
            }
            spares = spares && !isBystander(*human);
            opponents += isBystander(*human) ? 0 : 1;
        }
        for (const game::CivilBase* townsperson : engine::findObjectsOfType<game::CivilBase>()) {
            spares =
                spares && (townsperson->IsDead() || glm::distance(townsperson->transform().position(), at) > reach);
        }
        if (opponents >= 2 && (spares || style_.careless)) {
            consider(barrel->gameObject(), kBarrelBonus);
        }
    }
}

glm::vec2 Autopilot::anglesToward(const Rig& rig, const engine::Camera& camera, const glm::vec3& point) {
    return anglesToward(rig.OperatorObject(), camera, point);
}

glm::vec2 Autopilot::anglesToward(const engine::GameObject* head, const engine::Camera& camera,
                                  const glm::vec3& point) {
    glm::vec3 direction = point - camera.transform().position();
    if (head != nullptr && head->transform().parent() != nullptr) {
        direction = head->transform().parent()->inverseTransformDirection(direction);
    }
    const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    return {glm::degrees(std::atan2(-direction.y, flat)), glm::degrees(std::atan2(direction.x, direction.z))};
}

std::optional<Autopilot::Mark> Autopilot::chooseMark(const Rig& rig, const engine::Camera& camera) const {
    const float pitch = startPitch_.value_or(0.0f);
    const float yaw = std::min(rig._limitAngleXPlus, -rig._limitAngleXMinus);
    float bestScore = 0.0f;
    std::optional<Mark> best =
        chooseMark(camera, {-yaw, yaw}, {pitch + rig._limitAngleYMinus, pitch + rig._limitAngleYPlus},
                   rig.OperatorObject(), &bestScore);
    // Grenades in flight and barrels by a group are worth a rifle shot.
    if (!style_.careless) {
        considerThings(rig, camera, best, bestScore);
    }
    return best;
}

std::optional<Autopilot::Mark> Autopilot::chooseMark(const engine::Camera& camera, glm::vec2 yawLimits,
                                                     glm::vec2 pitchLimits, const engine::GameObject* aimingHead,
                                                     float* scoreOut) const {
    const glm::vec3 current = camera.transform().forward();
    std::optional<Mark> best;
    float bestScore = 0.0f;
    for (game::Human* human : engine::findObjectsOfType<game::Human>()) {
        if (human->IsDead() || !human->gameObject().activeInHierarchy() || human->TargetInEscape()) {
            continue;
        }
        const bool bystander = isBystander(*human);
        if (bystander && !style_.careless) {
            continue;
        }
        const engine::Ref<game::Human> ref(human);
        if (std::any_of(givenUp_.begin(), givenUp_.end(),
                        [&](const auto& entry) { return entry.first == ref && entry.second > frame_; })) {
            continue;
        }
        // The head when it is in reach of the turn limits, else the body.
        for (const bool head : {true, false}) {
            const std::optional<glm::vec3> point = aimPoint(*human, head);
            if (!point) {
                continue;
            }
            const glm::vec2 angles = anglesToward(aimingHead, camera, *point);
            if (angles.y > yawLimits.y - kLimitMargin || angles.y < yawLimits.x + kLimitMargin ||
                angles.x > pitchLimits.y - kLimitMargin || angles.x < pitchLimits.x + kLimitMargin) {
                continue;
            }
            const glm::vec3 toward = glm::normalize(*point - camera.transform().position());
            float score = 1.0f - glm::dot(current, toward); // nearest to the current aim first
            // The marked target may run for an escape zone and bystanders are the point of a careless run.
            if (human->humanBanditType == Kind::target) {
                score -= 0.05f;
            }
            if (bystander) {
                score -= 10.0f;
            }
            if (!best || score < bestScore) {
                best = Mark{ref, *point, head};
                bestScore = score;
            }
            break;
        }
    }
    if (scoreOut != nullptr) {
        *scoreOut = bestScore;
    }
    return best;
}

bool Autopilot::clearShotAtThing(const engine::Camera& camera, const Mark& mark) const {
    const engine::GameObject* thing = mark.thing.get();
    if (thing == nullptr) {
        return false;
    }
    engine::Physics::syncTransforms();
    for (const engine::RaycastHit& hit : engine::Physics::raycastAll(
             camera.transform().position(), camera.transform().forward(), Rig::kRifleReach, Rig::kShotMask)) {
        const engine::GameObject* object = hit.gameObject.get();
        if (object == nullptr || Rig::rifleFliesThrough(object->name(), object->tag())) {
            continue;
        }
        if (object == thing || object->transform().isChildOf(thing->transform())) {
            return true;
        }
        if (object->compareTag("human")) {
            const game::Human* person = object->getComponentInParent<game::Human>();
            if (person != nullptr && !person->IsDead() && isBystander(*person)) {
                return false;
            }
            continue; // bullets pass through people
        }
        return false; // anything else in the way takes the bullet or goes off in its place
    }
    return false;
}

bool Autopilot::hitsAnyone(const engine::Camera& camera) const {
    engine::Physics::syncTransforms();
    for (const engine::RaycastHit& hit : engine::Physics::raycastAll(
             camera.transform().position(), camera.transform().forward(), Rig::kRifleReach, Rig::kShotMask)) {
        if (const engine::GameObject* object = hit.gameObject.get(); object != nullptr && object->compareTag("human")) {
            return true;
        }
    }
    return false;
}

bool Autopilot::clearShot(const engine::Camera& camera, const Mark& mark) const {
    if (mark.thing) {
        return clearShotAtThing(camera, mark);
    }
    const game::Human* wanted = mark.human.get();
    if (wanted == nullptr) {
        return false;
    }
    engine::Physics::syncTransforms();
    const std::vector<engine::RaycastHit> hits = engine::Physics::raycastAll(
        camera.transform().position(), camera.transform().forward(), Rig::kRifleReach, Rig::kShotMask);
    bool reached = false;
    for (const engine::RaycastHit& hit : hits) {
        const engine::GameObject* object = hit.gameObject.get();
        if (object == nullptr) {
            continue;
        }
        const std::string& name = object->name();
        const std::string& tag = object->tag();
        if (Rig::rifleFliesThrough(name, tag)) {
            continue;
        }
        if (tag == "human") {
            if (contains(lower(name), "brake")) {
                return reached; // a shield stops the bullet
            }
            const game::Human* person = object->getComponentInParent<game::Human>();
            if (person != nullptr && !person->IsDead()) {
                if (isBystander(*person) && !style_.careless) {
                    return false;
                }
                reached = reached || person == wanted;
            } else if (const game::CivilBase* townsperson = object->getComponentInParent<game::CivilBase>();
                       townsperson != nullptr && !townsperson->IsDead() && !style_.careless) {
                return false;
            }
            continue; // bullets pass through people
        }
        if (tag == "explosiv" || tag == "traps") {
            continue;
        }
        return reached;
    }
    return reached;
}

// --- Curved bullets ---------------------------------------------------------------------------------------------

namespace {

constexpr int kLaunchPauseFrames = 20;      // after a flight, a breath before the next press
constexpr float kSteerStepViewport = 0.25f; // the most the finger travels in one frame
constexpr float kSteerDeadZoneDegrees = 0.3f;
constexpr float kSteerRecentreMargin = 0.05f;
const glm::vec2 kSteerHome{0.5f, 0.45f}; // where the steering finger goes down: no button there

bool shownAt(const engine::Transform* object) {
    return object != nullptr && object->gameObject().activeInHierarchy();
}

} // namespace

bool Autopilot::handleSlowBulletOffer(const game::MainUI& ui) {
    const engine::Transform* popup = ui.transform().find("Popup_SlowBullet");
    const engine::Transform* window = ui.transform().find("Chalange_window");
    if (!shownAt(popup) && !shownAt(window)) {
        offerFrames_ = 0;
        return false;
    }
    if (++offerFrames_ < kWindowSettleFrames || windowWait_ > 0) {
        return true; // like any window, it gets a moment to come up
    }
    // The big offer: taken every other time, now and then, the rest later.
    if (shownAt(popup)) {
        if (!offerAnswered_) {
            const bool accept = (offersSeen_ + (style_.takeFirstOffer ? 0 : 1)) % 2 == 0;
            if (tap(pathOf(popup->gameObject()) + (accept ? "/Window/Button_try_now" : "/Window/Button_later"))) {
                offerAnswered_ = true;
                ++offersSeen_;
            }
        }
        return true;
    }
    // A challenge window (opened by hand in a scripted stretch): start when the slot is open, else close it.
    const std::string base = pathOf(window->gameObject());
    if (!tap(base + "/Prize_bar/SlotBulletMod/Button_Start")) {
        tap(base + "/Button_close");
    }
    return true;
}

void Autopilot::playCurve(game::CameraControll& rig, game::SlowmoBulletFlyController& flight) {
    if (flight.IsEndAnim()) {
        steerBullet(flight);
        return;
    }
    if (steering_ || fingerDown_) {
        // The end of a steering drag, or the frame after the tap on the shot button.
        lift();
        steering_ = false;
        launchWait_ = kLaunchPauseFrames;
        return;
    }
    if (flight.IsStarted() || flight.gameObject().activeSelf()) {
        launchWait_ = kLaunchPauseFrames; // the launch clip, or the wait after a stop
        return;
    }
    if (launchWait_ > 0) {
        --launchWait_;
        return;
    }
    if (rig.ReadyToAttack() || !rig.FovOut()) {
        return;
    }
    if (!shotButton_) {
        shotButton_ = engine::Ref<game::ButtonToShotUI>(engine::findObjectOfType<game::ButtonToShotUI>());
    }
    const game::ButtonToShotUI* button = shotButton_.get();
    const std::optional<glm::vec2> point =
        button != nullptr ? engine::ui::screenPoint(pathOf(button->gameObject())) : std::nullopt;
    if (!point) {
        return;
    }
    // A tap on the shot button launches; the finger comes off on the next frame.
    press(*point);
    ++shotsReleased_;
}

std::optional<glm::vec3> Autopilot::nextBulletAim(const game::SlowmoBulletFlyController& flight) const {
    const engine::GameObject* bullet = flight.Bullet();
    if (bullet == nullptr) {
        return std::nullopt;
    }
    const glm::vec3 from = bullet->transform().position();
    std::optional<glm::vec3> best;
    float bestScore = 0.0f;
    std::vector<glm::vec3> bystanders;
    for (game::Human* human : engine::findObjectsOfType<game::Human>()) {
        if (!human->IsDead() && isBystander(*human)) {
            if (const auto point = aimPoint(*human, false)) {
                bystanders.push_back(*point);
            }
        }
    }
    for (game::Human* human : engine::findObjectsOfType<game::Human>()) {
        if (human->IsDead() || isBystander(*human) || !human->gameObject().activeInHierarchy()) {
            continue;
        }
        const std::optional<glm::vec3> point = aimPoint(*human, false);
        if (!point) {
            continue;
        }
        glm::vec3 aim = *point;
        // A bystander near the line: first past his side.
        for (const glm::vec3& person : bystanders) {
            const glm::vec3 line = aim - from;
            const float along = glm::dot(person - from, line) / std::max(glm::dot(line, line), 0.0001f);
            const glm::vec3 closest = from + line * std::clamp(along, 0.0f, 1.0f);
            if (along > 0.0f && along < 1.0f && glm::distance(closest, person) < 1.2f) {
                const glm::vec3 side = glm::normalize(glm::cross(line, glm::vec3(0.0f, 1.0f, 0.0f)));
                aim = person + side * 2.0f;
            }
        }
        const float score = glm::distance(from, aim);
        if (!best || score < bestScore) {
            best = aim;
            bestScore = score;
        }
    }
    return best;
}

void Autopilot::steerBullet(game::SlowmoBulletFlyController& flight) {
    const engine::GameObject* bullet = flight.Bullet();
    const std::optional<glm::vec3> aim = nextBulletAim(flight);
    const glm::vec2 size = screenSize();
    if (bullet == nullptr || !aim) {
        return;
    }
    if (!steering_ || !fingerDown_) {
        press(kSteerHome * size);
        steering_ = true;
        return; // the drag starts from here on the next frame
    }
    const glm::vec3 local = glm::inverse(bullet->transform().rotation()) * (*aim - bullet->transform().position());
    const float flat = std::sqrt(local.x * local.x + local.z * local.z);
    const float yawError = glm::degrees(std::atan2(local.x, local.z));
    const float pitchError = glm::degrees(std::atan2(-local.y, flat)); // positive: the aim lies below
    glm::vec2 step{0.0f};
    if (std::abs(yawError) > kSteerDeadZoneDegrees) {
        step.x = yawError / std::max(flight._rotationSensX, 0.001f);
    }
    if (std::abs(pitchError) > kSteerDeadZoneDegrees) {
        step.y = -pitchError / std::max(flight._rotationSensY, 0.001f);
    }
    step = glm::clamp(step, glm::vec2(-kSteerStepViewport), glm::vec2(kSteerStepViewport));
    glm::vec2 viewport = finger_ / size + step;
    if (viewport.x < kSteerRecentreMargin || viewport.x > 1.0f - kSteerRecentreMargin ||
        viewport.y < kSteerRecentreMargin || viewport.y > 1.0f - kSteerRecentreMargin) {
        // Out of room on the glass: lift and start a new drag from the middle.
        lift();
        steering_ = false;
        return;
    }
    moveTo(viewport * size);
}

} // namespace app
