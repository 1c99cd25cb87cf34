#pragma once

namespace engine {

// How a force given to a body is applied.
enum class ForceMode {
    Force = 0,          // newtons over the next physics step (divided by mass)
    Acceleration = 5,   // over the next physics step, mass ignored
    Impulse = 1,        // an instant change of momentum (divided by mass)
    VelocityChange = 2, // an instant change of velocity, mass ignored
};

} // namespace engine
