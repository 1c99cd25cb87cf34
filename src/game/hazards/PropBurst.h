#pragma once

namespace engine {
class GameObject;
}

namespace game {

// The burst shared by barrels and bottles: the mesh goes, the effect is left behind in the world and played, the
// prop's body stops moving and its collider stops taking shots, and one of the explosion sounds plays.
class PropBurst {
public:
    PropBurst() = delete;

    static void burst(engine::GameObject& prop);
};

} // namespace game
