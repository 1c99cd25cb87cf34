#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class MainUI;

// The shot button: a finger going down on it starts an aim. Until the first press that finds a network, an
// offline press opens the no-internet window instead.
class ButtonToShotUI final : public engine::Component, public engine::IPointerDownHandler {
public:
    void Start() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;

    [[nodiscard]] bool CheckInet() const noexcept { return _checkInet; }

private:
    bool _checkInet = false;
    engine::Ref<MainUI> _mainUI;
};

} // namespace game
