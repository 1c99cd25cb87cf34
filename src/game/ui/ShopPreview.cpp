/*
 * Swaps models and textures on the preview hero of the shop tabs. The functions keep no state, and
 * a missing holder, model or renderer makes them do nothing.
 */
#include "game/ui/ShopPreview.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

namespace game::shop_preview {

engine::GameObject* replaceFirstChild(engine::GameObject* holder, const engine::Prefab* model, bool withChildren) {
    if (holder == nullptr || model == nullptr) {
        return nullptr;
    }
    engine::GameObject* old = nullptr;
    // The old child is picked before the copy joins the same holder, or the copy could be taken
    // for it. A destroyed object can still be listed for a while: after A is replaced by B, a
    // second call skips the pending A and removes B.
    for (engine::Transform* child : holder->transform().children()) {
        if (!child->gameObject().isDestroyPending()) {
            old = &child->gameObject();
            break;
        }
    }
    engine::GameObject& made = engine::instantiate(*model, &holder->transform());
    made.setLayer(kLayer);
    if (withChildren) {
        // Direct children only; deeper levels keep their own layer.
        for (engine::Transform* child : made.transform().children()) {
            child->gameObject().setLayer(kLayer);
        }
    }
    if (old != nullptr) {
        engine::destroy(*old);
    }
    return &made;
}

void dressCloth(engine::SkinnedMeshRenderer* cloth, const std::string& texture) {
    if (cloth == nullptr) {
        return;
    }
    const std::vector<std::shared_ptr<engine::Material>>& materials = cloth->materials();
    if (materials.size() > 1 && materials[1]) {
        materials[1]->setTexture("_MainTex", engine::Texture::find(texture));
    }
}

} // namespace game::shop_preview
