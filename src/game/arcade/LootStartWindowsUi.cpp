/*
 * Shows the parked rewards and settles them through one of two buttons. FreeClime is the single
 * paying path: the ad route triples the amounts in the save record first and then calls it. Two
 * flags guard the order: _showRewartStart blocks both buttons for a short time after an ad is
 * requested, and _claimed shuts out anything that arrives after payment. Awake must run first,
 * since it caches the controller, wires the buttons and fills the labels.
 */
#include "game/arcade/LootStartWindowsUi.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/QuestController.h"
#include "game/services/MaxAdsArcade.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {
namespace {

constexpr float GuardSeconds = 2.0f;

void write(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* target = label.get()) {
        target->setText(std::move(text));
    }
}

// Multiplies in 64 bits and clamps, so a huge amount cannot wrap to a negative one: 50 gives 150,
// while 1,000,000,000 gives 2,147,483,647 instead of 3,000,000,000.
std::int32_t tripled(std::int32_t value) {
    const std::int64_t product = static_cast<std::int64_t>(value) * LootStartWindowsUi::AdMultiplier;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(product, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void LootStartWindowsUi::Awake() {
    Instance = engine::Ref<LootStartWindowsUi>(this);
    _arcadeCont = ArcadeGameController::Instance;
    _ads = MaxAdsArcade::Instance;
    // The handlers capture a reference, not a raw pointer, so a click or ad result that arrives
    // after the window is destroyed finds null and does nothing.
    const engine::Ref<LootStartWindowsUi> self(this);
    if (engine::Button* button = _freeBtn.get()) {
        // Earlier listeners are cleared first, so one tap cannot run the claim through two
        // handlers.
        button->onClick().removeAllListeners();
        button->onClick().addListener([self] {
            if (LootStartWindowsUi* window = self.get()) {
                window->FreeClime();
            }
        });
    }
    if (engine::Button* button = _adsBtn.get()) {
        button->onClick().removeAllListeners();
        button->onClick().addListener([self] {
            if (LootStartWindowsUi* window = self.get()) {
                window->AdsClime();
            }
        });
    }
    writeTexts();
}

void LootStartWindowsUi::writeTexts() {
    ArcadeGameController* controller = _arcadeCont.get();
    if (controller == nullptr) {
        return;
    }
    const SaveArcade& record = controller->SaveData();
    const int wins = record.CountWinLevelmain;
    // Only a count of exactly 1 is singular: 1 gives "1 LEVEL", while 0 and 2 give "0 LEVELS" and
    // "2 LEVELS".
    write(_win_text, _rewardCaption + std::to_string(wins) + " LEVEL" + (wins == 1 ? "" : "S"));
    const engine::Ref<engine::Text>* labels[] = {&_reward_1_text, &_reward_2_text, &_reward_3_text};
    for (std::size_t i = 0; i < 3; ++i) {
        // A list cut short in the file shows nothing for what it lacks.
        const bool held = record.SaveResursToWin && i < record.SaveResursToWin->size() && (*record.SaveResursToWin)[i];
        write(*labels[i], held ? "+" + std::to_string((*record.SaveResursToWin)[i]->Val) : std::string());
    }
}

void LootStartWindowsUi::removeClickHandlers() {
    for (const engine::Ref<engine::Button>* button : {&_freeBtn, &_adsBtn}) {
        if (engine::Button* target = button->get()) {
            target->onClick().removeAllListeners();
        }
    }
}

void LootStartWindowsUi::FreeClime() {
    if (_showRewartStart || _claimed) {
        return;
    }
    // Set before anything is paid, so a call that comes back in during the payout, the save or the
    // quest step is turned away.
    _claimed = true;
    removeClickHandlers();
    if (ArcadeGameController* controller = _arcadeCont.get()) {
        // Payout comes before the save, so the file written already reflects the claim.
        controller->PayOutParkedRewards();
        controller->Save();
    }
    if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
        hud->SetResursCountUi(true);
    }
    if (QuestController* quests = QuestController::Instance.get()) {
        quests->RewardLevlWinWindowsClose();
    }
    gameObject().setActive(false);
}

void LootStartWindowsUi::AdsClime() {
    MaxAdsArcade* ads = _ads ? _ads.get() : MaxAdsArcade::Instance.get();
    if (_showRewartStart || _claimed || ads == nullptr) {
        return;
    }
    // The guard goes up before the ad is requested, so a callback that fires at once can still
    // lower it.
    SetStateShowReward();
    const engine::Ref<LootStartWindowsUi> self(this);
    ads->ShowRewards(
        AdPlacement,
        [self] {
            if (LootStartWindowsUi* window = self.get()) {
                window->adCompleted();
            }
        },
        [self] {
            if (LootStartWindowsUi* window = self.get()) {
                window->_showRewartStart = false; // the window stays open with the plain claim
            }
        });
}

void LootStartWindowsUi::adCompleted() {
    // The guard lasts 2 s, an ad longer: a plain claim made meanwhile has paid, and the ad pays nothing more.
    if (_claimed) {
        return;
    }
    if (ArcadeGameController* controller = _arcadeCont.get()) {
        // Raises the stored amounts themselves, before FreeClime asks the controller to pay them
        // out. The limit of three matches the three reward labels; null entries are skipped, and
        // with no list at all the claim still goes through.
        if (auto& parked = controller->SaveData().SaveResursToWin) {
            const std::size_t count = std::min<std::size_t>(parked->size(), 3);
            for (std::size_t i = 0; i < count; ++i) {
                if (const std::shared_ptr<ResursDataSave>& entry = (*parked)[i]) {
                    entry->Val = tripled(entry->Val);
                }
            }
        }
    }
    removeClickHandlers();
    // FreeClime refuses to run while this flag is set, so it must be lowered before the call.
    _showRewartStart = false;
    FreeClime();
}

void LootStartWindowsUi::SetStateShowReward() {
    _showRewartStart = true;
    // A later tap's guard is its own: an earlier one's release must not end it early.
    stopRoutine(_guard);
    _guard = startRoutine(releaseGuard());
}

engine::Routine LootStartWindowsUi::releaseGuard() {
    co_await engine::Wait{GuardSeconds};
    // Lets both buttons work again even if the ad has reported neither success nor failure.
    _showRewartStart = false;
}

void LootStartWindowsUi::describe(engine::ComponentDescriptor& d) {
    d.field("_win_text", &LootStartWindowsUi::_win_text)
        .field("_reward_1_text", &LootStartWindowsUi::_reward_1_text)
        .field("_reward_2_text", &LootStartWindowsUi::_reward_2_text)
        .field("_reward_3_text", &LootStartWindowsUi::_reward_3_text)
        .field("_freeBtn", &LootStartWindowsUi::_freeBtn)
        .field("_adsBtn", &LootStartWindowsUi::_adsBtn)
        .field("_rewardCaption", &LootStartWindowsUi::_rewardCaption)
        .method("FreeClime", &LootStartWindowsUi::FreeClime)
        .method("AdsClime", &LootStartWindowsUi::AdsClime)
        .method("SetStateShowReward", &LootStartWindowsUi::SetStateShowReward);
}

REGISTER_COMPONENT(LootStartWindowsUi);

} // namespace game
