#pragma once

#include "game/save/ResursTypeEnum.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Animator;
class Transform;
} // namespace engine

namespace game {

// Pieces of look and motion that the arcade stations share: labels, resource icons, the label animator and the
// parts that show a unit moving between a station and the hero. Parts are only a picture of the transfer: the
// ledger has changed before any of them flies.
namespace StationLook {

// The first text on or under the child at path (the root itself for an empty path), when there is one.
void SetText(const engine::Transform& root, std::string_view path, std::string text);
// The image at path takes the sprite and tint of the kind's first icon entry of the arcade settings.
void SetIcon(const engine::Transform& root, std::string_view path, ResursTypeEnum type);
// Only when the animator's state differs.
void SetAnimatorEnabled(engine::Animator* animator, bool enabled);
// A part of the kind, placed at from, flies in the arc flight to the hero's resource point; on arrival it goes
// back to its pool with the collect sound and then onLanded runs.
void FlyPartToHero(ResursTypeEnum type, const glm::vec3& from, std::function<void()> onLanded = {});
// A part of the kind leaves the hero's resource point and jumps to the point; then the same as above.
void JumpPartFromHero(ResursTypeEnum type, const glm::vec3& to, std::function<void()> onLanded = {});

} // namespace StationLook

} // namespace game
