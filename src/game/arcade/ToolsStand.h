#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/arcade/ToolsSettingOpening.h"
#include "game/save/BlackSmitDataSave.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class ComponentDescriptor;
class GameObject;
class Transform;
} // namespace engine

namespace game {

class ArcadeGameController;
class HeroControllerArcade;

// What the two tool stands share (the temporary trader and the blacksmith): the tool on show, its price label,
// one payment step per physics step toward the offer, and the purchase once nothing is left to pay. The offer
// object is shared with the stand's record, so it is cleared in place: the record then reads "nothing on offer"
// with the next write instead of a finished offer that never goes.
class ToolsStand : public engine::Component {
public:
    void Awake() override;

    // One payment step toward the offer; the last one buys the tool, whether or not a part flies for it.
    void CheckAndBuy(HeroControllerArcade& hero);
    // Shows the offered tool and the amount still to pay, or nothing.
    void CheckData();
    [[nodiscard]] const std::shared_ptr<BlackSmitDataSave>& Offer() const noexcept { return _offer; }

    std::vector<ToolsSettingOpening> _toolsOpeningSetting;

protected:
    static void describeStand(engine::ComponentDescriptor& descriptor);
    // The purchase, once the offer's amount is down to 0: owned, flown to the hero, written, cleared.
    void CheckComplitedBuyTools();
    // After the tool was added to the owned ones and before the arcade file is written.
    virtual void onToolBought() {}
    // After the offer was cleared.
    virtual void onOfferCleared() {}
    void setOffer(std::shared_ptr<BlackSmitDataSave> offer);

    engine::Ref<ArcadeGameController> _gc;
    std::shared_ptr<BlackSmitDataSave> _offer = std::make_shared<BlackSmitDataSave>();

private:
    void FlyToolsToHero(BlackSmitDataSave::ToolsTypeEnum tool);
    void findParts();

    engine::Ref<engine::GameObject> _toolsCont;
    engine::Ref<engine::GameObject> _canvasObj;
    engine::Ref<engine::GameObject> _buyObj;
    engine::Ref<engine::Transform> _inPoint;
    engine::Ref<engine::Animator> _animBuild;
    bool _partsFound = false;
};

} // namespace game
