/*
 * Stops eligible figures that touch the area once it is armed, by activation or by the start
 * field. Stay events count as well, so a figure already inside at arming is caught.
 */
#include "game/hazards/SaveArea.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/opponents/Human.h"

namespace game {

void SaveArea::activation() {
    start = true;
}

void SaveArea::OnTriggerEnter(engine::Collider& other) {
    contact(other);
}

void SaveArea::OnTriggerStay(engine::Collider& other) {
    contact(other);
}

void SaveArea::contact(engine::Collider& other) {
    if (!start || other.gameObject().tag() != "human") {
        return;
    }
    Human* figure = other.gameObject().getComponentInParent<Human>();
    // The figure must be alive, have IsAttempt true and not be a civil; others pass through
    // unaffected.
    if (figure == nullptr || figure->IsDead() || !figure->IsAttempt() ||
        figure->humanBanditType == Human::HumanBanditType::civil) {
        return;
    }
    figure->stopAndShot();
}

void SaveArea::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("start", &SaveArea::start).method("activation", &SaveArea::activation);
}

REGISTER_COMPONENT(SaveArea);

} // namespace game
