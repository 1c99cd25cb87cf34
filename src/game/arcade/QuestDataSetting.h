/*
 * Turns quest entries authored in a scene into the shared records that the running quest chain
 * works on. The codecs at the end let the component system read and clone the authored form, and
 * MakeQuest then copies its record part into a new QuestData. The arrow, icon and finger flag stay
 * behind in the setting, so code that holds only a record needs the matching Code to get back to
 * them.
 */
#pragma once

#include "engine/FieldCodec.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "game/save/QuestData.h"
#include "game/save/ResursDataSave.h"

#include <memory>
#include <string>

namespace game {

// One quest of the chain as the scene authors it: the record's fields, then its world target, HUD icon and whether
// the tutorial finger points at the reward.
struct QuestDataSetting {
    using Kind = QuestData::QuestTypeEnum;

    Kind QuestType = Kind::NONE;
    std::string Code;
    bool IsStarting = false;
    QuestData::QuestDependencTypeEnum QuestDependencType = QuestData::QuestDependencTypeEnum::NONE;
    std::string DescriptionText;
    std::string TextItemForComplited;
    std::string OpenSomethingAfterComplited;
    int ValueToComplited = 0;
    float WaitTimeToStart = 0.0f;
    ResursDataSave NeedToComplited;
    ResursDataSave Reward;
    ResursDataSave ValueResursInner;
    int ValueInner = 0;
    bool IsComplited = false;
    bool ShowArrow = false;
    bool isRewardTaked = false;
    engine::Ref<engine::GameObject> Arrow;
    std::string Icon;
    bool ShowFingerComplitedQuest = false;

    // A fresh record of this quest (its start wait not yet served).
    [[nodiscard]] std::shared_ptr<QuestData> MakeQuest() const {
        auto quest = std::make_shared<QuestData>();
        quest->QuestType = QuestType;
        quest->Code = Code;
        quest->IsStarting = IsStarting;
        quest->QuestDependencType = QuestDependencType;
        quest->DescriptionText = DescriptionText;
        quest->TextItemForComplited = TextItemForComplited;
        quest->OpenSomethingAfterComplited = OpenSomethingAfterComplited;
        quest->ValueToComplited = ValueToComplited;
        quest->WaitTimeToStart = WaitTimeToStart;
        // The three amounts get their own allocation on every call, so changing one record's
        // amounts touches neither this setting nor another record made from it.
        quest->NeedToComplited = std::make_shared<ResursDataSave>(NeedToComplited);
        quest->Reward = std::make_shared<ResursDataSave>(Reward);
        quest->ValueResursInner = std::make_shared<ResursDataSave>(ValueResursInner);
        // Progress is carried over as authored: a setting with ValueInner 3 and ValueToComplited
        // 10 yields a record that already stands at 3.
        quest->ValueInner = ValueInner;
        quest->IsComplited = IsComplited;
        quest->WaitTimeIsComplited = false;
        quest->ShowArrow = ShowArrow;
        quest->isRewardTaked = isRewardTaked;
        return quest;
    }
};

} // namespace game

// An explicit specialisation has to be declared before the first use that would instantiate the
// codec for its type, which is why both sit in this header beside the struct.
template <> struct engine::FieldCodec<game::ResursDataSave> {
    static void read(const nlohmann::json& value, game::ResursDataSave& out, FieldReadContext& context);
    static void copy(const game::ResursDataSave& source, game::ResursDataSave& target, const CloneContext&) {
        target = source;
    }
};
template <> struct engine::FieldCodec<game::QuestDataSetting> {
    static void read(const nlohmann::json& value, game::QuestDataSetting& out, FieldReadContext& context);
    static void copy(const game::QuestDataSetting& source, game::QuestDataSetting& target, const CloneContext& context);
};
