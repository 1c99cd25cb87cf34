/*
 * Runs bursts of particles that home in on a target, plus two small delay helpers. Each spawn call
 * borrows an idle particle system from the pool, places it, emits, and starts a coroutine that
 * steers that burst at the end of every frame until no particles are left or the target is gone.
 * The coroutines hold references rather than raw pointers and resolve them again after each wait,
 * because objects may vanish in between. A system returns to the pool simply by running out of
 * particles.
 */
#include "game/level/CollectResourceFx.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"

#include <glm/glm.hpp>

#include <utility>

namespace game {

namespace {

// Moves a point toward a target by at most step, never past it.
glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float step) {
    const glm::vec3 gap = to - from;
    const float distance = glm::length(gap);
    // The zero test keeps the division below from dividing by zero even when step is negative.
    // Otherwise a gap of 10 with a step of 3 moves three tenths of the way.
    if (distance <= step || distance == 0.0f) {
        return to;
    }
    return from + gap / distance * step;
}

void endAll(engine::ParticleSystem& system) {
    // Emptying the list also makes the system count as idle for takeSystem.
    system.setParticles({});
}

} // namespace

// Returns the first pooled system without particles, or grows the pool by a copy of the original.
// The result is null only when nothing is idle and the original is gone, so callers must test it.
engine::ParticleSystem* CollectResourceFx::takeSystem() {
    if (!poolMade_) {
        // The original joins the pool on the first request, not at start-up, so poolSize is 0
        // until then.
        poolMade_ = true;
        if (originalPs) {
            systems.push_back(originalPs);
        }
    }
    // Destroyed systems leave the list first, since the loop below dereferences each entry without
    // a test.
    std::erase_if(systems, [](const engine::Ref<engine::ParticleSystem>& system) { return !system; });
    for (const engine::Ref<engine::ParticleSystem>& system : systems) {
        if (system->particleCount() == 0) {
            return system.get();
        }
    }
    const engine::ParticleSystem* original = originalPs.get();
    if (original == nullptr) {
        return nullptr;
    }
    // The copy gets the original's parent. The pool grows only when every system is busy: three
    // overlapping bursts need the original and two copies.
    engine::ParticleSystem& copy = engine::instantiate(*original, original->transform().parent());
    systems.emplace_back(copy);
    return &copy;
}

void CollectResourceFx::SpawnParticlesBlast2(int count, engine::Transform* from, engine::Transform* to,
                                             BlastArrival onDestination) {
    engine::ParticleSystem* system = takeSystem();
    if (system == nullptr || from == nullptr) {
        return;
    }
    // The system is moved before it emits, so that the burst begins at the start object.
    system->transform().setPosition(from->position());
    system->emit(count);
    // The start's name is read now: the start object may be gone before the last particle lands.
    startRoutine(blast(engine::Ref<engine::ParticleSystem>(system), engine::Ref<engine::Transform>(to),
                       from->gameObject().name(), std::move(onDestination)));
}

// The references, the name and the callback are taken by value because the coroutine outlives the
// call that started it.
engine::Routine CollectResourceFx::blast(engine::Ref<engine::ParticleSystem> system, engine::Ref<engine::Transform> to,
                                         std::string fromName, BlastArrival onDestination) {
    float elapsed = 0.0f;
    int arrived = 0;
    while (true) {
        co_await engine::EndOfFrame{};
        engine::ParticleSystem* particles = system.get();
        if (particles == nullptr) {
            co_return;
        }
        const engine::Transform* target = to.get();
        // Without a target the remaining particles are removed unreported, which also frees the
        // system.
        if (target == nullptr) {
            endAll(*particles);
            co_return;
        }
        if (particles->particleCount() == 0) {
            co_return;
        }
        const float dt = engine::Time::scaledDelta();
        elapsed += dt;
        // The curve is read at the age of the burst, not of a single particle, so all particles
        // share one speed in a frame.
        const float speed = speedCurve.evaluate(elapsed);
        const glm::vec3 goal = target->position();
        std::vector<engine::Particle> flying = particles->particles();
        int landed = 0;
        for (engine::Particle& particle : flying) {
            // The particle's own motion fades while the pull takes over: a dt of 0.02 leaves 98
            // percent of the velocity.
            particle.velocity *= 1.0f - dt;
            // A curve value of 10, a speedMult of 2 and a dt of 0.02 give a step of 0.4 units.
            particle.position = moveTowards(particle.position, goal, speed * speedMult * dt);
            if (glm::distance(particle.position, goal) < destRadius) {
                particle.remainingLifetime = 0.0f;
                ++landed;
            }
        }
        // The changed copy is written back before any callback runs, so a callback sees the system
        // already updated.
        particles->setParticles(std::move(flying));
        for (int i = 0; i < landed; ++i) {
            // The count runs on across frames and starts at 1: if two landed earlier and three
            // land now, the callback gets 3, 4 and 5.
            ++arrived;
            if (onDestination) {
                onDestination(arrived, fromName);
            }
        }
    }
}

void CollectResourceFx::SpawnParticlesSwap(int count, engine::Transform* from, engine::Transform* to,
                                           SwapArrival onDestination) {
    engine::ParticleSystem* system = takeSystem();
    if (system == nullptr || from == nullptr) {
        return;
    }
    // Unlike the other burst, this one sets the rotation as well, since a pooled system may still
    // carry the one from its last use.
    system->transform().setRotation(engine::Transform::fromEuler({-90.0f, 0.0f, 0.0f}));
    system->transform().setPosition(from->position());
    system->emit(count);
    startRoutine(swap(engine::Ref<engine::ParticleSystem>(system), engine::Ref<engine::Transform>(to),
                      std::move(onDestination)));
}

engine::Routine CollectResourceFx::swap(engine::Ref<engine::ParticleSystem> system, engine::Ref<engine::Transform> to,
                                        SwapArrival onDestination) {
    // For a third of a second the particles follow their own motion; elapsed starts counting only
    // after that.
    co_await engine::Wait{0.33f};
    float elapsed = 0.0f;
    int arrived = 0;
    while (true) {
        co_await engine::EndOfFrame{};
        engine::ParticleSystem* particles = system.get();
        if (particles == nullptr || particles->particleCount() == 0) {
            co_return;
        }
        // A target removed mid-flight takes the rest of the burst with it.
        const engine::Transform* target = to.get();
        if (target == nullptr) {
            endAll(*particles);
            co_return;
        }
        const float dt = engine::Time::scaledDelta();
        elapsed += dt;
        // The goal lies two units above the target's position.
        const glm::vec3 goal = target->position() + 2.0f * glm::vec3(0.0f, 1.0f, 0.0f);
        std::vector<engine::Particle> flying = particles->particles();
        int landed = 0;
        for (engine::Particle& particle : flying) {
            // The pull starts at 25 units per second and grows with the square of the time: 26
            // after one second, 50 after five.
            particle.position = moveTowards(particle.position, goal, (elapsed * elapsed + 25.0f) * dt);
            if (glm::distance(particle.position, goal) < 0.1f) {
                particle.remainingLifetime = 0.0f;
                ++landed;
            }
        }
        particles->setParticles(std::move(flying));
        for (int i = 0; i < landed; ++i) {
            ++arrived;
            if (onDestination) {
                onDestination(arrived);
            }
        }
    }
}

void CollectResourceFx::InvokeAfterTime(std::function<void()> action, float seconds) {
    startRoutine(afterTime(std::move(action), seconds));
}

void CollectResourceFx::WaitForCondition(std::function<bool()> condition, std::function<void()> callback) {
    startRoutine(whenTrue(std::move(condition), std::move(callback)));
}

engine::Routine CollectResourceFx::afterTime(std::function<void()> action, float seconds) {
    co_await engine::Wait{seconds};
    if (action) {
        action();
    }
}

// The condition is first tested at the end of the frame, never inside the call itself. An empty
// condition counts as met, so the callback then runs after one wait.
engine::Routine CollectResourceFx::whenTrue(std::function<bool()> condition, std::function<void()> callback) {
    while (true) {
        co_await engine::EndOfFrame{};
        if (!condition || condition()) {
            break;
        }
    }
    if (callback) {
        callback();
    }
}

void CollectResourceFx::describe(engine::ComponentDescriptor& d) {
    d.field("originalPs", &CollectResourceFx::originalPs)
        .field("speedMult", &CollectResourceFx::speedMult)
        .field("destRadius", &CollectResourceFx::destRadius)
        .field("speedCurve", &CollectResourceFx::speedCurve);
}

REGISTER_COMPONENT(CollectResourceFx);

} // namespace game
