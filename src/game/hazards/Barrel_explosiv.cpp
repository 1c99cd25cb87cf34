/*
 * Turns one trigger into a blast that passes over the colliders in a sphere and picks an effect
 * for each by its rigidbody, tag or name. Direct and delayed starts both end in startExolosiv,
 * where _start lets the explosion happen once. Barrels in reach are started through the delayed
 * path, so a chain spreads in steps instead of recursing within one call.
 */
#include "game/hazards/Barrel_explosiv.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Strings.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/hazards/KillBoxCollider.h"
#include "game/hazards/PropBurst.h"
#include "game/hazards/SaveArea.h"
#include "game/hazards/TrapsActivation.h"
#include "game/hero/CamShake.h"
#include "game/level/GameController.h"
#include "game/opponents/CivilBase.h"
#include "game/opponents/Human.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game {

namespace {

bool contains(const std::string& text, std::string_view piece) {
    return text.find(piece) != std::string::npos;
}

// One figure can own several colliders in the sphere. With three, the first call returns true and
// the next two false. The linear search is enough for the few figures in one blast.
template <class T> bool firstTime(std::vector<const T*>& seen, const T* item) {
    if (std::find(seen.begin(), seen.end(), item) != seen.end()) {
        return false;
    }
    seen.push_back(item);
    return true;
}

} // namespace

void Barrel_explosiv::startExolosiv() {
    if (_start) {
        return;
    }
    // Set before the blast, so any call that comes back to this barrel during it returns at once.
    _start = true;
    PropBurst::burst(gameObject());
    blast();
    if (CamShake* shake = CamShake::Instance.get()) {
        shake->Shake(ShakeType::Explosion, true, transform().position());
    }
    // The object stays for 3 seconds after exploding, which is why later starts must be turned
    // away by _start.
    engine::destroy(gameObject(), kRemoveAfter);
}

void Barrel_explosiv::startExolosivTime() {
    // With two exploding neighbours, the first one starts the countdown and the second changes
    // nothing.
    if (_start || _chainPending) {
        return;
    }
    _chainPending = true;
    startRoutine(explodeLater());
}

engine::Routine Barrel_explosiv::explodeLater() {
    co_await engine::Wait{kChainDelay};
    // If a shot set the barrel off during the wait, _start is already true and this call does
    // nothing.
    startExolosiv();
}

void Barrel_explosiv::blast() {
    const glm::vec3 centre = transform().position();
    // Kept to recognise the barrel's own body in the query result, so that it doesn't push itself.
    const engine::Rigidbody* own = getComponent<engine::Rigidbody>();
    std::vector<const Human*> figures;
    std::vector<const CivilBase*> bystanders;
    for (const engine::Ref<engine::Collider>& reached : engine::Physics::overlapSphere(centre, radiusExplosiv)) {
        // A figure killed earlier in this loop may have taken colliders with it.
        engine::Collider* collider = reached.get();
        if (collider == nullptr) {
            continue;
        }
        engine::GameObject& object = collider->gameObject();
        const std::string name = object.name();
        const std::string tag = object.tag();
        engine::Rigidbody* body = object.getComponent<engine::Rigidbody>();
        // Colliders without a body can't be pushed, so they are only checked for things to
        // activate. The barrel's own collider takes this path too.
        if (body == nullptr || body == own) {
            if (tag == "traps") {
                // The trap component is looked for exactly two levels above the tagged collider. A
                // different hierarchy depth leaves the trap untouched.
                engine::Transform* parent = object.transform().parent();
                engine::Transform* root = parent != nullptr ? parent->parent() : nullptr;
                if (TrapsActivation* trap =
                        root != nullptr ? root->gameObject().getComponent<TrapsActivation>() : nullptr) {
                    trap->activateTrap();
                }
            } else if (contains(name, "killBoxExplosiv")) {
                if (KillBoxCollider* box = object.getComponent<KillBoxCollider>()) {
                    box->activation();
                }
            } else if (contains(name, "saveArea")) {
                if (SaveArea* area = object.getComponent<SaveArea>()) {
                    area->activation();
                }
            }
            continue;
        }
        if (tag == "human") {
            Human* figure = object.getComponentInParent<Human>();
            // Damage is dealt once per figure, but the push below is given for each collider with
            // a body: three limbs in reach mean one damage call and three pushes.
            if (figure != nullptr && firstTime(figures, static_cast<const Human*>(figure))) {
                figure->addDamageExplosuv(false);
            } else if (CivilBase* bystander = object.getComponentInParent<CivilBase>();
                       bystander != nullptr && firstTime(bystanders, static_cast<const CivilBase*>(bystander))) {
                bystander->addDamageExplosuv();
            }
        } else if (tag == "explosiv") {
            if (Barrel_explosiv* next = object.getComponentInParent<Barrel_explosiv>();
                next != nullptr && next != this) {
                // The neighbour waits kChainDelay, so a row of three barrels, each reaching only
                // the next, goes off at about 0, 0.5 and 1 second.
                next->startExolosivTime();
            }
        } else if (object.getComponentInParent<TrapsActivation>() == nullptr) {
            // A kinematic body ignores forces, so a loose one is released before the push. Parts
            // under a TrapsActivation keep their state, since the trap decides when they move.
            body->setIsKinematic(false);
        }
        body->addExplosionForce(power, centre, radiusExplosiv, upWards, engine::ForceMode::Impulse);
    }
    // A blast a curved bullet set off may be the winning kill.
    if (GameController* level = GameController::gameController.get();
        level != nullptr && level->gameType == GameController::GameTypes::SlowBullet) {
        level->ChechWinSlowBullet();
    }
}

void Barrel_explosiv::OnDrawGizmos(engine::Gizmos& gizmos) {
    // Uses the same centre and radius as the overlap query, so the sphere shows the real reach.
    gizmos.sphere(transform().position(), radiusExplosiv, engine::Color{1.0f, 1.0f, 1.0f, 0.5f});
}

void Barrel_explosiv::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("radiusExplosiv", &Barrel_explosiv::radiusExplosiv)
        .field("power", &Barrel_explosiv::power)
        .field("upWards", &Barrel_explosiv::upWards)
        .method("startExolosiv", &Barrel_explosiv::startExolosiv)
        .method("startExolosivTime", &Barrel_explosiv::startExolosivTime);
}

REGISTER_COMPONENT(Barrel_explosiv);

} // namespace game
