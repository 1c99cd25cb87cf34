#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/PrefabRef.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <glm/glm.hpp>

namespace engine {
class Animation;
class CanvasGroup;
class ComponentDescriptor;
class RectTransform;
class ScrollRect;
} // namespace engine

namespace game {

class ArcadeGameController;

// The wagon's sell window: a row for every kind the player carries that can be sold, padded with empty rows, a
// sell-all behind a confirmation, and an interstitial attempt when it closes. The rows are built anew from the
// ledger at every opening and destroyed at every close.
class SellResursWindowsUi final : public engine::Component {
public:
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kCloseSeconds = 0.2f;
    // Where the list starts its slide, per row above its resting place.
    static constexpr float kSlideRowOffset = 162.0f;

    void Open();
    // The close button: rows go, then the window, then the interstitial attempt.
    void HideWindows();
    void OpenSellAllConfirm();
    void HideSellAllConfirm();
    // The confirmation's accept button: every row sells all it holds.
    void SellAll();
    // From the opening until the close has finished.
    [[nodiscard]] bool IsOpen() const;

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::PrefabRef _slotObject;
    engine::PrefabRef _slotEmpty;
    engine::Ref<engine::GameObject> _slotsParent;
    engine::Ref<engine::GameObject> _sellAllConfirmObj;
    engine::Ref<engine::ScrollRect> _scrolRect;
    int _startEmptySlot = 8;

private:
    void init();
    void clearRows();
    engine::Routine slideIn(float height);
    engine::Routine close();
    engine::Routine hideConfirm();

    engine::Ref<ArcadeGameController> _gc;
    engine::Ref<engine::Animation> _anim;
    engine::Ref<engine::Animation> _animConfirm;
    engine::Ref<engine::RectTransform> _slotData;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    float _distanceBetweenChildren = 0.0f;
    engine::RoutineHandle _slide;
    bool _closing = false;
    bool _init = false;
};

} // namespace game
