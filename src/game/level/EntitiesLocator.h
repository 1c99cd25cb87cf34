#pragma once

#include "engine/Ref.h"

namespace game {

class CameraControll;
class CameraControllFps;
class EnemyHideManager;
class HeroController;
class MainUI;
class MaxAds;
class OperatorController;

// Where a level scene's main components find each other. Each component enters itself when it is created;
// entries are overwritten by the next scene and never cleared, so an entry whose component the new scene
// lacks reads as empty (the component is gone), never as a dangling pointer. Pick the camera by level type.
// Main thread only.
class EntitiesLocator {
public:
    // Created on first use and never replaced.
    [[nodiscard]] static EntitiesLocator& Instance();

    EntitiesLocator(const EntitiesLocator&) = delete;
    EntitiesLocator& operator=(const EntitiesLocator&) = delete;

    engine::Ref<MaxAds> maxAds;
    engine::Ref<HeroController> heroController;
    engine::Ref<MainUI> mainUI;
    engine::Ref<CameraControll> cameraControll;
    engine::Ref<CameraControllFps> cameraControllFps;
    engine::Ref<OperatorController> operatorController;
    engine::Ref<EnemyHideManager> enemyHideManager; // entered on the corpse cleaner's first frame

private:
    EntitiesLocator() = default;
};

} // namespace game
