#pragma once

#include "engine/FieldCodec.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace game {

// One named shake: per axis a starting amplitude (position in local units, rotation in degrees), swings per
// second and a duration in seconds. A new row carries the design's defaults.
struct ShakeTemplates {
    std::string name; // matched against the shake kind's name, blanks read as underscores
    glm::vec3 power{0.0f};
    glm::vec3 speed{0.0f};
    glm::vec3 time{0.0f};
    glm::vec3 powerRot{0.5f, 0.5f, 0.0f};
    glm::vec3 speedRot{20.0f, 20.0f, 0.0f};
    glm::vec3 timeRot{0.5f, 0.5f, 0.0f};
    bool useDistance = false; // fade with the distance to the shake's source
    float maxDistance = 50.0f;
};

} // namespace game

template <> struct engine::FieldCodec<game::ShakeTemplates> : engine::PlainCopy<game::ShakeTemplates> {
    static void read(const nlohmann::json& value, game::ShakeTemplates& out, FieldReadContext& context);
};
