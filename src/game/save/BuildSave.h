/*
 * Holds the saved state of a single building as plain data, with a visitor that names each field
 * in a fixed order so that generic record code can walk it. The blacksmith and ad-bonus parts are
 * held by shared pointer, so a change made by another holder of the same object shows up here
 * without being copied back.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/save/BlackSmitDataSave.h"
#include "game/save/FreeAdsBtnDataSave.h"
#include "game/save/RecordCodec.h"
#include "game/save/ResursDataSave.h"

namespace game {

// One saved building, found by the name of its object under "builds".
struct BuildSave {
    static constexpr std::string_view RecordName = "BuildSave";

    // The values are written out, so a new kind can be added without shifting the numbers of the
    // others.
    enum class BuildTypeEnum : std::int32_t {
        none = 0,
        place = 1,
        buildingConstrictor = 2,
        autoResurs = 3,
        prodaction = 4,
        blackSmit = 5,
        stayerOrGate = 6,
    };

    using ResursList = std::optional<std::vector<std::shared_ptr<ResursDataSave>>>;

    Text Name = std::string();
    bool CanBuild = false;
    bool IsBuilded = false;
    Text NameStroika = std::string();
    Text NameBuild = std::string();
    // An absent list and an empty one are different states: the optional can hold a vector with no
    // entries.
    ResursList ResursNeed; // still to pay; null for kinds that pay nothing
    BuildTypeEnum BuildType = BuildTypeEnum::none;
    Text Rotation = std::string(); // written, never read
    Text Position = std::string(); // written, never read
    std::int32_t InResurs = 0;
    std::int32_t OutResurs = 0;
    std::int32_t level = 0;
    std::shared_ptr<BlackSmitDataSave> BlackSmitData;   // shared with the blacksmith
    std::shared_ptr<FreeAdsBtnDataSave> FreeAdsBtnData; // shared with the station

    BuildSave() = default;
    // Sets only the leading fields; the resource amounts and level stay 0 and both shared pointers
    // stay null until assigned.
    BuildSave(std::string name, bool canBuild, bool isBuilded, std::string nameStroika, std::string nameBuild,
              ResursList resursNeed, BuildTypeEnum buildType)
        : Name(std::move(name)), CanBuild(canBuild), IsBuilded(isBuilded), NameStroika(std::move(nameStroika)),
          NameBuild(std::move(nameBuild)), ResursNeed(std::move(resursNeed)), BuildType(buildType) {}

    // Self is deduced, so this one list serves both a const record and a mutable one. A field left
    // out here is never shown to the visitor.
    template <class Self, class V> static void members(Self& self, V& v) {
        v("Name", self.Name);
        v("CanBuild", self.CanBuild);
        v("IsBuilded", self.IsBuilded);
        v("NameStroika", self.NameStroika);
        v("NameBuild", self.NameBuild);
        v("ResursNeed", self.ResursNeed);
        v("BuildType", self.BuildType);
        v("Rotation", self.Rotation);
        v("Position", self.Position);
        v("InResurs", self.InResurs);
        v("OutResurs", self.OutResurs);
        v("level", self.level);
        v("BlackSmitData", self.BlackSmitData);
        v("FreeAdsBtnData", self.FreeAdsBtnData);
    }
};

template <> struct EnumName<BuildSave::BuildTypeEnum> {
    static constexpr std::string_view value = "BuildSave+BuildTypeEnum";
};

} // namespace game
