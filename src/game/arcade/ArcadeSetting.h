#pragma once

#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/Ref.h"
#include "engine/anim/Ease.h"
#include "game/arcade/QuestIcon.h"
#include "game/arcade/ResursData.h"
#include "game/arcade/ResursImage.h"
#include "game/save/HeroUpgradeData.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ComponentDescriptor;
class GameObject;
class Transform;
} // namespace engine

namespace game {

// The arcade scene's tuning: flights of resource parts and the gate that spaces them, the hero upgrade table,
// sale prices, resource icons and quest arrows. Every value is scene data; the defaults are the designer's.
class ArcadeSetting final : public engine::Component {
public:
    // After the arcade controller, before the stations that read it.
    static constexpr int executionOrder = -990;
    static inline engine::Ref<ArcadeSetting> Instanse;

    void Awake() override;
    void Update() override;

    // Sale price of a kind in mainMoney (first entry of the kind); 0 when the scene lists none.
    [[nodiscard]] int GetCostResurs(ResursTypeEnum type) const;
    // The arrow of the quest code, else that of "DEFAULT"; nullptr when neither is listed.
    [[nodiscard]] engine::GameObject* FindArrowQuest(std::string_view code) const;
    // The shared part-spawn gate: true (and closed for TimeBeforeNewPartResurs) when open.
    bool CanRespawnNewPart();
    [[nodiscard]] bool PartGateOpen() const noexcept { return _canRespawnNewPart; }

    // Cost of the upgrade's next step: CostStart + CostInLevel * (level - 1); 0 for an unknown type.
    [[nodiscard]] int GetCostUpgrade(const HeroUpgradeData& data) const;
    // Value at the current level (currLevel 0) or the next (1), as the window shows it; empty for an unknown type.
    [[nodiscard]] std::string GetValueUpgrade(const HeroUpgradeData& data, int currLevel) const;
    // Whole-number value of an upgrade at a level (the hero reads speed through SpeedAtLevel).
    [[nodiscard]] int ToolDamageAtLevel(int level) const noexcept;
    [[nodiscard]] float SpeedAtLevel(int level) const noexcept;
    [[nodiscard]] int BackPackCapacityAtLevel(int level) const noexcept;

    // A jump of the object to a point (height, duration, ease and speed flag from the settings).
    void MyDoJump(engine::GameObject& object, const glm::vec3& end, std::function<void()> onComplete);
    // An arc flight toward a moving target, with acceleration.
    void MyDoJump(engine::GameObject& object, engine::Transform& target, std::function<void()> onComplete);

    static void describe(engine::ComponentDescriptor& descriptor);

    float TimeFlyResursPart = 1.0f;
    float HeightFlyResursPart = 2.0f;
    engine::Ease EaseFlyResursPart = engine::Ease::Linear;
    bool SetBaseSpeedTween = true;
    float DistancToPickResursPart = 1.5f;
    float SpeedToHeroResursPart = 8.0f;
    float TimeToCheckFullBackPack = 1.0f;
    float TimeBeforeNewPartResurs = 0.08f;
    float PartToHeroSpeed = 10.0f;
    float PartToHeroHeight = 1.0f;
    float PartToHeroComplRad = 0.1f;
    float HeroSpeedStart = 0.5f;
    float HeroSpeedInLevel = 0.5f;
    int HeroSpeedCostStart = 50;
    int HeroSpeedCostInLevel = 70;
    int BackPackCapacityStart = 200;
    int BackPackCapacityInLevel = 10;
    int BackPackCapacityCostStart = 50;
    int BackPackCapacityCostInLevel = 70;
    int HeroDamageStart = 10;
    int HeroDamageInlevel = 2;
    int HeroDamageCostStart = 50;
    int HeroDamageCostInLevel = 70;
    int ToolDamageStart = 1;
    int ToolDamageInlevel = 1;
    int ToolDamageCostStart = 50;
    int ToolDamageCostInLevel = 70;
    std::vector<ResursData> SaleResursSetting;
    std::vector<ResursImage> ImageListForResurs;
    std::vector<QuestIcon> IconForQuest;

private:
    bool _canRespawnNewPart = true;
    float gateClosedLeft_ = 0.0f;
};

} // namespace game

template <> struct engine::FieldCodec<game::ResursData> {
    static void read(const nlohmann::json& value, game::ResursData& out, FieldReadContext& context);
    static void copy(const game::ResursData& source, game::ResursData& target, const CloneContext&) { target = source; }
};
template <> struct engine::FieldCodec<game::ResursImage> {
    static void read(const nlohmann::json& value, game::ResursImage& out, FieldReadContext& context);
    static void copy(const game::ResursImage& source, game::ResursImage& target, const CloneContext&) {
        target = source;
    }
};
template <> struct engine::FieldCodec<game::QuestIcon> {
    static void read(const nlohmann::json& value, game::QuestIcon& out, FieldReadContext& context);
    static void copy(const game::QuestIcon& source, game::QuestIcon& target, const CloneContext& context);
};
