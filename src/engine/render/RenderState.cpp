#include "engine/render/RenderState.h"

#include "engine/Engine.h"

namespace engine::detail {

RenderState& RenderState::get() {
    Engine& engine = Engine::current();
    if (RenderState* state = engine.system<RenderState>()) {
        return *state;
    }
    return engine.addSystem(std::make_unique<RenderState>());
}

} // namespace engine::detail
