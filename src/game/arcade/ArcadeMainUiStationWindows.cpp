// The arcade HUD's station pop-up and the station info window. The pop-up floats over the station the hero
// stands at and carries an upgrade button (which opens the info window) and a rewarded-ad button for the
// station's offer; the info window shows the station's level and stores and buys the next level.
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/IFreeResursBtn.h"
#include "game/arcade/IUpgradeBuild.h"
#include "game/arcade/QuestController.h"
#include "game/arcade/SoundControllerArcade.h"
#include "game/arcade/StationLook.h"

#include <string>
#include <utility>

namespace game {
namespace {

// Time between starting a closing clip and switching the object off, for both the pop-up and the
// info window. A longer clip would be cut short.
constexpr float HideSeconds = 0.2f;
constexpr const char* WindowSound = "sound/Arcade_sounds/UI_window";

// Accepts a null root and returns null for a missing path, so lookups can be nested and handed
// straight to setActive or play, which also accept null.
engine::GameObject* child(const engine::GameObject* root, std::string_view path) {
    if (root == nullptr) {
        return nullptr;
    }
    engine::Transform* found = root->transform().find(path);
    return found != nullptr ? &found->gameObject() : nullptr;
}

void setActive(engine::GameObject* object, bool active) {
    if (object != nullptr) {
        object->setActive(active);
    }
}

void play(engine::GameObject* object, std::string_view clip) {
    if (object == nullptr) {
        return;
    }
    if (auto* animation = object->getComponent<engine::Animation>()) {
        animation->play(clip);
    }
}

void windowSound() {
    if (SoundControllerArcade* sound = SoundControllerArcade::Sound.get()) {
        sound->playSound(WindowSound, 1.0f, 0.0f, nullptr);
    }
}

// The button's click list becomes the one listener given.
engine::Button* rewire(engine::GameObject* object, std::function<void()> listener) {
    // Clearing first matters because the same button serves one station after another: without it,
    // a tap after visiting three stations would act on all three. It also drops listeners that
    // other code added. The result is null when the object or its Button is missing, and the
    // listener is then discarded.
    auto* button = object != nullptr ? object->getComponent<engine::Button>() : nullptr;
    if (button != nullptr) {
        button->onClick().removeAllListeners();
        button->onClick().addListener(std::move(listener));
    }
    return button;
}

// The station behind a handle, while it stands.
IUpgradeBuild* upgradeOf(const engine::Ref<engine::Component>& station) {
    // Gives null both when the component is gone and when it does not implement IUpgradeBuild, so
    // callers need one test.
    return dynamic_cast<IUpgradeBuild*>(station.get());
}

engine::Ref<engine::Component> handleOf(IUpgradeBuild& build) {
    // A Ref holds a component, so the interface is cast across to it. If the object behind the
    // interface is no Component the handle is empty, and taps that use it do nothing.
    return engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(&build));
}

} // namespace

// True while the current quest asks for an upgrade of "rock". With onlyOpen the hint also ends
// once that quest is completed; the info window asks for this, while the pop-up keeps its finger
// until the quest changes.
bool ArcadeMainUi::fingerOnRockUpgrade(bool onlyOpen) const {
    const QuestController* quests = QuestController::Instance.get();
    return quests != nullptr && quests->GetCurrentTypeQuest() == QuestData::QuestTypeEnum::UPGRADE_LEVEL &&
           quests->GetCurrentQuestTextItemForComplited() == "rock" &&
           (!onlyOpen || !quests->GetCurrentQuestIsComplited());
}

void ArcadeMainUi::showPopup() {
    engine::GameObject* popup = _updataBuildUi.get();
    if (popup == nullptr) {
        return;
    }
    // A hide still pending from the last station would take away the pop-up just shown.
    stopRoutine(_hidePopup);
    _hidePopup = {};
    // Showing an already visible pop-up is allowed and plays the opening clip again.
    popup->setActive(true);
    play(popup, "IN_window");
}

void ArcadeMainUi::ShowUpdateUi(IUpgradeBuild& build) {
    engine::GameObject* popup = _updataBuildUi.get();
    if (locked() || popup == nullptr) {
        return;
    }
    // Remembered even if the station offers no upgrade button, because UpgradeBuildAdsComplited
    // later reopens the info window from this handle.
    _lastBuild = handleOf(build);
    if (build.CanShowBtnUpgrade()) {
        engine::GameObject* up = child(popup, "UP_btn");
        setActive(up, true);
        setActive(child(up, "Attention_shop"), build.CanUpgrade());
        // The tap may come long after this call, so the listener holds handles instead of the
        // build reference or a bare this, and does nothing once either object is gone.
        const engine::Ref<engine::Component> station = _lastBuild;
        const engine::Ref<ArcadeMainUi> self(this);
        rewire(up, [self, station] {
            ArcadeMainUi* ui = self.get();
            IUpgradeBuild* target = upgradeOf(station);
            if (ui != nullptr && target != nullptr) {
                ui->ShowUpdateUiBtnOpen(*target, true);
            }
        });
    }
    showPopup();
    setActive(child(popup, "Finger"), fingerOnRockUpgrade(false));
}

void ArcadeMainUi::HideUpdateUi() {
    engine::GameObject* popup = _updataBuildUi.get();
    // The pop-up stays active while its closing clip runs, so a second call within the 0.2 s
    // passes this test and starts both the clip and the wait again. Stopping the earlier routine
    // keeps it from switching the pop-up off before the new wait ends.
    if (popup == nullptr || !popup->activeSelf()) {
        return;
    }
    play(popup, "OUT_window");
    stopRoutine(_hidePopup);
    _hidePopup = startRoutine(deactivateLater(engine::Ref<engine::GameObject>(popup)));
}

// The handle is taken by value so that it lives in the coroutine across the wait; it is resolved
// only afterwards, as the window may be destroyed meanwhile. The routine does not check whether
// the window was shown again: whoever shows it must stop the routine first, as showPopup and
// ShowUpdateUiBtnOpen do.
engine::Routine ArcadeMainUi::deactivateLater(engine::Ref<engine::GameObject> window) {
    co_await engine::Wait{HideSeconds};
    if (engine::GameObject* object = window.get()) {
        object->setActive(false);
    }
}

void ArcadeMainUi::ShowAdsBtnUniversal(IFreeResursBtn& res) {
    // Logged before the lock test, so refused offers appear in the log too.
    engine::Log::info("ShowAdsBtnUniversal ", KindName(res.GetResurs()), " ", res.GetCount());
    engine::GameObject* popup = _updataBuildUi.get();
    if (locked() || popup == nullptr) {
        return;
    }
    // An offer takes over the pop-up shared with upgrades, so the upgrade button and its finger go
    // out first. ShowUpdateUi turns them on again when they are due.
    setActive(child(popup, "Finger"), false);
    setActive(child(popup, "UP_btn"), false);
    engine::GameObject* ad = child(popup, "AD_btn_res");
    if (ad != nullptr) {
        StationLook::SetIcon(ad->transform(), "Icon_res", res.GetResurs());
        StationLook::SetText(ad->transform(), "txt_res", "+" + std::to_string(res.GetCount()));
        // The offer may go with its station: the tap reaches it only while it stands.
        const engine::Ref<engine::Component> offer(dynamic_cast<engine::Component*>(&res));
        rewire(ad, [offer] {
            if (auto* target = dynamic_cast<IFreeResursBtn*>(offer.get())) {
                target->AdsComplited();
            }
        });
        ad->setActive(true);
    }
    showPopup();
}

void ArcadeMainUi::HideAdsBtnUniversal() {
    HideAdsBtnUniversal(false);
}

void ArcadeMainUi::HideAdsBtnUniversal(bool onlyAds) {
    if (!onlyAds) {
        // The whole pop-up leaves with its closing clip, whereas the ad button alone below
        // vanishes at once and the rest of the pop-up stays.
        HideUpdateUi();
        return;
    }
    setActive(child(_updataBuildUi.get(), "AD_btn_res"), false);
}

void ArcadeMainUi::SetPositionUpdateUi(const engine::Transform& parent) {
    engine::GameObject* popup = _updataBuildUi.get();
    if (popup == nullptr) {
        return;
    }
    const engine::Transform* anchor = parent.find("Pivot_canvas");
    if (anchor == nullptr) {
        engine::Log::error("No Pivot_canvas on ", parent.gameObject().name());
        anchor = &parent;
    }
    const engine::Camera* camera = engine::Camera::main();
    auto* rect = popup->getComponent<engine::RectTransform>();
    if (camera == nullptr || rect == nullptr) {
        return;
    }
    const glm::vec3 screen = camera->worldToScreenPoint(anchor->position());
    // A station the camera has not caught up with yet would put its buttons off the screen, out of reach: the
    // pop-up keeps to the screen's edge nearest the station.
    const auto& config = engine::Engine::current().config();
    // Half the pop-up's size is kept free at each edge. On a 1000 by 600 screen a 200 by 100
    // pop-up gets the range (100, 50) to (900, 550), so a station at (1200, 300) puts it at (900,
    // 300).
    const glm::vec2 half = rect->screenRect().size() * 0.5f;
    const glm::vec2 screenSize(static_cast<float>(config.screenWidth), static_cast<float>(config.screenHeight));
    // The screen centre bounds both limits so that low cannot exceed high, which a clamp does not
    // allow. A pop-up 1200 wide on a 1000 wide screen has low and high both at 500 and is centred.
    const glm::vec2 low = glm::min(half, screenSize * 0.5f);
    const glm::vec2 high = glm::max(screenSize - half, screenSize * 0.5f);
    rect->setScreenPosition(glm::clamp(glm::vec2(screen.x, screen.y), low, high));
}

// Serves both to open the window and to refresh it after a purchase, when showAnim is false and
// the opening clip is not repeated. The window sound plays in both cases. A missing slot leaves
// the texts alone, but the window still opens.
void ArcadeMainUi::ShowUpdateUiBtnOpen(IUpgradeBuild& build, bool showAnim) {
    engine::GameObject* window = _updataBuildInfoUi.get();
    if (locked() || window == nullptr) {
        return;
    }
    windowSound();
    if (engine::GameObject* slot = child(window, "Slot_Upgrade")) {
        const engine::Transform& root = slot->transform();
        StationLook::SetIcon(root, "Img", build.GetMainResurs(false));
        StationLook::SetText(root, "Text_upgr", build.GetDescription());
        StationLook::SetText(root, "Text_lvl", "Lvl " + std::to_string(build.GetCurrLevel()));
        StationLook::SetText(root, "Text_param", std::to_string(build.GetMaxCapacityResurs(0, true)));
        StationLook::SetText(root, "Text_nextParam", std::to_string(build.GetMaxCapacityResurs(1, true)));
        engine::GameObject* upgrade = child(slot, "Upgrade_btn");
        if (upgrade != nullptr) {
            StationLook::SetText(upgrade->transform(), "Txt",
                                 build.IsMaxLevel() ? std::to_string(build.GetCostUpgrade()) : std::string("MAX"));
        }
        const engine::Ref<engine::Component> station = handleOf(build);
        const engine::Ref<ArcadeMainUi> self(this);
        if (engine::Button* button = rewire(upgrade, [self, station] {
                IUpgradeBuild* target = upgradeOf(station);
                if (target == nullptr) {
                    return;
                }
                // The upgrade comes first and the window is then filled again from the same
                // station, so the level, values and button state shown are those after the
                // purchase.
                target->UpgradeBuildData();
                if (ArcadeMainUi* ui = self.get()) {
                    ui->ShowUpdateUiBtnOpen(*target, false);
                }
            })) {
            button->setInteractable(build.CanUpgrade());
        }
    }
    // Looked up on the first opening and kept. HideUpdateUiBtn uses this stored group and does no
    // lookup of its own.
    if (!_canvasGroupBuildInfo) {
        _canvasGroupBuildInfo = engine::Ref<engine::CanvasGroup>(window->getComponent<engine::CanvasGroup>());
    }
    if (engine::CanvasGroup* group = _canvasGroupBuildInfo.get()) {
        // Undoes what HideUpdateUiBtn switched off; without this a reopened window would be
        // visible but deaf to taps.
        group->setInteractable(true);
        group->setBlocksRaycasts(true);
    }
    // Reopening within 0.2 s of a close would otherwise end with the old routine switching the
    // window off.
    stopRoutine(_hideInfo);
    _hideInfo = {};
    window->setActive(true);
    if (showAnim) {
        play(window, "IN_window");
    }
    setActive(child(window, "Finger"), fingerOnRockUpgrade(true));
    // The hint moves from the pop-up to the window, so that two fingers do not show at once.
    setActive(child(_updataBuildUi.get(), "Finger"), false);
}

void ArcadeMainUi::HideUpdateUiBtn() {
    engine::GameObject* window = _updataBuildInfoUi.get();
    if (window == nullptr || !window->activeSelf()) {
        return;
    }
    // Input is cut before the closing clip starts, so the buttons take no taps while the window is
    // on its way out.
    if (engine::CanvasGroup* group = _canvasGroupBuildInfo.get()) {
        group->setInteractable(false);
        group->setBlocksRaycasts(false);
    }
    play(window, "OUT_window");
    windowSound();
    stopRoutine(_hideInfo);
    _hideInfo = startRoutine(deactivateLater(engine::Ref<engine::GameObject>(window)));
}

void ArcadeMainUi::UpgradeBuildAdsComplited() {
    // Nothing opens if no station was shown yet or the last one is gone. The UI lock still
    // applies, as ShowUpdateUiBtnOpen tests it.
    if (IUpgradeBuild* build = upgradeOf(_lastBuild)) {
        ShowUpdateUiBtnOpen(*build, true);
    }
}

// Called from describe, which registers the remaining members.
void ArcadeMainUi::describeStationWindows(engine::ComponentDescriptor& d) {
    d.field("_updataBuildUi", &ArcadeMainUi::_updataBuildUi)
        .field("_updataBuildInfoUi", &ArcadeMainUi::_updataBuildInfoUi)
        .method("HideUpdateUiBtn", &ArcadeMainUi::HideUpdateUiBtn)
        .method("UpgradeBuildAdsComplited", &ArcadeMainUi::UpgradeBuildAdsComplited);
}

} // namespace game
