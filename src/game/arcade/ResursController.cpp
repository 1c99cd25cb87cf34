/*
 * Runs a minable node through its cycle of hits, drops, depletion and regrowth. ExtractOne spends
 * damage against the current unit, and a broken unit throws pooled items around the drop point and
 * updates the mesh. When the last unit goes, the restore routine fills the progress bar over time
 * and then refills the node. The units left, held in _countResursInner, drive the mesh, the
 * collider and whether hits count at all.
 */
#include "game/arcade/ResursController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshFilter.h"
#include "game/arcade/EffectPools.h"
#include "game/arcade/GizmoDropPoint.h"
#include "game/arcade/ResursPart.h"
#include "game/arcade/ResursPartPools.h"
#include "game/level/InstancedProgressBar.h"

#include <string>

namespace game {
namespace {

// Walks from the object up to the root and puts each parent's name in front, so c under b under a
// gives "a/b/c".
std::string pathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::Transform* up = object.transform().parent(); up != nullptr; up = up->parent()) {
        path = up->gameObject().name() + "/" + path;
    }
    return path;
}

} // namespace

void ResursController::Start() {
    _effectPool = EffectPools::instance;
    _poolResurs = ResursPartPools::Instance;
    _anim = engine::Ref<engine::Animation>(getComponent<engine::Animation>());
    if (engine::Transform* progress = transform().find("Progress")) {
        _progressBar = engine::Ref<engine::GameObject>(progress->gameObject());
        if (auto* bar = progress->gameObject().getComponentInChildren<InstancedProgressBar>(true)) {
            _bar = engine::Ref<InstancedProgressBar>(bar);
            bar->SetValue(0.0f);
        }
        // The bar stays hidden while the node has units; ExtractOne shows it on depletion and
        // restore hides it again.
        progress->gameObject().setActive(false);
    }
    if (_countResurs <= 0) {
        // The depletion steps divide by the full count: a node that cannot hold a unit is a scene fault.
        engine::Log::error("content: resource node \"", pathOf(gameObject()), "\" has _countResurs ", _countResurs,
                           "; it must be at least 1, the node gives nothing");
        broken_ = true;
        // The field starts at 1, so it is zeroed here to make IsEmpty report true for a node that
        // gives nothing.
        _countResursInner = 0;
        return;
    }
    _countResursInner = _countResurs;
    _hitToDropInner = _hitToDrop;
    if (engine::Transform* drop = transform().find("dropPoint")) {
        _gizmoDrop = engine::Ref<GizmoDropPoint>(drop->gameObject().getComponent<GizmoDropPoint>());
    }
    if (engine::Transform* step = transform().find("Resourse/s_1")) {
        _stepMesh = engine::Ref<engine::MeshFilter>(step->gameObject().getComponent<engine::MeshFilter>());
    }
    _colliderMove = engine::Ref<engine::CapsuleCollider>(getComponent<engine::CapsuleCollider>());
}

void ResursController::ExtractOne(int dam) {
    // Hits on an emptied node are ignored until restore refills the count, so they neither animate
    // nor delay the regrowth.
    if (broken_ || _countResursInner <= 0) {
        return;
    }
    if (engine::Animation* animation = _anim.get()) {
        animation->play("Mining");
    }
    if (EffectPools* effects = _effectPool.get()) {
        effects->PlayEffectResurs(_resursType, transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
    }
    // Damage adds up over hits: with _hitToDrop 3 and dam 1, the third hit breaks a unit. One call
    // breaks at most one unit and the surplus is lost, so dam 5 against 3 still breaks one and the
    // next unit starts at a full 3.
    _hitToDropInner -= dam;
    if (_hitToDropInner > 0) {
        return;
    }
    --_countResursInner;
    _hitToDropInner = _hitToDrop;
    for (int i = 0; i < _countPartInOne; ++i) {
        dropOne();
    }
    // Has to follow the decrement, because the mesh is chosen from the units that remain.
    switchMesh();
    if (_countResursInner <= 0) {
        if (engine::GameObject* progress = _progressBar.get()) {
            progress->setActive(true);
        }
        _timeToRestoreInner = 0.0f;
        // restore clears this handle when it finishes, so a valid one may mean a regrowth is still
        // under way. Two at once would both advance the same timer.
        if (_restoreCor.valid()) {
            stopRoutine(_restoreCor);
        }
        _restoreCor = startRoutine(restore());
    }
}

void ResursController::dropOne() {
    ResursPartPools* pools = _poolResurs.get();
    // With no pool or no item the drop is skipped, while the unit that ExtractOne already took
    // stays spent.
    engine::GameObject* item = pools != nullptr ? pools->GetPoolPart(_resursType) : nullptr;
    if (item == nullptr) {
        return;
    }
    item->transform().setPosition(transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec2 r = engine::Random::insideUnitCircle();
    const engine::Transform& dropAt = _gizmoDrop ? _gizmoDrop->transform() : transform();
    // Without a drop point the radius is 0, so the item lands at the node's own position.
    const float radius = _gizmoDrop ? _gizmoDrop->RaduisDrop : 0.0f;
    const glm::vec3 center = dropAt.position();
    // The random point in the flat unit circle is spread over x and z, and the height comes from
    // the drop centre.
    const glm::vec3 landing(center.x + r.x * radius, center.y, center.z + r.y * radius);
    // ResursPart destroys itself on pick-up, so a pooled object gets a new one for each drop.
    // SetPos relies on the settings that the part's Awake looks up, so Awake must have run before
    // that call.
    ResursPart& part = item->addComponent<ResursPart>();
    item->setActive(true);
    part.SetPos(landing.x, landing.y, landing.z, _resursType);
}

void ResursController::switchMesh() {
    // Both counts are converted to float first, since integer division would give 0 for a partly
    // used node. The bounds are strict: of 5 units, 4 left is 80 percent and picks index 1, then
    // 3, 2, 1 and 0 left pick 2, 3, 4 and 5.
    const int percent =
        static_cast<int>(static_cast<float>(_countResursInner) / static_cast<float>(_countResurs) * 100.0f);
    int index = 5;
    if (percent > 80) {
        index = 0;
    } else if (percent > 60) {
        index = 1;
    } else if (percent > 40) {
        index = 2;
    } else if (percent > 20) {
        index = 3;
    } else if (percent > 0) {
        index = 4;
    }
    if (engine::MeshFilter* shown = _stepMesh.get()) {
        // A short list or an unset entry leaves the previous mesh on display.
        if (static_cast<std::size_t>(index) < _meshes.size()) {
            if (const engine::MeshFilter* step = _meshes[static_cast<std::size_t>(index)].get()) {
                shown->setSharedMesh(step->sharedMesh());
            }
        }
    }
    if (engine::CapsuleCollider* collider = _colliderMove.get()) {
        // The capsule is off only at the empty stage; the call from restore, at 100 percent, turns
        // it back on.
        collider->setEnabled(index != 5);
    }
}

engine::Routine ResursController::restore() {
    // The timer is advanced before the comparison is made again, so the bar can end slightly above
    // 1. A restore time of 0 still takes a frame, and the bar is then set to 1 rather than
    // dividing by zero.
    while (_timeToRestoreInner <= _timeToRestore) {
        _timeToRestoreInner += engine::Time::scaledDelta();
        if (InstancedProgressBar* bar = _bar.get()) {
            bar->SetValue(_timeToRestore > 0.0f ? _timeToRestoreInner / _timeToRestore : 1.0f);
        }
        co_await engine::NextFrame{};
    }
    if (InstancedProgressBar* bar = _bar.get()) {
        bar->SetValue(0.0f);
    }
    if (engine::GameObject* progress = _progressBar.get()) {
        progress->setActive(false);
    }
    // The refill comes before switchMesh, which would otherwise still see an empty node. The hit
    // counter needs no reset, as ExtractOne did that when the last unit broke.
    _countResursInner = _countResurs;
    if (engine::Animation* animation = _anim.get()) {
        animation->play("Grow");
    }
    switchMesh();
    _restoreCor = {};
}

void ResursController::describe(engine::ComponentDescriptor& d) {
    // Only authored values are bound here; Start derives the running counters from them.
    d.field("_resursType", &ResursController::_resursType)
        .field("_needToolToExtract", &ResursController::_needToolToExtract)
        .field("_countPartInOne", &ResursController::_countPartInOne)
        .field("_distToHit", &ResursController::_distToHit)
        .field("_countResurs", &ResursController::_countResurs)
        .field("_hitToDrop", &ResursController::_hitToDrop)
        .field("_timeToRestore", &ResursController::_timeToRestore)
        .field("_meshes", &ResursController::_meshes);
}

REGISTER_COMPONENT(ResursController);

} // namespace game
