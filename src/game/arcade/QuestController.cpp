/*
 * Runs the arcade quest chain one current quest at a time, from choosing it through progress and
 * reward to the unlocks it triggers. The quest list lives inside the controller's save record and
 * is edited in place through _questsDataSave, so a change to a quest is already in the record when
 * Save is called. Control runs from FindStartQuest to LoadInfoQuest, which shows the quest;
 * TrySetValue then takes progress reports until the target is met, and the reward panel waits for
 * RewardTaking. After the tap, afterReward applies the unlocks and only then searches for the next
 * quest. init must run before the list is read, so Start and both QuestIsComplited queries call
 * it. The routine handles _display, _findQuest and _waitFinger let a newer step cancel the one it
 * replaces.
 */
#include "game/arcade/QuestController.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/CameraFollow.h"
#include "game/arcade/SoundControllerArcade.h"
#include "game/hero/RowCodec.h"
#include "game/level/StaticSetting.h"
#include "game/save/BuildSave.h"

#include <algorithm>

namespace game {
namespace {

// A null root or a path that finds nothing gives an empty Ref, so callers need only one test of
// get() and a scene may leave out parts of the panel.
template <class T> engine::Ref<T> childComponent(const engine::GameObject* root, std::string_view path) {
    if (root == nullptr) {
        return {};
    }
    engine::Transform* found = root->transform().find(path);
    return found != nullptr ? engine::Ref<T>(found->gameObject().getComponent<T>()) : engine::Ref<T>();
}

engine::Ref<engine::GameObject> child(const engine::GameObject* root, std::string_view path) {
    if (root == nullptr) {
        return {};
    }
    engine::Transform* found = root->transform().find(path);
    return found != nullptr ? engine::Ref<engine::GameObject>(found->gameObject()) : engine::Ref<engine::GameObject>();
}

// An empty Ref is skipped, which lets the display code switch panels without checking that the
// scene has them.
void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.get()) {
        target->setActive(active);
    }
}

void play(std::string_view clip, float delay = 0.0f) {
    if (SoundControllerArcade* sound = SoundControllerArcade::Sound.get()) {
        sound->playSound(clip, 1.0f, delay, nullptr);
    }
}

// Returns a reference, so the absent case needs a static string that outlives the call. An absent
// text therefore compares equal to an empty one. Otherwise the reference points into the quest's
// own string and must not be kept longer than that.
const std::string& text(const Text& value) {
    static const std::string empty;
    return value ? *value : empty;
}

// A missing resource record counts as 0, both as progress and as a target.
int amount(const std::shared_ptr<ResursDataSave>& value) {
    return value ? value->Val : 0;
}

} // namespace

void QuestController::Awake() {
    Instance = engine::Ref<QuestController>(this);
}

void QuestController::Start() {
    init();
}

// Runs its body once, for whichever comes first: Start or a QuestIsComplited query from another
// component. The flag is set before the work, so a nested call returns at once instead of loading
// the quests again.
void QuestController::init() {
    if (_init) {
        return;
    }
    _init = true;
    _gc = ArcadeGameController::Instance;
    _setting = ArcadeSetting::Instanse;
    if (engine::GameObject* camera = engine::GameObject::findWithTag("MainCamera")) {
        _camFolow = engine::Ref<CameraFollow>(camera->getComponent<CameraFollow>());
    }
    // Without an assigned UI root the paths below are looked up under the controller's own object.
    engine::GameObject* root = _questUiObject ? _questUiObject.get() : &gameObject();
    _anim = engine::Ref<engine::Animator>(root->getComponent<engine::Animator>());
    if (engine::Animator* animator = _anim.get()) {
        // The animator stays off until there is a panel to animate; LoadInfoQuest and
        // rewardRoutine enable it just before they play a clip.
        animator->setEnabled(false);
    }
    _questObj = child(root, "Quests");
    _rewardObj = child(root, "Revard");
    _fingerObj = child(root, "Finger");
    _questBtn = childComponent<engine::Button>(root, "Quests/Image");
    _rewardBtn = childComponent<engine::Button>(root, "Revard/Image");
    _description = childComponent<engine::Text>(root, "Quests/Text");
    _textValue = childComponent<engine::Text>(root, "Quests/Text_num");
    _fillerBar = childComponent<engine::Image>(root, "Quests/BAR_Mask");
    _icon = childComponent<engine::Image>(root, "Quests/Icon");
    const engine::Ref<QuestController> self(this);
    if (engine::Button* button = _questBtn.get()) {
        // Clearing first leaves the handler below as the only listener, so one click runs the
        // action once. The handler goes through a Ref at click time instead of holding a raw
        // pointer to the controller.
        button->onClick().removeAllListeners();
        button->onClick().addListener([self] {
            if (QuestController* quests = self.get()) {
                quests->ClickToQuest();
            }
        });
    }
    if (engine::Button* button = _rewardBtn.get()) {
        button->onClick().removeAllListeners();
        button->onClick().addListener([self] {
            if (QuestController* quests = self.get()) {
                quests->RewardTaking();
            }
        });
    }
    // The list must be bound before the loot check, because that check can go straight on to
    // FindStartQuest, which reads it.
    loadQuests();
    CheckLootWindowsNeedOpen();
}

// Binds _questsDataSave to the list in the save record. A record without quests is filled from the
// scene settings and saved; an existing one is matched against those settings by position and
// code.
void QuestController::loadQuests() {
    ArcadeGameController* controller = _gc.get();
    if (controller == nullptr) {
        // Without a controller there is no record to point into, so a shared empty list stands in.
        // It keeps the pointer non-null for the queries, which iterate it unchecked.
        static std::vector<std::shared_ptr<QuestData>> none;
        _questsDataSave = &none;
        return;
    }
    SaveArcade& record = controller->SaveData();
    if (!record.Quests) {
        record.Quests.emplace();
        for (const QuestDataSetting& setting : _questsDataSettingStart) {
            record.Quests->push_back(setting.MakeQuest());
        }
        _questsDataSave = &*record.Quests;
        Save();
        return;
    }
    _questsDataSave = &*record.Quests;
    // Index by index, as far as both lists go: a saved list longer than the scene's keeps its extra entries as
    // they are, and a shorter one never gains the missing quests.
    bool changed = false;
    // Example: with saved codes A, B, C and scene codes A, X, C, D, A and C keep their progress, B
    // is replaced by a fresh X, and D is not added.
    const std::size_t shared = std::min(_questsDataSave->size(), _questsDataSettingStart.size());
    for (std::size_t i = 0; i < shared; ++i) {
        std::shared_ptr<QuestData>& saved = (*_questsDataSave)[i];
        const QuestDataSetting& setting = _questsDataSettingStart[i];
        // A matching code keeps the saved quest whole, including its saved texts and targets, even
        // if the scene's values for that code have changed.
        if (saved && text(saved->Code) == setting.Code) {
            continue;
        }
        engine::Log::info("quest ", i, ": saved code \"", saved ? text(saved->Code) : std::string("null"),
                          "\" replaced by \"", setting.Code, "\"");
        // The start delay belongs to the position in the chain: a replacement inherits the served
        // flag, so the player does not wait again. A null entry had served nothing and gives
        // false.
        const bool served = saved && saved->WaitTimeIsComplited;
        saved = setting.MakeQuest();
        saved->WaitTimeIsComplited = served;
        changed = true;
    }
    if (changed) {
        Save();
    }
}

void QuestController::CheckLootWindowsNeedOpen() {
    // The loot window takes parked win rewards first and hands back through RewardLevlWinWindowsClose; a HUD
    // without one goes straight on.
    ArcadeGameController* controller = _gc.get();
    engine::Transform* loot = nullptr;
    if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
        loot = hud->transform().find("LootStartWindows");
    }
    if (controller != nullptr && loot != nullptr) {
        const auto& parked = controller->SaveData().SaveResursToWin;
        // The front entry alone decides: the window opens only if it exists and holds more than 0.
        // Returning here leaves quest selection to RewardLevlWinWindowsClose.
        if (parked && !parked->empty() && parked->front() && parked->front()->Val > 0) {
            loot->gameObject().setActive(true);
            return;
        }
    }
    RewardLevlWinWindowsClose();
}

// The search comes first because WaitAndShowArrowAgeen takes its delay from the quest that the
// search makes current.
void QuestController::RewardLevlWinWindowsClose() {
    FindStartQuest();
    startRoutine(WaitAndShowArrowAgeen());
}

// Picks the current quest in three passes over the list: a finished quest whose reward is untaken,
// then a started unfinished one, then the first unfinished one. With a claimed quest, an untouched
// one and a started one in that order, the second pass picks the third entry. If nothing is found,
// the panels are hidden and the search repeats after _waitTimeForFindNewQuest.
void QuestController::FindStartQuest() {
    if (_waitForNextQuest || _questsDataSave == nullptr) {
        return; // the tapped quest's unlocks come first
    }
    const auto& quests = *_questsDataSave;
    auto first = [&quests](auto test) -> std::shared_ptr<QuestData> {
        for (const std::shared_ptr<QuestData>& quest : quests) {
            if (quest && test(*quest)) {
                return quest;
            }
        }
        return nullptr;
    };
    std::shared_ptr<QuestData> found = first([](const QuestData& q) { return q.IsComplited && !q.isRewardTaked; });
    if (!found) {
        found = first([](const QuestData& q) { return q.IsStarting && !q.IsComplited; });
    }
    if (!found) {
        found = first([](const QuestData& q) { return !q.IsComplited; });
    }
    if (found) {
        _currentQuest = found;
        // An earlier display may still be sitting in its start delay; left running, it would later
        // switch the panels over this one.
        if (_display.valid()) {
            stopRoutine(_display);
        }
        _display = startRoutine(LoadInfoQuest(found));
        return;
    }
    checkAllComplited();
    if (CameraFollow* camera = _camFolow.get()) {
        camera->HideArrow();
    }
    setActive(_questObj, false);
    setActive(_rewardObj, false);
    // Stopping the pending retry keeps at most one search scheduled, however often an empty search
    // is repeated.
    if (_findQuest.valid()) {
        stopRoutine(_findQuest);
    }
    _findQuest = startRoutine(retryFind());
}

engine::Routine QuestController::retryFind() {
    co_await engine::Wait{_waitTimeForFindNewQuest};
    // The handle is cleared before the search because FindStartQuest stops whatever _findQuest
    // holds, and that would be this very routine.
    _findQuest = {};
    FindStartQuest();
}

// When every non-null quest is finished and claimed, the last one is reopened with zero progress
// so the chain does not run dry. Marking it as started lets the next search find it in its second
// pass. WaitTimeIsComplited is left alone, so a start delay already served is not repeated.
void QuestController::checkAllComplited() {
    const auto& quests = *_questsDataSave;
    for (const std::shared_ptr<QuestData>& quest : quests) {
        if (quest && (!quest->IsComplited || !quest->isRewardTaked)) {
            engine::Log::info("quests: \"", text(quest->Code), "\" is still open");
            return;
        }
    }
    engine::Log::info("quests: every quest is done, the last one runs again");
    // back() needs a non-empty list, and the last entry itself may be null; in both cases there is
    // nothing to reopen.
    if (quests.empty() || !quests.back()) {
        return;
    }
    QuestData& last = *quests.back();
    last.isRewardTaked = false;
    last.IsComplited = false;
    last.IsStarting = true;
    if (last.ValueResursInner) {
        last.ValueResursInner->Val = 0;
    }
    last.ValueInner = 0;
    Save();
}

// Shows either the reward panel, for a quest finished but not yet claimed, or the quest panel
// after its start delay. The quest is held by value so that it stays alive across the wait.
engine::Routine QuestController::LoadInfoQuest(std::shared_ptr<QuestData> quest) {
    if (quest->IsComplited && !quest->isRewardTaked) {
        if (engine::Text* reward = childComponent<engine::Text>(_rewardObj.get(), "Text").get()) {
            reward->setText("+" + std::to_string(amount(quest->Reward)));
        }
        setActive(_questObj, false);
        setActive(_rewardObj, true);
        if (engine::Animator* animator = _anim.get()) {
            animator->setEnabled(true);
            animator->play("Quest_Revard_In");
        }
        if (engine::Button* button = _rewardBtn.get()) {
            button->setInteractable(true);
        }
        if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
            hud->HideHelperArcade();
        }
        restartFingerWait();
        startRoutine(complitedChecks());
        co_return;
    }
    // Marked as started before the delay, so another search during the wait finds it among the
    // started quests, and CheckDependensOldQuest no longer treats it as the next one to prepare.
    quest->IsStarting = true;
    // The delay is served once per quest; the flag set after it goes into the record with the Save
    // below, so a later load shows the quest at once.
    if (quest->WaitTimeToStart > 0.0f && !quest->WaitTimeIsComplited) {
        co_await engine::Wait{quest->WaitTimeToStart};
        quest->WaitTimeIsComplited = true;
    }
    // Texts, icon and bar are filled in before the panel becomes visible, so it does not appear
    // with the previous quest's values.
    SetInfoQuest();
    setActive(_rewardObj, false);
    setActive(_questObj, true);
    if (engine::Animator* animator = _anim.get()) {
        animator->setEnabled(true);
        animator->play("Quest_Start");
    }
    Save();
    play("sound/Arcade_sounds/Quest_Start", 0.5f);
    startRoutine(complitedChecks());
}

// Covers goals that were met before the quest was shown and so will not be reported again: a
// contract already won or the blacksmith already built. The contract report can be sent whatever
// the quest is, because TrySetValue ignores a kind that is not the current one.
engine::Routine QuestController::complitedChecks() {
    co_await engine::Wait{1.5f};
    ArcadeGameController* controller = _gc.get();
    if (controller == nullptr) {
        co_return;
    }
    if (controller->ContractIsWin()) {
        TrySetValue(Kind::COMPLITING_CONTRACT, "", StaticSetting::MaxLevelInContract, ResursTypeEnum::none);
    }
    if (_currentQuest && text(_currentQuest->TextItemForComplited) == "Build_blcksmth" &&
        controller->BuildIsBuilded("Build_blcksmth", BuildSave::BuildTypeEnum::buildingConstrictor)) {
        // Passing the quest's own kind and text gets past the filters in TrySetValue, and passing
        // the whole target as the increment finishes a build quest in one step, whatever it had
        // counted.
        TrySetValue(_currentQuest->QuestType, "Build_blcksmth", _currentQuest->ValueToComplited, ResursTypeEnum::none);
    }
}

// Redraws the quest panel from _currentQuest. It runs when a quest is shown and again after each
// accepted progress report, so the text and bar follow the record.
void QuestController::SetInfoQuest() {
    const std::shared_ptr<QuestData> quest = _currentQuest;
    if (!quest) {
        return;
    }
    engine::GameObject* target = GetArrow(text(quest->Code));
    if (CameraFollow* camera = _camFolow.get(); camera != nullptr && target != nullptr) {
        // ShowArrow records that the target was already presented. The first time, FolowToArraw is
        // called and _showArrowFirstNeed is cleared, which stops WaitAndShowArrowAgeen from doing
        // it again; later redraws only call ShowArraw. Without a camera or a target both flags
        // stay as they are, so the first presentation is still due.
        if (quest->ShowArrow) {
            camera->ShowArraw(*target);
        } else {
            _showArrowFirstNeed = false;
            quest->ShowArrow = true;
            camera->FolowToArraw(target);
        }
    }
    if (engine::Text* description = _description.get()) {
        description->setText(text(quest->DescriptionText));
    }
    if (engine::Image* icon = _icon.get()) {
        // The sprite name is taken from the scene setting with the same code; a code without a
        // setting leaves the previous icon in place.
        if (const QuestDataSetting* setting = settingFor(text(quest->Code))) {
            icon->setSprite(setting->Icon);
        }
    }
    // Selling and extracting keep progress and target in resource records, the other kinds in
    // plain integers. Progress 3 of 10 gives the text "3/10" and a bar filled to 0.3.
    const bool byResource = quest->QuestType == Kind::SELL_RESURS || quest->QuestType == Kind::EXTRACT_RESURS;
    const int value = byResource ? amount(quest->ValueResursInner) : quest->ValueInner;
    const int target_ = byResource ? amount(quest->NeedToComplited) : quest->ValueToComplited;
    if (engine::Text* progress = _textValue.get()) {
        progress->setText(std::to_string(value) + "/" + std::to_string(target_));
    }
    if (engine::Image* bar = _fillerBar.get()) {
        // A quest with nothing to reach reads as full rather than as a division by zero.
        bar->setFillAmount(target_ > 0 ? static_cast<float>(value) / static_cast<float>(target_) : 1.0f);
    }
}

// Takes a progress report from the game. It counts only if its kind is that of the current quest
// and that quest is unfinished, so work done before a quest becomes current is not credited to it.
void QuestController::TrySetValue(Kind typeQuest, std::string_view nameValue, int val, ResursTypeEnum type) {
    const std::shared_ptr<QuestData> quest = _currentQuest;
    if (!quest || quest->QuestType != typeQuest || quest->IsComplited) {
        return;
    }
    auto reach = [&quest](int progress, int target) {
        if (progress >= target) {
            quest->IsComplited = true;
        }
    };
    switch (typeQuest) {
    case Kind::SELL_RESURS:
    case Kind::EXTRACT_RESURS:
        if (!quest->ValueResursInner) {
            quest->ValueResursInner = std::make_shared<ResursDataSave>();
        }
        // Extracting accepts any resource type, while selling counts only the type named in
        // NeedToComplited and so counts nothing when that is absent.
        if (typeQuest == Kind::EXTRACT_RESURS || (quest->NeedToComplited && quest->NeedToComplited->Type == type)) {
            const int target = amount(quest->NeedToComplited);
            // The sum is made in 64 bits and capped, so 2147483640 plus 20 gives 2147483647
            // instead of overflowing. Progress is then cut to the target: 8 plus 5 with a target
            // of 10 is stored as 10 and finishes the quest.
            quest->ValueResursInner->Val = static_cast<std::int32_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(quest->ValueResursInner->Val) + val, INT32_MAX));
            if (quest->ValueResursInner->Val >= target) {
                quest->ValueResursInner->Val = target;
                quest->IsComplited = true;
            }
        }
        break;
    case Kind::BUILD_BUILDING:
    case Kind::UPGRADE_LEVEL:
        // The name must match the quest's text exactly; a report about another building leaves the
        // count unchanged.
        if (nameValue == text(quest->TextItemForComplited)) {
            quest->ValueInner = static_cast<std::int32_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(quest->ValueInner) + val, INT32_MAX));
            if (typeQuest == Kind::UPGRADE_LEVEL && quest->ValueInner >= quest->ValueToComplited) {
                quest->ValueInner = quest->ValueToComplited;
            }
            reach(quest->ValueInner, quest->ValueToComplited);
        }
        break;
    case Kind::GO_TO_POINT:
        // Arriving is the whole goal, so the increment and the name are ignored and the counter
        // jumps to its target.
        quest->ValueInner = quest->ValueToComplited;
        quest->IsComplited = true;
        break;
    case Kind::COMPLITING_CONTRACT:
    case Kind::BUY_SOMETHING:
        quest->ValueInner = static_cast<std::int32_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(quest->ValueInner) + val, INT32_MAX));
        if (quest->ValueInner >= quest->ValueToComplited) {
            quest->ValueInner = quest->ValueToComplited;
            quest->IsComplited = true;
        }
        break;
    case Kind::NONE:
        // Leaves before the redraw and the save, since a quest of this kind has no progress to
        // record.
        return;
    }
    // The finished state is saved before the reward is shown. If the game closes before the tap,
    // the next start finds the quest finished but unclaimed and offers the reward again.
    SetInfoQuest();
    Save();
    if (quest->IsComplited) {
        completed();
    }
}

// Reports the step and replaces the running display with the reward sequence. It relies on
// _currentQuest being set, which TrySetValue has checked. Without a controller the level is sent
// as 0.
void QuestController::completed() {
    const std::shared_ptr<QuestData> quest = _currentQuest;
    const int level = _gc ? _gc->SaveMainGame().currLevel : 0;
    StaticSetting::SendArcadeStep(stepNumber(*quest), text(quest->DescriptionText), level);
    if (CameraFollow* camera = _camFolow.get()) {
        camera->HideArrow();
    }
    if (_display.valid()) {
        stopRoutine(_display);
    }
    _display = startRoutine(rewardRoutine(quest));
}

// Gives the quest's position in the scene list counted from 1, so the third setting is step 3.
// Both code and description must match; a saved quest whose description differs from the scene's
// yields 0.
int QuestController::stepNumber(const QuestData& quest) const {
    for (std::size_t i = 0; i < _questsDataSettingStart.size(); ++i) {
        const QuestDataSetting& setting = _questsDataSettingStart[i];
        if (setting.DescriptionText == text(quest.DescriptionText) && setting.Code == text(quest.Code)) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

engine::Routine QuestController::rewardRoutine(std::shared_ptr<QuestData> quest) {
    play("sound/Arcade_sounds/Quest_Done");
    // The quest panel stays up for this time, so the player sees the full bar before the reward
    // panel replaces it.
    co_await engine::Wait{_waitTimeAfterComlitedQuestToReward};
    if (engine::Text* reward = childComponent<engine::Text>(_rewardObj.get(), "Text").get()) {
        reward->setText("+" + std::to_string(amount(quest->Reward)));
    }
    setActive(_questObj, false);
    setActive(_rewardObj, true);
    if (engine::Animator* animator = _anim.get()) {
        animator->setEnabled(true);
        animator->play("Quest_finish");
    }
    if (engine::Button* button = _rewardBtn.get()) {
        button->setInteractable(true);
    }
    const QuestDataSetting* setting = settingFor(text(quest->Code));
    // Quests with this flag show the finger 0.7 seconds after the panel; the others get it only
    // from the 3 second timer started below.
    if (setting != nullptr && setting->ShowFingerComplitedQuest) {
        co_await engine::Wait{0.7f};
        setActive(_fingerObj, true);
    }
    restartFingerWait();
}

// Keeps a single finger timer: a pending one is stopped, so the 3 seconds count from the latest
// call.
void QuestController::restartFingerWait() {
    if (_waitFinger.valid()) {
        stopRoutine(_waitFinger);
    }
    _waitFinger = startRoutine(fingerWait(3.0f));
}

engine::Routine QuestController::fingerWait(float seconds) {
    co_await engine::Wait{seconds};
    // Cleared once the wait is over, so hideFinger and restartFingerWait do not try to stop a
    // routine that has finished waiting.
    _waitFinger = {};
    setActive(_fingerObj, true);
}

// Cancels the pending timer as well as hiding the finger; hiding alone would let the timer bring
// it back.
void QuestController::hideFinger() {
    if (_waitFinger.valid()) {
        stopRoutine(_waitFinger);
        _waitFinger = {};
    }
    setActive(_fingerObj, false);
}

// Pays out the current quest's reward and starts the pause before the next quest. The guard lets
// one tap through per finished quest: isRewardTaked and _waitForNextQuest both turn repeated taps
// away.
void QuestController::RewardTaking() {
    const std::shared_ptr<QuestData> quest = _currentQuest;
    if (!quest || !quest->IsComplited || quest->isRewardTaked || _waitForNextQuest) {
        return;
    }
    hideFinger();
    if (engine::Button* button = _rewardBtn.get()) {
        button->setInteractable(false);
    }
    quest->isRewardTaked = true;
    play("sound/Arcade_sounds/Get_coins");
    ArcadeMainUi* hud = ArcadeMainUi::Instanse.get();
    engine::GameObject* rewardPanel = _rewardObj.get();
    engine::Transform* coinsFrom = rewardPanel != nullptr ? rewardPanel->transform().find("Icon") : nullptr;
    // Money flies to its counter in coins, which end on the ledger's count; other kinds show at once.
    const bool coins =
        hud != nullptr && coinsFrom != nullptr && quest->Reward && quest->Reward->Type == ResursTypeEnum::mainMoney;
    if (coins) {
        hud->ShowMoneyEffect(*coinsFrom, 5, quest->Reward->Val);
    }
    if (ArcadeGameController* controller = _gc.get(); controller != nullptr && quest->Reward) {
        controller->SetResurse(quest->Reward->Type, quest->Reward->Val, false);
    }
    if (hud != nullptr) {
        hud->SetResursCountUi(!coins);
    }
    setActive(_rewardObj, false);
    if (engine::Animator* animator = _anim.get()) {
        animator->setEnabled(false);
    }
    // While this flag is set, FindStartQuest returns at once, so no other caller can move the
    // chain on before the unlocks are applied. tapped_ remembers which quest still owes them, for
    // afterReward or OnApplicationQuit.
    _waitForNextQuest = true;
    tapped_ = quest;
    startRoutine(afterReward(quest));
}

engine::Routine QuestController::afterReward(std::shared_ptr<QuestData> quest) {
    co_await engine::Wait{_waitTimeAfterComlitedReward};
    if (!_waitForNextQuest || tapped_ != quest) {
        co_return; // already run (the application quit meanwhile)
    }
    // Unlocks must come before the search: FindStartQuest marks its choice as started, and
    // CheckDependensOldQuest skips started quests. The flag must also be cleared before the
    // search, which otherwise returns without choosing.
    CheckDependensOldQuest(*quest);
    _waitForNextQuest = false;
    tapped_.reset();
    _currentQuest.reset();
    FindStartQuest();
}

// Applies the unlock named by the finished quest, then prepares the world for the next one,
// meaning the first quest neither started nor finished. For that quest it opens the pick or the
// building it asks for. The loop ends at that entry, so later quests stay closed. The list must
// already be bound.
void QuestController::CheckDependensOldQuest(const QuestData& oldQuest) {
    ArcadeGameController* controller = _gc.get();
    const std::string unlock = text(oldQuest.OpenSomethingAfterComplited);
    if (controller != nullptr && unlock == "HideTempSeller") {
        controller->HideTempSeller();
    } else if (controller != nullptr && unlock == "OpenTelejki") {
        controller->ShowTelejki();
    }
    for (const std::shared_ptr<QuestData>& quest : *_questsDataSave) {
        if (!quest || quest->IsStarting || quest->IsComplited) {
            continue;
        }
        if (controller != nullptr && quest->QuestType == Kind::BUY_SOMETHING &&
            text(quest->TextItemForComplited) == "pick") {
            controller->OpenPick();
        } else if (controller != nullptr && quest->QuestType == Kind::BUILD_BUILDING) {
            controller->OpenNextBuild(text(quest->TextItemForComplited));
        }
        if (controller != nullptr) {
            controller->CheckCanOpenNewTemporarySeller();
        }
        Save();
        return;
    }
}

// Makes sure the first target gets presented after loading. The delay is the quest's own plus half
// a second, for example 2 gives 2.5, so SetInfoQuest normally runs first and clears
// _showArrowFirstNeed, and then nothing is left to do here.
engine::Routine QuestController::WaitAndShowArrowAgeen() {
    const float wait = (_currentQuest ? _currentQuest->WaitTimeToStart : 0.0f) + 0.5f;
    co_await engine::Wait{wait};
    if (!_showArrowFirstNeed) {
        co_return;
    }
    if (_currentQuest && !_currentQuest->IsComplited) {
        if (CameraFollow* camera = _camFolow.get()) {
            camera->FolowToArraw(GetArrow(text(_currentQuest->Code)));
        }
        co_return;
    }
    // With no unfinished quest to point at, the sequence starts over from the loot check, which
    // leads to a new search and another run of this routine.
    CheckLootWindowsNeedOpen();
}

// Calls FolowToArraw for the current quest again when its panel is tapped, unless the controller
// is holding back UI clicks.
void QuestController::ClickToQuest() {
    if (const ArcadeGameController* controller = _gc.get(); controller != nullptr && controller->StopAllClickToUi()) {
        return;
    }
    if (CameraFollow* camera = _camFolow.get(); camera != nullptr && _currentQuest) {
        camera->FolowToArraw(GetArrow(text(_currentQuest->Code)));
    }
}

// Returns the first setting with the code, or null. The pointer leads into
// _questsDataSettingStart, so it must not be kept across a change to that vector.
const QuestDataSetting* QuestController::settingFor(std::string_view code) const {
    for (const QuestDataSetting& setting : _questsDataSettingStart) {
        if (setting.Code == code) {
            return &setting;
        }
    }
    return nullptr;
}

engine::GameObject* QuestController::GetArrow(std::string_view code) const {
    const QuestDataSetting* setting = settingFor(code);
    engine::GameObject* arrow = setting != nullptr ? setting->Arrow.get() : nullptr;
    // Covers both an unknown code and a setting whose Arrow is empty; callers get null in either
    // case.
    if (arrow == nullptr) {
        engine::Log::info("GetArrow error code=", code, " e=no target for the code");
    }
    return arrow;
}

// Looks up by quest code and counts a quest only once its reward is taken. The call to init lets
// other components ask before this one's Start has run.
bool QuestController::QuestIsComplited(std::string_view name) {
    init();
    return std::any_of(_questsDataSave->begin(), _questsDataSave->end(), [name](const std::shared_ptr<QuestData>& q) {
        return q && text(q->Code) == name && q->IsComplited && q->isRewardTaked;
    });
}

// Looks up by the unlock a quest grants, not by its code. With needRewardTaked false, a finished
// quest counts even while its reward is still waiting. One match is enough if several quests name
// the same unlock.
bool QuestController::QuestIsComplited(std::string_view something, bool needRewardTaked) {
    init();
    return std::any_of(_questsDataSave->begin(), _questsDataSave->end(), [&](const std::shared_ptr<QuestData>& q) {
        return q && text(q->OpenSomethingAfterComplited) == something && q->IsComplited &&
               (!needRewardTaked || q->isRewardTaked);
    });
}

QuestController::Kind QuestController::GetCurrentTypeQuest() const {
    return _currentQuest ? _currentQuest->QuestType : Kind::NONE;
}

// Stays true from the moment the target is met, through the reward tap, until afterReward drops
// the quest.
bool QuestController::GetCurrentQuestIsComplited() const {
    return _currentQuest && _currentQuest->IsComplited;
}

std::string QuestController::GetCurrentQuestTextItemForComplited() const {
    return _currentQuest ? text(_currentQuest->TextItemForComplited) : std::string();
}

void QuestController::Save() {
    if (ArcadeGameController* controller = _gc.get()) {
        controller->Save();
    }
}

// Adds one unit through the normal path, using the quest's own kind, text and type so the filters
// accept it. A build quest with a target of 10 therefore needs ten calls from zero, while a
// go-to-point quest finishes on the first.
void QuestController::DebugComplitedQuest() {
    if (const std::shared_ptr<QuestData> quest = _currentQuest) {
        TrySetValue(quest->QuestType, text(quest->TextItemForComplited), 1,
                    quest->NeedToComplited ? quest->NeedToComplited->Type : ResursTypeEnum::none);
    }
}

void QuestController::OnApplicationQuit() {
    // The unlocks of a reward just tapped would otherwise be lost with the two seconds they wait.
    if (_waitForNextQuest && tapped_) {
        const std::shared_ptr<QuestData> quest = tapped_;
        CheckDependensOldQuest(*quest);
        // Clearing both marks the unlocks as applied, so afterReward stops if it still resumes and
        // does not apply them twice.
        _waitForNextQuest = false;
        tapped_.reset();
    }
    Save();
}

// The registered names are string literals, so renaming a member in code does not rename its field
// here.
void QuestController::describe(engine::ComponentDescriptor& d) {
    d.field("_questsDataSettingStart", &QuestController::_questsDataSettingStart)
        .field("_waitTimeForFindNewQuest", &QuestController::_waitTimeForFindNewQuest)
        .field("_waitTimeAfterComlitedQuestToReward", &QuestController::_waitTimeAfterComlitedQuestToReward)
        .field("_questUiObject", &QuestController::_questUiObject)
        .field("_waitTimeAfterComlitedReward", &QuestController::_waitTimeAfterComlitedReward)
        .method("ClickToQuest", &QuestController::ClickToQuest)
        .method("RewardTaking", &QuestController::RewardTaking);
}

REGISTER_COMPONENT(QuestController);

} // namespace game

void engine::FieldCodec<game::ResursDataSave>::read(const nlohmann::json& value, game::ResursDataSave& out,
                                                    FieldReadContext& context) {
    game::readRow(value, out, context,
                  game::RowMember<game::ResursDataSave, game::ResursTypeEnum>{"Type", &game::ResursDataSave::Type},
                  game::RowMember<game::ResursDataSave, std::int32_t>{"Val", &game::ResursDataSave::Val});
}

// Each member is read through its own row, so a member added to QuestDataSetting stays at its
// default until a row is added here.
void engine::FieldCodec<game::QuestDataSetting>::read(const nlohmann::json& value, game::QuestDataSetting& out,
                                                      FieldReadContext& context) {
    using S = game::QuestDataSetting;
    game::readRow(
        value, out, context, game::RowMember<S, S::Kind>{"QuestType", &S::QuestType},
        game::RowMember<S, std::string>{"Code", &S::Code}, game::RowMember<S, bool>{"IsStarting", &S::IsStarting},
        game::RowMember<S, game::QuestData::QuestDependencTypeEnum>{"QuestDependencType", &S::QuestDependencType},
        game::RowMember<S, std::string>{"DescriptionText", &S::DescriptionText},
        game::RowMember<S, std::string>{"TextItemForComplited", &S::TextItemForComplited},
        game::RowMember<S, std::string>{"OpenSomethingAfterComplited", &S::OpenSomethingAfterComplited},
        game::RowMember<S, int>{"ValueToComplited", &S::ValueToComplited},
        game::RowMember<S, float>{"WaitTimeToStart", &S::WaitTimeToStart},
        game::RowMember<S, game::ResursDataSave>{"NeedToComplited", &S::NeedToComplited},
        game::RowMember<S, game::ResursDataSave>{"Reward", &S::Reward},
        game::RowMember<S, game::ResursDataSave>{"ValueResursInner", &S::ValueResursInner},
        game::RowMember<S, int>{"ValueInner", &S::ValueInner}, game::RowMember<S, bool>{"IsComplited", &S::IsComplited},
        game::RowMember<S, bool>{"ShowArrow", &S::ShowArrow},
        game::RowMember<S, bool>{"isRewardTaked", &S::isRewardTaked},
        game::RowMember<S, engine::Ref<engine::GameObject>>{"Arrow", &S::Arrow},
        game::RowMember<S, std::string>{"Icon", &S::Icon},
        game::RowMember<S, bool>{"ShowFingerComplitedQuest", &S::ShowFingerComplitedQuest});
}

void engine::FieldCodec<game::QuestDataSetting>::copy(const game::QuestDataSetting& source,
                                                      game::QuestDataSetting& target, const CloneContext& context) {
    target = source;
    // The assignment above has already copied Arrow as the source's own reference; this step
    // redoes it with the clone context. It must come second, or the assignment would overwrite its
    // result.
    FieldCodec<Ref<GameObject>>::copy(source.Arrow, target.Arrow, context);
}
