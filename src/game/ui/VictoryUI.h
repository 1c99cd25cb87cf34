#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>

namespace engine {
class Animator;
class ComponentDescriptor;
class Image;
class SkinnedMeshRenderer;
class Text;
} // namespace engine

namespace game {

class GameController;
class MainUI;
class MaxAds;

// The win window's gift box. The bar fills with every won level by the level table's percentages; a level that
// ends it at 100 % bursts the box and opens a bundle window: the next prize of the queue (a hat-and-outfit skin or
// a rifle) with a reload or aim upgrade, or, with the queue empty, a health or damage upgrade with a reload or aim
// upgrade. The bundle is taken by watching a rewarded ad ("bundle") or declined; the claim buttons of the win
// window wait for that answer.
class VictoryUI final : public engine::Component {
public:
    void Start() override;

    // Animation event of the win window: the fill begins.
    void animEnd();
    // Relayed from the box's animation events (FillBoxUI).
    void FilledAnimEnd();
    void ExplosivAnimEnd();
    // The bundle window's buttons; the level screen decides (MainUI.showFillAds, MainUI.fillCancel).
    void showFillAds();
    void fillCancel();
    // The bundle ad paid: the upgrades and the prize are granted once, the bird flies.
    void birdEnabled();
    // The bundle was declined: the prize goes to the end of the queue.
    void cancelBandle();
    // The lock check starts over 3 s after the take button was pressed.
    void refreshButtonAds();
    // End of the bird: the bundle window fades out.
    void hideFillBox();

    [[nodiscard]] bool BundleOpen() const noexcept { return _bundleOpen; }
    [[nodiscard]] bool BundleAnswered() const noexcept { return _answered; }

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::GameObject> FillWindows;
    engine::Ref<engine::GameObject> FillWindows_notSkin;
    engine::Ref<engine::GameObject> hatConteyner;
    engine::Ref<engine::GameObject> riffleConteyner;
    engine::Ref<engine::SkinnedMeshRenderer> clothMesh;
    // Captions of the scene's language.
    std::string reloadCaption = "RELOAD SPEED";
    std::string aimCaption = "AIM SPEED";
    std::string damageCaption = "DAMAGE";
    std::string healthCaption = "HEALTH";
    std::string newSkinCaption = "NEW OUTFIT";
    std::string newRifleCaption = "NEW RIFLE";

private:
    void takeReferences();
    void showPercent(int value);
    [[nodiscard]] int wonLevel() const;
    [[nodiscard]] engine::GameObject* openWindow() const;
    void fillPrizeWindow(engine::GameObject& window, const std::string& kind, int id);
    void fillPrizelessWindow(engine::GameObject& window);
    void previewSkin(int id);
    void previewRifle(int id);
    void upgradeStep(const std::string& kind);
    void sendBundleEvent(const std::string& kind, const std::string& id, bool reloadOffered, const char* result);
    void startLockCheck();
    engine::Routine fill(int target);
    engine::Routine checkButtonAds();
    engine::Routine lockCheckLater();

    engine::Ref<GameController> _gc;
    engine::Ref<MainUI> _mainUI;
    engine::Ref<MaxAds> _ads;
    engine::Ref<engine::GameObject> _fillBox;
    engine::Ref<engine::Text> _fillBoxText;
    engine::Ref<engine::Image> _fillBar;
    engine::Ref<engine::Animator> _animFill;
    engine::Ref<engine::GameObject> _lockAdsButton;
    engine::RoutineHandle _lockCheck;
    bool _referencesTaken = false;
    bool _isExprosiv = false;
    bool _isSkin = true;
    bool _filling = false;
    bool _bundleOpen = false; // a bundle window is showing and waits for an answer
    bool _answered = false;   // taken or declined: the bundle is settled for this level
};

} // namespace game
