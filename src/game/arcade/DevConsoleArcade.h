#pragma once

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Ref.h"

#include <string_view>

namespace engine {
class ComponentDescriptor;
}

namespace game {

class ArcadeGameController;

// The arcade's developer console: buttons that change the ledger and quest progress, and a hook that writes every
// log line again with its kind and stack. It exists only behind the developer switch: without it the HUD removes
// the console on its first frame, and the hook is never installed.
class DevConsoleArcade final : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    void GetResurse();
    void DropAllResurse();
    void ContractPlus1();
    void ComplitedQuest();
    // Empties the ledger, then leaves a small start: 8 arcade money, 3 coins, 15 money.
    void SetStartResurse();
    void HandleLog(std::string_view message, std::string_view stack, engine::LogLevel level);

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    engine::Ref<ArcadeGameController> _gc;
    int hook_ = 0;
};

} // namespace game
