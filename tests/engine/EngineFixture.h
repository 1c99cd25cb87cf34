#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "support/HeadlessEngine.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace sagebrush::test {

// Hooks record "<object>:<Hook>" here, in the order they ran.
std::vector<std::string>& hookLog();

// Records every lifecycle hook but FixedUpdate (which depends on the frame delta) into hookLog().
class Probe : public engine::Component {
public:
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
    void OnApplicationQuit() override { note("OnApplicationQuit"); }

    void note(const std::string& hook) const { hookLog().push_back(name() + ":" + hook); }
};

// Hooks of one frame only, without the per-frame noise of other kinds.
std::vector<std::string> hooksNamed(const std::string& hook);

// An engine over a fresh content folder (build list: Loader 0, Level 1, Other 2) and data folder.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    void writeContent(const std::string& relative, const std::string& text) const;
    // Replaces the engine (after content changes that it reads at start, such as the build list).
    void restart();
    [[nodiscard]] engine::Engine& engine() { return *engine_; }

    TempDir content_;
    TempDir data_;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace sagebrush::test
