#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>

namespace engine {
class ComponentDescriptor;
}

namespace game {

// Starts the attribution SDK, but only once the consent step has run (Init) and 2 s after it. The SDK's settings
// are scene data; its own first-frame start does nothing while canInit is off.
class AttributionObjectScriptMy final : public engine::Component {
public:
    static constexpr float InitDelaySeconds = 2.0f;
    static inline engine::Ref<AttributionObjectScriptMy> Instance;

    static void describe(engine::ComponentDescriptor& descriptor);

    void Awake() override;
    void Start() override;
    // Called once by the loader after the consent step.
    void Init();

    std::string devKey;
    std::string appID;
    bool getConversionData = false;
    bool canInit = false;

private:
    // The attribution SDK's own start, as its start-up script does it.
    void startSdk();
    engine::Routine initRoutine();
    bool initRequested_ = false;
};

} // namespace game
