#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/arcade/IFreeResursBtn.h"
#include "game/save/FreeAdsBtnDataSave.h"

#include <memory>

namespace engine {
class Animator;
class ComponentDescriptor;
class GameObject;
} // namespace engine

namespace game {

class MaxAdsArcade;

// A free resource cart: after a watched rewarded ad it turns into a pack that hands its units to the hero; when
// the pack is empty a countdown runs and the cart offers itself again. Nothing of a cart is saved.
class FreeResurs final : public engine::Component, public IFreeResursBtn {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    [[nodiscard]] ResursTypeEnum GetResurs() const override { return _freeAdsData->TypeResurs; }
    [[nodiscard]] int GetCount() const override { return _freeAdsData->Count; }
    void AdsComplited() override;
    [[nodiscard]] bool CanShowAds() const override;
    // The pack's last unit was taken: the countdown starts.
    void IsResursEmpty();
    void SetActive(bool val) noexcept { _isActive = val; }
    // A pack is out or the countdown runs.
    [[nodiscard]] bool IsActive() const noexcept { return _isActive; }

    static void describe(engine::ComponentDescriptor& descriptor);

    std::shared_ptr<FreeAdsBtnDataSave> _freeAdsData = std::make_shared<FreeAdsBtnDataSave>();

private:
    void fadeSign(bool in);
    void adsWatched();
    engine::Routine releaseAdsGuard();
    engine::Routine countdown();

    engine::Ref<engine::GameObject> _canvas;
    engine::Ref<engine::Animator> _anim;
    engine::Ref<engine::GameObject> _packResurse;
    engine::Ref<engine::GameObject> _spawenTimerObj;
    engine::Ref<MaxAdsArcade> _ads;
    float _timeToRespawnInner = 0.0f;
    bool _isActive = false;
    bool _showing = false;
    bool _showRewartStart = false;
};

} // namespace game
