#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class ComponentDescriptor;

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f;
    float size = 1.0f;
    Color color = Color::white();
};

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

// Particles as data: emission is counted and particles move in straight lines and age in game time, so code
// that reads or steers them (collection effects) works; nothing is drawn.
class ParticleSystem final : public Component {
public:
    static void describe(ComponentDescriptor& descriptor);

    // The main settings (authored under these names).
    float duration = 5.0f;
    bool loop = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    int maxParticles = 1000;
    bool playOnAwake = true;
    float simulationSpeed = 1.0f;
    // Particles per second while emitting, and a burst at the start of each cycle.
    float rateOverTime = 10.0f;
    int burstCount = 0;

    void play(bool withChildren = true);
    void stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void pause(bool withChildren = true);
    void clear(bool withChildren = true);
    // Emits now, playing or not (up to maxParticles).
    void emit(int count);

    [[nodiscard]] bool isPlaying() const noexcept { return playing_ && !paused_; }
    [[nodiscard]] bool isEmitting() const noexcept { return playing_ && !paused_ && emitting_; }
    [[nodiscard]] bool isPaused() const noexcept { return paused_; }
    [[nodiscard]] bool isStopped() const noexcept { return !playing_ && !paused_; }
    // Playing, or still showing particles.
    [[nodiscard]] bool isAlive() const noexcept { return playing_ || !particles_.empty(); }
    [[nodiscard]] float time() const noexcept { return time_; }
    [[nodiscard]] int particleCount() const noexcept { return static_cast<int>(particles_.size()); }
    [[nodiscard]] const std::vector<Particle>& particles() const noexcept { return particles_; }
    // Replaces the live particles (those with no lifetime left are dropped).
    void setParticles(std::vector<Particle> particles);

    // What the system did, for tests: play calls and every emission's count in order.
    [[nodiscard]] int playCount() const noexcept { return playCount_; }
    [[nodiscard]] int totalEmitted() const noexcept { return totalEmitted_; }
    [[nodiscard]] const std::vector<int>& emissions() const noexcept { return emissions_; }

    void OnEnable() override;
    void Update() override;

private:
    void playSelf();
    void emitSelf(int count);
    template <class Fn> void forTree(bool withChildren, Fn fn);

    std::vector<Particle> particles_;
    std::vector<int> emissions_;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    int playCount_ = 0;
    int totalEmitted_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    bool awakePlayed_ = false;
};

} // namespace engine
