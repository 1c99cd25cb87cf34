/*
 * Runs a simple particle emitter: each Update ages and moves the living particles, then emits new
 * ones by rate and by burst. The playing, paused and emitting flags steer it, and a stopped system
 * still lets its remaining particles live out their time. The public controls go through forTree,
 * which applies them to this system alone or to the systems found in its children too. Bursts,
 * rate and manual emission meet in emitSelf, which enforces maxParticles.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::describe(ComponentDescriptor& d) {
    d.field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("burstCount", &ParticleSystem::burstCount);
}

template <class Fn> void ParticleSystem::forTree(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* system : gameObject().getComponentsInChildren<ParticleSystem>(true)) {
        fn(*system);
    }
}

void ParticleSystem::OnEnable() {
    // awakePlayed_ limits the automatic start to the first enable; enabling the component again
    // later does not restart it.
    if (playOnAwake && !awakePlayed_) {
        awakePlayed_ = true;
        playSelf();
    }
}

void ParticleSystem::playSelf() {
    ++playCount_;
    // Resuming from a pause keeps the clock and the carry and fires no burst, though it still
    // counts as a play.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (!playing_) {
        time_ = 0.0f;
        emitCarry_ = 0.0f;
        if (burstCount > 0) {
            emitSelf(burstCount);
        }
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::play(bool withChildren) {
    forTree(withChildren, [](ParticleSystem& system) { system.playSelf(); });
}

void ParticleSystem::stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    forTree(withChildren, [behavior](ParticleSystem& system) {
        system.playing_ = false;
        system.paused_ = false;
        system.emitting_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
            system.particles_.clear();
        }
    });
}

void ParticleSystem::pause(bool withChildren) {
    forTree(withChildren, [](ParticleSystem& system) {
        // A stopped system is not paused, so its leftover particles go on moving.
        if (system.playing_) {
            system.paused_ = true;
        }
    });
}

void ParticleSystem::clear(bool withChildren) {
    forTree(withChildren, [](ParticleSystem& system) { system.particles_.clear(); });
}

void ParticleSystem::emit(int count) {
    if (count > 0) {
        emitSelf(count);
    }
}

void ParticleSystem::emitSelf(int count) {
    // setParticles can leave more particles than maxParticles, hence the floor of 0. With a limit
    // of 10 and 8 alive, a request for 5 makes 2.
    const int room = std::max(maxParticles - static_cast<int>(particles_.size()), 0);
    const int made = std::min(count, room);
    // Records what was really made, so a request to a full system adds a 0.
    emissions_.push_back(made);
    totalEmitted_ += made;
    const glm::vec3 origin = transform().position();
    const glm::vec3 velocity = transform().forward() * startSpeed;
    for (int i = 0; i < made; ++i) {
        particles_.push_back({origin, velocity, startLifetime, startLifetime, startSize, startColor});
    }
}

void ParticleSystem::setParticles(std::vector<Particle> particles) {
    std::erase_if(particles, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
    particles_ = std::move(particles);
}

void ParticleSystem::Update() {
    if (paused_) {
        return;
    }
    const float dt = Time::scaledDelta() * simulationSpeed;
    // Existing particles advance before any are emitted, so new ones first move in the next
    // Update.
    for (Particle& particle : particles_) {
        particle.position += particle.velocity * dt;
        particle.remainingLifetime -= dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
    if (!playing_) {
        return;
    }
    time_ += dt;
    if (emitting_ && (loop || time_ <= duration)) {
        // The fraction is carried over so that low rates still emit: a rate of 10 and a step of
        // 0.25 give 2.5, which emits 2 and keeps 0.5.
        emitCarry_ += rateOverTime * dt;
        const int whole = static_cast<int>(std::floor(emitCarry_));
        if (whole > 0) {
            emitCarry_ -= static_cast<float>(whole);
            emitSelf(whole);
        }
    }
    if (loop && duration > 0.0f && time_ >= duration) {
        // Keeps the overshoot: 5.5 with a duration of 5 restarts at 0.5. A step across several
        // cycles still gives one burst. The check for a positive duration avoids fmod by zero.
        time_ = std::fmod(time_, duration);
        if (burstCount > 0) {
            emitSelf(burstCount);
        }
    } else if (!loop && time_ >= duration) {
        emitting_ = false;
        if (particles_.empty()) {
            playing_ = false; // a one-shot system ends once its last particle has died
        }
    }
}

} // namespace engine
