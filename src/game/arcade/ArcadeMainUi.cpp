/*
 * Keeps the arcade overlay in step with the game controller's resource amounts and opens or closes
 * its smaller pieces. Awake publishes the instance, and Start then gathers the other controllers,
 * finds the backpack button and does a first full refresh. After that nothing is polled: counters
 * and buttons change when SetResursCountUi, CheckOpenFight or one of the show and hide methods is
 * called. Widgets are held through Refs and tested at each use, so a missing one skips its own
 * step. Timed hiding runs in a coroutine.
 */
#include "game/arcade/ArcadeMainUi.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/arcade/HeroUpgradeWindowsUI.h"
#include "game/arcade/MoneySpawn.h"
#include "game/arcade/QuestController.h"
#include "game/level/StaticSetting.h"
#include "game/save/BuildSave.h"

namespace game {
namespace {

// With hideParentAtZero the label's parent is switched, not the label itself, so whatever else
// sits under that parent goes with the number. The parent comes back as soon as the value is above
// zero.
void count(const engine::Ref<engine::Text>& label, int value, bool hideParentAtZero) {
    engine::Text* text = label.get();
    if (text == nullptr) {
        return;
    }
    text->setText(std::to_string(value));
    if (hideParentAtZero) {
        if (engine::Transform* parent = text->transform().parent()) {
            parent->gameObject().setActive(value > 0);
        }
    }
}

void playClip(engine::GameObject& object, std::string_view clip) {
    if (auto* animation = object.getComponent<engine::Animation>()) {
        animation->play(clip);
    }
}

} // namespace

void ArcadeMainUi::Awake() {
    Instanse = engine::Ref<ArcadeMainUi>(this);
}

void ArcadeMainUi::Start() {
    _gc = ArcadeGameController::Instance;
    _questContr = QuestController::Instance;
    _moneySpawn = MoneySpawn::Instance;
    // The backpack button has no field in the descriptor; it is taken from the parent of the
    // capacity label, so moving that label in the scene hierarchy loses the button.
    if (const engine::Text* capacity = _backPackCapacityText.get()) {
        if (engine::Transform* parent = capacity->transform().parent()) {
            _backPackBtn = engine::Ref<engine::Button>(parent->gameObject().getComponent<engine::Button>());
        }
    }
    findShopControls();
    // Must follow the button lookup above, because the refresh also sets whether the backpack
    // button can be pressed. Passing true fills the main money counter as well.
    SetResursCountUi(true);
    CheckOpenFight();
    // Without the developer menu setting the console object is destroyed, not just hidden, so it
    // cannot be switched on again later in this scene.
    if (!StaticSetting::runTime().DevMenuEnable) {
        if (engine::Transform* console = transform().find("DevelopConsoleArcade")) {
            engine::destroy(console->gameObject());
        }
    }
}

bool ArcadeMainUi::locked() const {
    // _gc is filled in Start, so a call made before that falls back to the shared instance. With
    // no controller at all the UI counts as unlocked.
    const ArcadeGameController* controller = _gc ? _gc.get() : ArcadeGameController::Instance.get();
    return controller != nullptr && controller->StopAllClickToUi();
}

// Pass false to leave the main money counter as it is while the other counters refresh. A call
// without a controller changes nothing, so the old numbers stay.
void ArcadeMainUi::SetResursCountUi(bool needShowMoneyUi) {
    const ArcadeGameController* controller = _gc ? _gc.get() : ArcadeGameController::Instance.get();
    if (controller == nullptr) {
        return;
    }
    count(_woodText, controller->GetResurse(ResursTypeEnum::wood), true);
    count(_rockText, controller->GetResurse(ResursTypeEnum::rock), true);
    count(_woodBoardText, controller->GetResurse(ResursTypeEnum::woodBoard), true);
    count(_arcadeMoneyText, controller->GetResurse(ResursTypeEnum::arcadeMoney), true);
    // This counter stays visible at 0, unlike the four above, which hide their parent.
    count(_moneyCoinText, controller->GetResurse(ResursTypeEnum::MoneyCoin), false);
    if (needShowMoneyUi) {
        SetOnlyMainMoney();
    }
    // A load of 3 with room for 10 reads "3/10" and enables the button; a load of 0 disables it.
    const int load = controller->CurrBackPackCapacity();
    if (engine::Text* capacity = _backPackCapacityText.get()) {
        capacity->setText(std::to_string(load) + "/" + std::to_string(controller->MaxBackPackCapacity()));
    }
    if (engine::Button* button = _backPackBtn.get()) {
        button->setInteractable(load > 0);
    }
    CheckAtemptShop();
}

void ArcadeMainUi::SetOnlyMainMoney() {
    if (const ArcadeGameController* controller = ArcadeGameController::Instance.get()) {
        count(_moneyText, controller->GetResurse(ResursTypeEnum::mainMoney), false);
    }
}

void ArcadeMainUi::CheckOpenFight() {
    // The button follows the building state at the moment of the call, so this has to be called
    // again after the building is finished. Without a controller the button keeps its state.
    const ArcadeGameController* controller = ArcadeGameController::Instance.get();
    if (engine::GameObject* fight = _fightBtn.get(); fight != nullptr && controller != nullptr) {
        fight->setActive(controller->BuildIsBuilded("Build_seriff", BuildSave::BuildTypeEnum::buildingConstrictor));
    }
}

// While the UI is locked the call is dropped, not queued, so the caller has to ask again later.
// The caption is rebuilt on each show: level 4 with the default text gives "CONTRACT 4", and
// without a controller the level reads 1.
void ArcadeMainUi::ShowBtnContract() {
    engine::GameObject* button = _toContractBtn.get();
    if (locked() || button == nullptr) {
        return;
    }
    if (engine::Transform* caption = button->transform().find("Image/Text_contract")) {
        if (auto* text = caption->gameObject().getComponent<engine::Text>()) {
            const ArcadeGameController* controller = ArcadeGameController::Instance.get();
            text->setText(_contractCaption + " " +
                          std::to_string(controller != nullptr ? controller->SaveMainGame().currLevel : 1));
        }
    }
    button->setActive(true);
    // The finger is set both ways on each show, so one left on by an earlier quest goes out when
    // the current quest is of another type.
    if (engine::Transform* finger = button->transform().find("Finger")) {
        const QuestController* quests = QuestController::Instance.get();
        finger->gameObject().setActive(quests != nullptr &&
                                       quests->GetCurrentTypeQuest() == QuestData::QuestTypeEnum::COMPLITING_CONTRACT);
    }
}

void ArcadeMainUi::HideBtnContract() {
    if (engine::GameObject* button = _toContractBtn.get()) {
        button->setActive(false);
        if (engine::Transform* finger = button->transform().find("Finger")) {
            finger->gameObject().setActive(false);
        }
    }
}

// Passing false does nothing, since the banner takes itself away. While it is active further calls
// are ignored, which keeps a single hide routine running and stops repeated calls from prolonging
// it.
void ArcadeMainUi::ShowOrHideInfoIsFullBack(bool show) {
    engine::GameObject* banner = _infoIsFullBack.get();
    if (!show || banner == nullptr || banner->activeSelf()) {
        return;
    }
    banner->setActive(true);
    playClip(*banner, "IN_window");
    startRoutine(hideBanner());
}

// The banner is up for 2.2 s in all: 2 s of display, then 0.2 s for the closing clip before it is
// switched off. The Ref is resolved again after each wait because the object may be destroyed in
// between.
engine::Routine ArcadeMainUi::hideBanner() {
    co_await engine::Wait{2.0f};
    if (engine::GameObject* banner = _infoIsFullBack.get()) {
        playClip(*banner, "OUT_window");
    }
    co_await engine::Wait{0.2f};
    if (engine::GameObject* banner = _infoIsFullBack.get()) {
        banner->setActive(false);
    }
}

void ArcadeMainUi::HideHelperArcade() {
    if (_helperDisable) {
        return;
    }
    // The flag is set even if there is no helper object, so later calls return at once and do not
    // switch off a helper that something else has turned on again.
    _helperDisable = true;
    if (engine::GameObject* helper = _arcadeHelper.get()) {
        helper->setActive(false);
    }
}

bool ArcadeMainUi::ShowBtnUpgradeHero() {
    HeroUpgradeWindowsUI* window = _heroUpdateWindows.get();
    if (locked() || window == nullptr) {
        return false;
    }
    // The hero is stopped only once the window is known to open, so a refused call does not
    // interrupt the player's movement. A missing hero does not keep the window shut.
    if (HeroControllerArcade* hero = HeroControllerArcade::instance.get()) {
        hero->StopHero();
    }
    window->Open();
    return true;
}

void ArcadeMainUi::HideUpgradeHeroUi() {
    if (HeroUpgradeWindowsUI* window = _heroUpdateWindows.get()) {
        window->Hide();
    }
    // The interstitial is tried even when there is no window to hide.
    if (ArcadeGameController* controller = ArcadeGameController::Instance.get()) {
        controller->TryShowAdsInterstitial();
    }
}

void ArcadeMainUi::ShowMoneyEffect(engine::Transform& start, int count, int cost) {
    MoneySpawn* spawner = _moneySpawn ? _moneySpawn.get() : MoneySpawn::Instance.get();
    engine::Text* money = _moneyText.get();
    engine::Transform* end = nullptr;
    if (money != nullptr && money->transform().parent() != nullptr) {
        // The coins' target is a sibling of the money label, looked up under their common parent.
        end = money->transform().parent()->find("Image_end");
    }
    if (spawner == nullptr || end == nullptr) {
        SetOnlyMainMoney(); // no flight to carry the money: the counter shows it at once
        return;
    }
    spawner->SpawnMoney(start, *end, count, cost, money);
}

void ArcadeMainUi::describe(engine::ComponentDescriptor& d) {
    d.field("_woodText", &ArcadeMainUi::_woodText)
        .field("_rockText", &ArcadeMainUi::_rockText)
        .field("_woodBoardText", &ArcadeMainUi::_woodBoardText)
        .field("_arcadeMoneyText", &ArcadeMainUi::_arcadeMoneyText)
        .field("_moneyCoinText", &ArcadeMainUi::_moneyCoinText)
        .field("_moneyText", &ArcadeMainUi::_moneyText)
        .field("_backPackCapacityText", &ArcadeMainUi::_backPackCapacityText)
        .field("_toContractBtn", &ArcadeMainUi::_toContractBtn)
        .field("_infoIsFullBack", &ArcadeMainUi::_infoIsFullBack)
        .field("_heroUpdateWindows", &ArcadeMainUi::_heroUpdateWindows)
        .field("_fightBtn", &ArcadeMainUi::_fightBtn)
        .field("_arcadeHelper", &ArcadeMainUi::_arcadeHelper)
        .field("_contractCaption", &ArcadeMainUi::_contractCaption)
        .field("_sellResursWindows", &ArcadeMainUi::_sellResursWindows)
        .field("_shop", &ArcadeMainUi::_shop)
        .method("HideHelperArcade", &ArcadeMainUi::HideHelperArcade)
        .method("ShowSellBackPack", &ArcadeMainUi::ShowSellBackPack)
        .method("openShop", &ArcadeMainUi::openShop)
        .method("closeShop", &ArcadeMainUi::closeShop);
    // The pop-up and info window members are added to the same descriptor next to the code that
    // uses them.
    describeStationWindows(d);
}

REGISTER_COMPONENT(ArcadeMainUi);

} // namespace game
