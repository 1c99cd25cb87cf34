/*
 * Answers lookups in the arcade's tuning lists, computes upgrade costs and values, spaces out part
 * spawns and starts part flights. Whole-number upgrade figures go through linear and then
 * saturate, while speed has its own float formula of the same shape. The spawn gate is one flag
 * with a countdown: CanRespawnNewPart closes it and Update opens it again. Awake publishes the
 * component through Instanse, and describe and the codecs at the end connect the fields and list
 * rows to scene data.
 */
#include "game/arcade/ArcadeSetting.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Tween.h"
#include "game/arcade/ResourceParticleMovingBeh.h"
#include "game/hero/RowCodec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace game {
namespace {

// start + step * (level - 1), saturated: levels come from the progress file.
std::int64_t linear(std::int64_t start, std::int64_t step, std::int64_t level) {
    // Level 1 gives the start value itself; start 50, step 70 and level 3 give 50 + 70 * 2 = 190.
    // The product is taken in 64 bits because a large level would overflow int before saturate
    // could clamp it.
    return start + step * (level - 1);
}

// Clamping comes before the cast, so the narrowing never changes the value.
int saturate(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// "0.00", with "." whatever the locale.
std::string twoDecimals(float value) {
    // The longest float in this format needs 43 characters: a sign, 39 digits, the point and two
    // decimals. The buffer therefore holds any finite value.
    std::array<char, 48> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2);
    // to_chars writes no terminating zero, so the string's end is taken from result.ptr; 1.5
    // becomes "1.50".
    return std::string(buffer.data(), result.ptr);
}

} // namespace

void ArcadeSetting::Awake() {
    Instanse = engine::Ref<ArcadeSetting>(this);
}

void ArcadeSetting::Update() {
    if (_canRespawnNewPart) {
        return;
    }
    // Counts in scaled time, so a time scale of zero keeps the gate shut. With 0.08 s to wait and
    // steps of 0.03 s, what is left goes 0.05, 0.02, -0.01, and the gate opens on the third
    // update.
    gateClosedLeft_ -= engine::Time::scaledDelta();
    if (gateClosedLeft_ <= 0.0f) {
        _canRespawnNewPart = true;
    }
}

int ArcadeSetting::GetCostResurs(ResursTypeEnum type) const {
    for (const ResursData& entry : SaleResursSetting) {
        if (entry.ResursType == type) {
            return entry.Count;
        }
    }
    return 0;
}

// Two passes, so an exact code wins even when "DEFAULT" is listed before it. The first match ends
// the search, even if its arrow no longer resolves.
engine::GameObject* ArcadeSetting::FindArrowQuest(std::string_view code) const {
    for (const QuestIcon& entry : IconForQuest) {
        if (entry.Code == code) {
            return entry.ArrowObj.get();
        }
    }
    for (const QuestIcon& entry : IconForQuest) {
        if (entry.Code == "DEFAULT") {
            return entry.ArrowObj.get();
        }
    }
    return nullptr;
}

// Asking and taking are one step: the caller that gets true has used the opening, and later
// callers get false until Update reopens the gate. PartGateOpen looks without taking.
bool ArcadeSetting::CanRespawnNewPart() {
    if (!_canRespawnNewPart) {
        return false;
    }
    _canRespawnNewPart = false;
    gateClosedLeft_ = TimeBeforeNewPartResurs;
    return true;
}

// data.Level is the level already held, so the first step costs the start value. With the default
// tool settings, level 1 costs 50, level 2 costs 120 and level 3 costs 190.
int ArcadeSetting::GetCostUpgrade(const HeroUpgradeData& data) const {
    switch (data.Type) {
    case UpgrateType::Tools:
        return saturate(linear(ToolDamageCostStart, ToolDamageCostInLevel, data.Level));
    case UpgrateType::Speed:
        return saturate(linear(HeroSpeedCostStart, HeroSpeedCostInLevel, data.Level));
    case UpgrateType::Weapon:
        return saturate(linear(HeroDamageCostStart, HeroDamageCostInLevel, data.Level));
    case UpgrateType::BackPack:
        return saturate(linear(BackPackCapacityCostStart, BackPackCapacityCostInLevel, data.Level));
    }
    // Reached only when Type holds a value outside the four cases.
    return 0;
}

// currLevel is an offset added to data.Level, not a level. With the default backpack settings at
// level 3, offset 0 shows 200 + 10 * 2 = 220 and offset 1 shows 230.
std::string ArcadeSetting::GetValueUpgrade(const HeroUpgradeData& data, int currLevel) const {
    const std::int64_t level = static_cast<std::int64_t>(data.Level) + currLevel;
    switch (data.Type) {
    case UpgrateType::Tools:
        return std::to_string(saturate(linear(ToolDamageStart, ToolDamageInlevel, level)));
    case UpgrateType::Speed:
        // Speed moves in fractions and so skips the integer path: the defaults at level 3 give 0.5
        // + 0.5 * 2, shown as "1.50".
        return twoDecimals(HeroSpeedStart + HeroSpeedInLevel * static_cast<float>(level - 1));
    case UpgrateType::Weapon:
        return std::to_string(saturate(linear(HeroDamageStart, HeroDamageInlevel, level)));
    case UpgrateType::BackPack:
        return std::to_string(saturate(linear(BackPackCapacityStart, BackPackCapacityInLevel, level)));
    }
    return {};
}

// Same formula and settings as the Tools case of GetValueUpgrade; change both together or the
// shown figure will differ from this one.
int ArcadeSetting::ToolDamageAtLevel(int level) const noexcept {
    return saturate(linear(ToolDamageStart, ToolDamageInlevel, level));
}

float ArcadeSetting::SpeedAtLevel(int level) const noexcept {
    // The level is widened before 1 is subtracted, so even the smallest int cannot overflow.
    return HeroSpeedStart + HeroSpeedInLevel * static_cast<float>(static_cast<std::int64_t>(level) - 1);
}

int ArcadeSetting::BackPackCapacityAtLevel(int level) const noexcept {
    return saturate(linear(BackPackCapacityStart, BackPackCapacityInLevel, level));
}

void ArcadeSetting::MyDoJump(engine::GameObject& object, const glm::vec3& end, std::function<void()> onComplete) {
    engine::Tweens::jump(object.transform(), end, HeightFlyResursPart, 1, TimeFlyResursPart)
        .setEase(EaseFlyResursPart)
        .setSpeedBased(SetBaseSpeedTween)
        .onComplete(std::move(onComplete));
}

void ArcadeSetting::MyDoJump(engine::GameObject& object, engine::Transform& target, std::function<void()> onComplete) {
    // An object that has flown before keeps its one flight component and is only initialised
    // again, so repeated flights do not pile up components.
    auto* flight = object.getComponent<ResourceParticleMovingBeh>();
    if (flight == nullptr) {
        flight = &object.addComponent<ResourceParticleMovingBeh>();
    }
    flight->Init(object.transform(), target, std::move(onComplete), true);
}

void ArcadeSetting::describe(engine::ComponentDescriptor& d) {
    // The strings are the keys of the scene data, odd spellings included. A member can be renamed
    // freely, but a changed string no longer matches data saved under the old key.
    d.field("TimeFlyResursPart", &ArcadeSetting::TimeFlyResursPart)
        .field("HeightFlyResursPart", &ArcadeSetting::HeightFlyResursPart)
        .field("EaseFlyResursPart", &ArcadeSetting::EaseFlyResursPart)
        .field("SetBaseSpeedTween", &ArcadeSetting::SetBaseSpeedTween)
        .field("DistancToPickResursPart", &ArcadeSetting::DistancToPickResursPart)
        .field("SpeedToHeroResursPart", &ArcadeSetting::SpeedToHeroResursPart)
        .field("TimeToCheckFullBackPack", &ArcadeSetting::TimeToCheckFullBackPack)
        .field("TimeBeforeNewPartResurs", &ArcadeSetting::TimeBeforeNewPartResurs)
        .field("PartToHeroSpeed", &ArcadeSetting::PartToHeroSpeed)
        .field("PartToHeroHeight", &ArcadeSetting::PartToHeroHeight)
        .field("PartToHeroComplRad", &ArcadeSetting::PartToHeroComplRad)
        .field("HeroSpeedStart", &ArcadeSetting::HeroSpeedStart)
        .field("HeroSpeedInLevel", &ArcadeSetting::HeroSpeedInLevel)
        .field("HeroSpeedCostStart", &ArcadeSetting::HeroSpeedCostStart)
        .field("HeroSpeedCostInLevel", &ArcadeSetting::HeroSpeedCostInLevel)
        .field("BackPackCapacityStart", &ArcadeSetting::BackPackCapacityStart)
        .field("BackPackCapacityInLevel", &ArcadeSetting::BackPackCapacityInLevel)
        .field("BackPackCapacityCostStart", &ArcadeSetting::BackPackCapacityCostStart)
        .field("BackPackCapacityCostInLevel", &ArcadeSetting::BackPackCapacityCostInLevel)
        .field("HeroDamageStart", &ArcadeSetting::HeroDamageStart)
        .field("HeroDamageInlevel", &ArcadeSetting::HeroDamageInlevel)
        .field("HeroDamageCostStart", &ArcadeSetting::HeroDamageCostStart)
        .field("HeroDamageCostInLevel", &ArcadeSetting::HeroDamageCostInLevel)
        .field("ToolDamageStart", &ArcadeSetting::ToolDamageStart)
        .field("ToolDamageInlevel", &ArcadeSetting::ToolDamageInlevel)
        .field("ToolDamageCostStart", &ArcadeSetting::ToolDamageCostStart)
        .field("ToolDamageCostInLevel", &ArcadeSetting::ToolDamageCostInLevel)
        .field("SaleResursSetting", &ArcadeSetting::SaleResursSetting)
        .field("ImageListForResurs", &ArcadeSetting::ImageListForResurs)
        .field("IconForQuest", &ArcadeSetting::IconForQuest);
}

REGISTER_COMPONENT(ArcadeSetting);

} // namespace game

// The codec definitions stand outside namespace game because members of an engine template cannot
// be defined inside it.
void engine::FieldCodec<game::ResursData>::read(const nlohmann::json& value, game::ResursData& out,
                                                FieldReadContext& context) {
    game::readRow(value, out, context,
                  game::RowMember<game::ResursData, std::int32_t>{"Count", &game::ResursData::Count},
                  game::RowMember<game::ResursData, game::ResursTypeEnum>{"ResursType", &game::ResursData::ResursType});
}

void engine::FieldCodec<game::ResursImage>::read(const nlohmann::json& value, game::ResursImage& out,
                                                 FieldReadContext& context) {
    game::readRow(
        value, out, context,
        game::RowMember<game::ResursImage, game::ResursTypeEnum>{"ResursType", &game::ResursImage::ResursType},
        game::RowMember<game::ResursImage, std::string>{"image", &game::ResursImage::image},
        game::RowMember<game::ResursImage, engine::Color>{"color", &game::ResursImage::color});
}

void engine::FieldCodec<game::QuestIcon>::read(const nlohmann::json& value, game::QuestIcon& out,
                                               FieldReadContext& context) {
    game::readRow(
        value, out, context, game::RowMember<game::QuestIcon, std::string>{"Icon", &game::QuestIcon::Icon},
        game::RowMember<game::QuestIcon, std::string>{"Code", &game::QuestIcon::Code},
        game::RowMember<game::QuestIcon, engine::Ref<engine::GameObject>>{"ArrowObj", &game::QuestIcon::ArrowObj});
}

// Copied member by member, unlike the other two records, because ArrowObj refers to a scene object
// and its codec needs the clone context. Plain assignment would leave the copy pointing at the
// source's object.
void engine::FieldCodec<game::QuestIcon>::copy(const game::QuestIcon& source, game::QuestIcon& target,
                                               const CloneContext& context) {
    target.Icon = source.Icon;
    target.Code = source.Code;
    FieldCodec<Ref<GameObject>>::copy(source.ArrowObj, target.ArrowObj, context);
}
