#pragma once

#include <string>

namespace engine {
class GameObject;
class Prefab;
class SkinnedMeshRenderer;
} // namespace engine

namespace game {

// The dressed-hero preview of the shop tabs, drawn by a camera that sees only its layer.
namespace shop_preview {

constexpr int kLayer = 14;

// Puts a copy of the model under the holder in place of its first child (one already on its way out is skipped);
// with children, their layer changes too. The copy, or nullptr when there is no holder or model.
engine::GameObject* replaceFirstChild(engine::GameObject* holder, const engine::Prefab* model, bool withChildren);
// The outfit texture on the preview body's second material.
void dressCloth(engine::SkinnedMeshRenderer* cloth, const std::string& texture);

} // namespace shop_preview
} // namespace game
