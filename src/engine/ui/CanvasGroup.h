#pragma once

#include "engine/Component.h"

namespace engine {

class ComponentDescriptor;
class GameObject;

// Alpha, interactable and raycast blocking for a subtree. Groups combine down the parents (alpha multiplies, the
// flags must all be set) up to a group that ignores its parents. Disabled groups do not count. Alpha does not
// affect hit testing: a transparent element still takes touches unless its group stops blocking raycasts.
class CanvasGroup final : public Component {
public:
    CanvasGroup() = default;

    // 0..1; values outside are clamped.
    [[nodiscard]] float alpha() const noexcept;
    void setAlpha(float alpha) noexcept;
    [[nodiscard]] bool interactable() const noexcept { return interactable_; }
    void setInteractable(bool value) noexcept { interactable_ = value; }
    [[nodiscard]] bool blocksRaycasts() const noexcept { return blocksRaycasts_; }
    void setBlocksRaycasts(bool value) noexcept { blocksRaycasts_ = value; }
    [[nodiscard]] bool ignoreParentGroups() const noexcept { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool value) noexcept { ignoreParentGroups_ = value; }

    // What the groups on the object and above it say.
    [[nodiscard]] static float effectiveAlpha(const GameObject& object) noexcept;
    [[nodiscard]] static bool allowsInteraction(const GameObject& object) noexcept;
    [[nodiscard]] static bool allowsRaycasts(const GameObject& object) noexcept;

    static void describe(ComponentDescriptor& descriptor);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace engine
