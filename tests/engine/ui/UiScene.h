#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/HeadlessEngine.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace sagebrush::test {

// A headless engine (1080 x 1920 screen) with the input and event systems, for building canvases in code.
class UiScene : public ::testing::Test {
protected:
    UiScene() {
        engine::Log::setEcho(false);
        writeContent("build.json", R"({"scenes": [{"index": 0, "name": "Loader", "file": "scenes/Loader.json"}]})");
        writeContent("scenes/Loader.json", R"({"objects": []})");
        engine_ = startHeadlessEngine(content_.path(), data_.path(), true);
    }

    void writeContent(const std::string& relative, const std::string& text) const {
        const std::filesystem::path path = content_.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    [[nodiscard]] engine::Engine& engine() { return *engine_; }
    [[nodiscard]] static engine::InputSystem& input() { return *engine::InputSystem::current(); }

    // A screen-space canvas at one pixel per unit.
    static engine::GameObject& canvas(const std::string& name, int sortingOrder = 0) {
        engine::GameObject& object = engine::GameObject::create(name);
        object.addComponent<engine::Canvas>().setSortingOrder(sortingOrder);
        object.addComponent<engine::RectTransform>();
        return object;
    }

    // An element placed by its centre and size, in pixels from the parent's bottom-left corner (on a canvas
    // at one pixel per unit), with an image that takes touches.
    static engine::GameObject& element(const std::string& name, engine::GameObject& parent, glm::vec2 centre,
                                       glm::vec2 size) {
        engine::GameObject& object = engine::GameObject::create(name, &parent.transform());
        auto& rect = object.addComponent<engine::RectTransform>();
        rect.setAnchorMin({0.0f, 0.0f});
        rect.setAnchorMax({0.0f, 0.0f});
        rect.setSizeDelta(size);
        rect.setAnchoredPosition(centre);
        object.addComponent<engine::Image>();
        return object;
    }

    static engine::Button& button(const std::string& name, engine::GameObject& parent, glm::vec2 centre, glm::vec2 size,
                                  int* clicks) {
        engine::GameObject& object = element(name, parent, centre, size);
        auto& pressed = object.addComponent<engine::Button>();
        pressed.onClick().addListener([clicks] { ++*clicks; });
        return pressed;
    }

    TempDir content_;
    TempDir data_;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace sagebrush::test
