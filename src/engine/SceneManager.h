#pragma once

#include "engine/AsyncOperation.h"
#include "engine/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    int handle = 0; // what GameObject::scene() returns for its objects
};

// Scene switching on the current engine. A load requested during a frame is applied at the end of that frame
// (outside a frame, at once): the old scene's objects get OnDisable/OnDestroy, persistent objects stay, the new
// scene is built and awoken, and its Starts run at the beginning of the next frame. A scene that cannot be read
// is reported and the old scene stays.
class SceneManager {
public:
    static void loadScene(int buildIndex);
    static void loadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);

    [[nodiscard]] static const SceneInfo& activeScene();
    [[nodiscard]] static int sceneCountInBuildSettings();
    // Raised after a scene is built and its objects awoken.
    [[nodiscard]] static Event<const SceneInfo&>& sceneLoaded();

    // Handle of the scene that holds persistent objects.
    static constexpr int persistentScene = 1;

private:
    static std::shared_ptr<AsyncOperation> refused();
};

} // namespace engine
