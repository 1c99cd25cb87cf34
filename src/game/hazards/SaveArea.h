#pragma once

#include "engine/Component.h"

namespace engine {
class Collider;
class ComponentDescriptor;
} // namespace engine

namespace game {

// Once armed, alarmed bandits that reach it stop there and shoot from where they stand.
class SaveArea : public engine::Component {
public:
    void activation();
    [[nodiscard]] bool IsArmed() const noexcept { return start; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    static void describe(engine::ComponentDescriptor& descriptor);

    bool start = false;

private:
    void contact(engine::Collider& other);
};

} // namespace game
