#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/anim/AnimationCurve.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class ComponentDescriptor;
class ParticleSystem;
class Transform;
} // namespace engine

namespace game {

// Flies the particles of a burst from a start point into a target (coins into a counter) and reports each one
// that arrives. A small pool of copies of one particle system lets several bursts fly at once.
class CollectResourceFx final : public engine::Component {
public:
    using BlastArrival = std::function<void(int arrived, const std::string& fromName)>;
    using SwapArrival = std::function<void(int arrived)>;

    void SpawnParticlesBlast2(int count, engine::Transform* from, engine::Transform* to, BlastArrival onDestination);
    void SpawnParticlesSwap(int count, engine::Transform* from, engine::Transform* to, SwapArrival onDestination);
    void InvokeAfterTime(std::function<void()> action, float seconds);
    void WaitForCondition(std::function<bool()> condition, std::function<void()> callback);

    [[nodiscard]] int poolSize() const noexcept { return static_cast<int>(systems.size()); }

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::ParticleSystem> originalPs;
    float speedMult = 1.0f;
    float destRadius = 0.1f;
    engine::AnimationCurve speedCurve;

private:
    [[nodiscard]] engine::ParticleSystem* takeSystem();
    engine::Routine blast(engine::Ref<engine::ParticleSystem> system, engine::Ref<engine::Transform> to,
                          std::string fromName, BlastArrival onDestination);
    engine::Routine swap(engine::Ref<engine::ParticleSystem> system, engine::Ref<engine::Transform> to,
                         SwapArrival onDestination);
    static engine::Routine afterTime(std::function<void()> action, float seconds);
    static engine::Routine whenTrue(std::function<bool()> condition, std::function<void()> callback);

    std::vector<engine::Ref<engine::ParticleSystem>> systems;
    bool poolMade_ = false;
};

} // namespace game
