/*
 * Decides whether a control may react to input, and registers the fields that controls share.
 */
#include "engine/ui/Selectable.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::isInteractable() const noexcept {
    return interactable_ && CanvasGroup::allowsInteraction(gameObject());
}

bool Selectable::acceptsInput() const noexcept {
    return isActiveAndEnabled() && gameObject().activeInHierarchy() && isInteractable();
}

// Meant to be called from a derived class's own describe, as Slider and Toggle do before adding
// their fields.
void Selectable::describeSelectable(ComponentDescriptor& descriptor) {
    descriptor.field("interactable", &Selectable::interactable_).field("targetGraphic", &Selectable::targetGraphic_);
}

} // namespace engine
