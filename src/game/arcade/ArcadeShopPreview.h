#pragma once

namespace engine {
class GameObject;
class SkinnedMeshRenderer;
} // namespace engine

namespace game {

class ArcadeGameController;

// The arcade shop tabs' preview: the hero dressed in the worn hat, outfit and rifle of the shared record.
namespace arcade_shop_preview {

// Any holder or mesh missing is skipped, as is a worn id the controller's tables do not know.
void dressHero(const ArcadeGameController& controller, engine::GameObject* hatHolder,
               engine::SkinnedMeshRenderer* cloth, engine::GameObject* rifleHolder);

} // namespace arcade_shop_preview
} // namespace game
