#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/save/BlackSmitDataSave.h"
#include "game/save/ResursTypeEnum.h"

#include <vector>

namespace engine {
class Animation;
class CapsuleCollider;
class ComponentDescriptor;
class GameObject;
class MeshFilter;
} // namespace engine

namespace game {

class EffectPools;
class GizmoDropPoint;
class InstancedProgressBar;
class ResursPartPools;

// A tree or rock under "resurses": the hero's swings wear it down unit by unit, each unit that breaks off drops
// items around the drop point, and an emptied node regrows after a timer.
class ResursController final : public engine::Component {
public:
    using ToolsTypeEnum = BlackSmitDataSave::ToolsTypeEnum;

    void Start() override;

    // One hit of the hero's swing.
    void ExtractOne(int dam);

    [[nodiscard]] ResursTypeEnum ResursType() const noexcept { return _resursType; }
    [[nodiscard]] ToolsTypeEnum NeedToolToExtract() const noexcept { return _needToolToExtract; }
    void NeedToolToExtract(ToolsTypeEnum tool) noexcept { _needToolToExtract = tool; }
    [[nodiscard]] float DistToHit() const noexcept { return _distToHit; }
    [[nodiscard]] bool IsEmpty() const noexcept { return _countResursInner <= 0; }
    [[nodiscard]] int UnitsLeft() const noexcept { return _countResursInner; }

    static void describe(engine::ComponentDescriptor& descriptor);

    ResursTypeEnum _resursType = ResursTypeEnum::none;
    ToolsTypeEnum _needToolToExtract = ToolsTypeEnum::NONE;
    int _countPartInOne = 1;
    float _distToHit = 3.0f;
    int _countResurs = 5;
    int _hitToDrop = 3;
    float _timeToRestore = 10.0f;
    bool InCollider = false;
    std::vector<engine::Ref<engine::MeshFilter>> _meshes; // full (0) to empty (5)

private:
    void dropOne();
    void switchMesh();
    engine::Routine restore();

    engine::Ref<engine::GameObject> _progressBar;
    engine::Ref<InstancedProgressBar> _bar; // the mesh bar under "Progress"
    int _countResursInner = 1;
    int _hitToDropInner = 0;
    float _timeToRestoreInner = 0.0f;
    engine::Ref<engine::Animation> _anim;
    engine::RoutineHandle _restoreCor;
    engine::Ref<EffectPools> _effectPool;
    engine::Ref<ResursPartPools> _poolResurs;
    engine::Ref<GizmoDropPoint> _gizmoDrop;
    engine::Ref<engine::MeshFilter> _stepMesh;
    engine::Ref<engine::CapsuleCollider> _colliderMove;
    bool broken_ = false; // refused by its content: never worked
};

} // namespace game
