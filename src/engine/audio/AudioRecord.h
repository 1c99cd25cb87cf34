#pragma once

#include "engine/Ref.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

class AudioSource;

// One sound started by an audio source.
struct AudioPlay {
    std::string clip;    // resource path
    double time = 0.0;   // game time at which it sounds (after any delay)
    float volume = 1.0f; // the source's volume times the one-shot scale (the listener volume is kept apart)
    float pitch = 1.0f;
    float spatialBlend = 0.0f;
    float listenerVolume = 1.0f;
    glm::vec3 position{0.0f};
    bool oneShot = false;
    bool loop = false;
    bool mute = false;
    float delay = 0.0f;
    Ref<AudioSource> source;
    std::string object; // name of the source's object
};

// What played in the current engine, in call order.
class AudioRecord {
public:
    [[nodiscard]] static const std::vector<AudioPlay>& plays();
    // Plays of one clip path.
    [[nodiscard]] static int count(const std::string& clip);
    static void clear();
};

} // namespace engine
