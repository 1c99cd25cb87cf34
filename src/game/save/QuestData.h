/*
 * Holds the saved state of one quest and names its fields once, in a visitor that the binary and
 * JSON codecs share. Writers call members() with a const record and take each value; readers call
 * it with a mutable one and assign to each field. The EnumName specialisations supply the class
 * names under which the two enumerations are stored.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/save/RecordCodec.h"
#include "game/save/ResursDataSave.h"

namespace game {

// One quest of the arcade chain as the file keeps it.
struct QuestData {
    static constexpr std::string_view RecordName = "QuestData";

    // Stored as Int32, so a constant must keep its number once saves hold it; ValueReader and
    // JsonReader cast a number outside this list without refusing it.
    enum class QuestTypeEnum : std::int32_t {
        NONE = 0,
        SELL_RESURS = 1,
        EXTRACT_RESURS = 2,
        BUILD_BUILDING = 3,
        COMPLITING_CONTRACT = 4,
        GO_TO_POINT = 5,
        BUY_SOMETHING = 6,
        UPGRADE_LEVEL = 7,
    };
    // Stored and copied; nothing acts on it.
    enum class QuestDependencTypeEnum : std::int32_t {
        NONE = 0,
        BUILD_BUILDING = 1,
        WAIT_TIME = 2,
    };

    QuestTypeEnum QuestType = QuestTypeEnum::NONE;
    Text Code = std::string();
    bool IsStarting = false;
    QuestDependencTypeEnum QuestDependencType = QuestDependencTypeEnum::NONE;
    Text DescriptionText = std::string();
    Text TextItemForComplited = std::string();
    Text OpenSomethingAfterComplited = std::string();
    std::int32_t ValueToComplited = 0;
    float WaitTimeToStart = 0; // seconds
    // All three may be null, and the graph and JSON codecs keep two that point to one object
    // shared.
    std::shared_ptr<ResursDataSave> NeedToComplited;
    std::shared_ptr<ResursDataSave> Reward;
    std::shared_ptr<ResursDataSave> ValueResursInner;
    std::int32_t ValueInner = 0;
    bool IsComplited = false;
    bool WaitTimeIsComplited = false;
    bool ShowArrow = false;
    bool isRewardTaked = false;

    // The strings are the stored names and the calls set the writing order; a field left out here
    // is neither saved nor loaded.
    template <class Self, class V> static void members(Self& self, V& v) {
        v("QuestType", self.QuestType);
        v("Code", self.Code);
        v("IsStarting", self.IsStarting);
        v("QuestDependencType", self.QuestDependencType);
        v("DescriptionText", self.DescriptionText);
        v("TextItemForComplited", self.TextItemForComplited);
        v("OpenSomethingAfterComplited", self.OpenSomethingAfterComplited);
        v("ValueToComplited", self.ValueToComplited);
        v("WaitTimeToStart", self.WaitTimeToStart);
        v("NeedToComplited", self.NeedToComplited);
        v("Reward", self.Reward);
        v("ValueResursInner", self.ValueResursInner);
        v("ValueInner", self.ValueInner);
        v("IsComplited", self.IsComplited);
        v("WaitTimeIsComplited", self.WaitTimeIsComplited);
        v("ShowArrow", self.ShowArrow);
        v("isRewardTaked", self.isRewardTaked);
    }
};

template <> struct EnumName<QuestData::QuestTypeEnum> {
    static constexpr std::string_view value = "QuestData+QuestTypeEnum";
};
template <> struct EnumName<QuestData::QuestDependencTypeEnum> {
    static constexpr std::string_view value = "QuestData+QuestDependencTypeEnum";
};

} // namespace game
