#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/arcade/IBuildEntry.h"
#include "game/arcade/ISaveBuildData.h"
#include "game/arcade/ResursData.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class Animator;
class CanvasGroup;
class ComponentDescriptor;
class GameObject;
class RectTransform;
} // namespace engine

namespace game {

class ArcadeGameController;
class ArcadeSetting;
class HeroControllerArcade;
class ResursPartPools;

// Stairs or a gate under "builds": paid like a construction site, it switches from its unpaid stage "State_1" to its
// built stage "State_2" for good and opens the place of the building it leads to. It restores and saves its own
// entry, found by its object name, when it is created. Paid in full it is built at once when no part of it is in the
// air, so a last step that threw no part cannot leave it standing unbuilt.
class StayersOrGateBuilding final : public engine::Component, public ISaveBuildData, public IBuildEntry {
public:
    enum class TypeEnum { stayer = 0, gate = 1 };

    void Awake() override;

    void Init();
    void SetData(std::vector<ResursData> resursNeedType, bool isBuilded);
    void SaveBuildData() override;
    void WriteBuildEntry(BuildSave& entry) const override;
    void GetResursToBuild(HeroControllerArcade& hero);
    void DropFlyResursToBuild(const glm::vec3& start, const glm::vec3& end, ResursTypeEnum type);
    void CheckComplitedBuild();
    void CreateBuildComplite();
    void StartAnim();
    void StopAnim();

    [[nodiscard]] const std::vector<ResursData>& ResursNeed() const noexcept { return _resursNeed; }
    [[nodiscard]] bool IsComplited() const noexcept { return _isComplited; }

    static void describe(engine::ComponentDescriptor& descriptor);

    TypeEnum Type = TypeEnum::gate;
    std::vector<ResursData> _resursNeed;
    std::string NameForDependens;
    engine::Ref<engine::RectTransform> _backGroundImage;

private:
    engine::Routine WaitAndStopAnim();
    void partLanded(engine::GameObject& part, ResursTypeEnum type);
    void showStage();

    engine::Ref<ResursPartPools> _poolResurse;
    engine::Ref<ArcadeSetting> _setting;
    engine::Ref<ArcadeGameController> _gc;
    engine::Ref<engine::GameObject> _canvas;
    engine::Ref<engine::Animator> _animBuild;
    engine::Ref<engine::Animator> _animCanvas;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::RoutineHandle _waitCor;
    engine::Ref<engine::GameObject> _stage_1;
    engine::Ref<engine::GameObject> _stage_2;
    bool _isComplited = false;
    bool _init = false;
    int partsInFlight_ = 0;
};

} // namespace game
