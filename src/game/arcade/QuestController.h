#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/arcade/QuestDataSetting.h"
#include "game/save/QuestData.h"
#include "game/save/ResursTypeEnum.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class Button;
class ComponentDescriptor;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class ArcadeGameController;
class ArcadeSetting;
class CameraFollow;

// The arcade's quest chain, on the HUD: exactly one current quest with its panel and world arrow. Gameplay anywhere
// reports progress by kind; a completed quest opens the reward panel, the tap pays the reward and, two seconds
// later, runs that quest's unlocks and selects the next one. Nothing is selected during those two seconds. The live
// chain is the arcade record's quest list; when every quest is done the last one repeats.
class QuestController final : public engine::Component {
public:
    using Kind = QuestData::QuestTypeEnum;

    static inline engine::Ref<QuestController> Instance;

    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

    void TrySetValue(Kind typeQuest, std::string_view nameValue, int val, ResursTypeEnum type);
    // A quest with the code is completed and rewarded.
    bool QuestIsComplited(std::string_view name);
    // A quest whose unlock key is the given one is completed (and rewarded, when asked).
    bool QuestIsComplited(std::string_view something, bool needRewardTaked);
    [[nodiscard]] Kind GetCurrentTypeQuest() const;
    [[nodiscard]] bool GetCurrentQuestIsComplited() const;
    [[nodiscard]] std::string GetCurrentQuestTextItemForComplited() const;
    void RewardLevlWinWindowsClose();
    void Save();
    void DebugComplitedQuest();
    void ClickToQuest();
    void RewardTaking();

    static void describe(engine::ComponentDescriptor& descriptor);

    std::vector<QuestDataSetting> _questsDataSettingStart;
    float _waitTimeForFindNewQuest = 1.0f;
    float _waitTimeAfterComlitedQuestToReward = 1.0f;
    engine::Ref<engine::GameObject> _questUiObject;
    float _waitTimeAfterComlitedReward = 2.0f;

private:
    void init();
    void loadQuests();
    void CheckLootWindowsNeedOpen();
    void FindStartQuest();
    void checkAllComplited();
    void SetInfoQuest();
    void CheckDependensOldQuest(const QuestData& oldQuest);
    void completed();
    [[nodiscard]] const QuestDataSetting* settingFor(std::string_view code) const;
    [[nodiscard]] engine::GameObject* GetArrow(std::string_view code) const;
    [[nodiscard]] int stepNumber(const QuestData& quest) const;
    void restartFingerWait();
    void hideFinger();
    engine::Routine LoadInfoQuest(std::shared_ptr<QuestData> quest);
    engine::Routine complitedChecks();
    engine::Routine rewardRoutine(std::shared_ptr<QuestData> quest);
    engine::Routine fingerWait(float seconds);
    engine::Routine retryFind();
    engine::Routine afterReward(std::shared_ptr<QuestData> quest);
    engine::Routine WaitAndShowArrowAgeen();
    engine::Routine playStartSound();

    std::vector<std::shared_ptr<QuestData>>* _questsDataSave = nullptr; // the record's list
    std::shared_ptr<QuestData> _currentQuest;
    engine::Ref<ArcadeGameController> _gc;
    engine::Ref<ArcadeSetting> _setting;
    engine::Ref<CameraFollow> _camFolow;
    engine::RoutineHandle _findQuest;
    engine::RoutineHandle _waitFinger;
    engine::RoutineHandle _display;
    engine::Ref<engine::Text> _description;
    engine::Ref<engine::Text> _textValue;
    engine::Ref<engine::Image> _fillerBar;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::GameObject> _questObj;
    engine::Ref<engine::GameObject> _rewardObj;
    engine::Ref<engine::GameObject> _fingerObj;
    engine::Ref<engine::Button> _questBtn;
    engine::Ref<engine::Button> _rewardBtn;
    engine::Ref<engine::Animator> _anim;
    bool _init = false;
    bool _showArrowFirstNeed = true;
    bool _waitForNextQuest = false;
    std::shared_ptr<QuestData> tapped_; // the quest whose unlocks are pending after the reward tap
};

} // namespace game
