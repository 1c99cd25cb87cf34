#pragma once

#include "engine/Component.h"

#include <functional>
#include <utility>

namespace sagebrush::test {

// Runs the given steps once inside a frame's Update, as game code does.
class DuringAFrame : public engine::Component {
public:
    std::function<void()> steps;
    void Update() override {
        if (steps) {
            auto once = std::move(steps);
            steps = nullptr;
            once();
        }
    }
};

} // namespace sagebrush::test
