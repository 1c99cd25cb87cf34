/*
 * Publishes one component's opponent meshes and skin names through the static meshCont reference
 * and binds its lists to scene fields.
 */
#include "game/opponents/MeshConteiner.h"

#include "engine/ComponentRegistry.h"
#include "engine/render/Mesh.h"

namespace game {

void MeshConteiner::Awake() {
    // Each Awake overwrites the reference, so with several instances the last to wake is used.
    meshCont = engine::Ref<MeshConteiner>(this);
}

void MeshConteiner::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("meshBandits", &MeshConteiner::meshBandits)
        .field("meshBanditHeads", &MeshConteiner::meshBanditHeads)
        .field("texureSkins", &MeshConteiner::texureSkins)
        .field("bossSkinn", &MeshConteiner::bossSkinn);
}

REGISTER_COMPONENT(MeshConteiner);

} // namespace game
