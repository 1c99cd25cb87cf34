#pragma once

#include "engine/FieldCodec.h"
#include "engine/anim/Ease.h"
#include "game/hero/ShakeType.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace game {

// How one recoil kind kicks the camera, the scope image and the field of view. Times are seconds, angles degrees.
// A new row carries the design's defaults.
struct RecoilTemplate {
    std::string name; // matched against the recoil kind's name, blanks read as underscores
    float tossUpTime = 0.05f;
    glm::vec3 tossUpPower{2.0f, 0.0f, 0.0f}; // x lifts the view, y turns it, z rolls it
    glm::vec3 tossUpPowerRandomAdd{0.0f};    // extra per shot: x in [0, x], y in [-y, y], z in [0, z]
    engine::Ease tossUpEase = engine::Ease::OutQuart;
    float tossReturnTime = 0.3f;
    float returnValue = 1.0f; // 0 stays at the kick, 1 goes back to the aim before the shot
    engine::Ease tossReturnEase = engine::Ease::InQuad;
    bool returnToCenter = true;
    bool bypassToss = false;
    float scopeRecoilTime = 0.05f;
    float scopeScaleMultipl = 1.0f;
    engine::Ease scopeInEase = engine::Ease::OutQuart;
    float scopeReturnTime = 0.3f;
    engine::Ease scopeReturnEase = engine::Ease::InQuad;
    bool bypassScopeScale = false;
    ShakeType shakeType = ShakeType::ScopeUI;
    bool bypassScopeShake = false;
    float fovRecoilTime = 0.05f;
    float fovDelta = 26.0f;
    engine::Ease fovRecoilEase = engine::Ease::OutQuart;
    float fovReturnTime = 0.3f;
    engine::Ease fovReturnEase = engine::Ease::InQuad;
    bool bypassFov = false;
};

} // namespace game

// Authored as an object of the row's fields; eases by name ("OutQuart").
template <> struct engine::FieldCodec<game::RecoilTemplate> : engine::PlainCopy<game::RecoilTemplate> {
    static void read(const nlohmann::json& value, game::RecoilTemplate& out, FieldReadContext& context);
};
