#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

class ArcadeGameController;

// The arcade's connection watch: every few seconds it shows the no-internet window while the device is offline
// and hides it once the device is back.
class ChechInternet final : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

    // The window's retry button.
    void ChechInternetAgeen();

    static void describe(engine::ComponentDescriptor& descriptor);

    float _timeChech = 3.0f;
    engine::Ref<engine::GameObject> _inetWindows;

private:
    engine::Routine watch();

    engine::Ref<ArcadeGameController> _gc;
};

} // namespace game
