/*
 * Sells one tool at a time for a price paid in steps. setOffer stores the offer and CheckData
 * shows it. CheckAndBuy spends a step, lowers the count in the offer and passes to
 * CheckComplitedBuyTools, which hands over the tool once nothing is owed, empties the offer and
 * refreshes the stand. Derived stands join in through onToolBought and onOfferCleared. The offer
 * object is shared with whoever supplied it, so changes to its count are seen there too.
 */
#include "game/arcade/ToolsStand.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/arcade/PaymentRule.h"
#include "game/arcade/QuestController.h"
#include "game/arcade/SoundControllerArcade.h"
#include "game/arcade/StationLook.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace game {
namespace {

// The tool's name as the quests count purchases.
std::string_view ToolName(BlackSmitDataSave::ToolsTypeEnum tool) {
    switch (tool) {
    case BlackSmitDataSave::ToolsTypeEnum::AXE:
        return "AXE";
    case BlackSmitDataSave::ToolsTypeEnum::PICK:
        return "PICK";
    default:
        return "NONE";
    }
}

} // namespace

using ToolsTypeEnum = BlackSmitDataSave::ToolsTypeEnum;

void ToolsStand::Awake() {
    _gc = ArcadeGameController::Instance;
    findParts();
}

// The parts are found once, while they are all still shown: hiding the tool hides the models with it.
void ToolsStand::findParts() {
    if (_partsFound) {
        return;
    }
    // Set even if a child turns out to be absent, so the search is not repeated and users of the
    // parts test them for null.
    _partsFound = true;
    if (engine::Transform* tools = transform().find("Tool/Tools_rotat")) {
        _toolsCont = engine::Ref<engine::GameObject>(tools->gameObject());
    }
    if (engine::Transform* canvas = transform().find("Canvas")) {
        _canvasObj = engine::Ref<engine::GameObject>(canvas->gameObject());
        _animBuild = engine::Ref<engine::Animator>(canvas->gameObject().getComponent<engine::Animator>());
    }
    if (engine::Transform* buy = transform().find("Buy")) {
        _buyObj = engine::Ref<engine::GameObject>(buy->gameObject());
    }
    _inPoint = engine::Ref<engine::Transform>(transform().find("Pivot_Res_In"));
}

void ToolsStand::setOffer(std::shared_ptr<BlackSmitDataSave> offer) {
    // A null offer becomes an empty one, because CheckData and the buying steps use _offer without
    // a test.
    _offer = offer ? std::move(offer) : std::make_shared<BlackSmitDataSave>();
    // Looked up here as well, so that an offer set before Awake still finds its parts.
    findParts();
    CheckData();
}

void ToolsStand::CheckData() {
    engine::GameObject* tools = _toolsCont.get();
    if (tools != nullptr) {
        // Every model is hidden first, so the one from an earlier offer does not stay beside the
        // new one.
        for (engine::Transform* child : tools->transform().children()) {
            child->gameObject().setActive(false);
        }
    }
    const ToolsTypeEnum tool = _offer->ToolsType;
    // Any other value, NONE included, hides the tool, the canvas and the buy object.
    const bool onOffer = tool == ToolsTypeEnum::AXE || tool == ToolsTypeEnum::PICK;
    if (tools != nullptr) {
        if (onOffer) {
            if (engine::Transform* model =
                    tools->transform().find(tool == ToolsTypeEnum::AXE ? "Base_Axe" : "Base_PickAxe")) {
                model->gameObject().setActive(true);
            }
        }
        tools->setActive(onOffer);
        if (engine::Transform* parent = tools->transform().parent()) {
            parent->gameObject().setActive(onOffer);
        }
    }
    for (engine::GameObject* part : {_canvasObj.get(), _buyObj.get()}) {
        if (part != nullptr) {
            part->setActive(onOffer);
        }
    }
    if (const engine::GameObject* canvas = _canvasObj.get()) {
        StationLook::SetText(canvas->transform(), "costTools", std::to_string(_offer->Count));
        StationLook::SetIcon(canvas->transform(), "Icon", _offer->CostType);
    }
}

void ToolsStand::CheckAndBuy(HeroControllerArcade& hero) {
    ArcadeGameController* gc = _gc.get();
    if (gc == nullptr || _offer->ToolsType == ToolsTypeEnum::NONE) {
        return;
    }
    // Copied because the purchase below can empty the offer before the part of this kind is
    // thrown.
    const ResursTypeEnum kind = _offer->CostType;
    const int step = PaymentRule::StepAmount(kind, gc->GetResurse(kind), _offer->Count);
    if (step <= 0) {
        // An offer already paid (a file written between the last step and its purchase) is bought now.
        CheckComplitedBuyTools();
        return;
    }
    gc->SpendResurse(kind, step, true, false);
    // Lowered by exactly what was spent: a count of 50 with a step of 5 leaves 45, which the label
    // then shows.
    _offer->Count -= step;
    if (const engine::GameObject* canvas = _canvasObj.get()) {
        StationLook::SetText(canvas->transform(), "costTools", std::to_string(_offer->Count));
    }
    StationLook::SetAnimatorEnabled(_animBuild.get(), true);
    CheckComplitedBuyTools();
    ArcadeSetting* setting = ArcadeSetting::Instanse.get();
    // The payment is complete by now, so skipping the part loses nothing but the picture.
    if (setting == nullptr || !setting->CanRespawnNewPart()) {
        return;
    }
    (void)hero;
    const engine::Transform* in = _inPoint.get();
    // Without the "Pivot_Res_In" child, the part jumps to the stand's own position.
    StationLook::JumpPartFromHero(kind, in != nullptr ? in->position() : transform().position());
}

void ToolsStand::CheckComplitedBuyTools() {
    StationLook::SetAnimatorEnabled(_animBuild.get(), false);
    const ToolsTypeEnum tool = _offer->ToolsType;
    // A count of 1 or more is still owed; 0 or less counts as paid.
    if (tool == ToolsTypeEnum::NONE || _offer->Count >= 1) {
        return;
    }
    if (QuestController* quests = QuestController::Instance.get()) {
        quests->TrySetValue(QuestData::QuestTypeEnum::BUY_SOMETHING, std::string(ToolName(tool)), 1,
                            ResursTypeEnum::none);
    }
    ArcadeGameController* gc = _gc.get();
    // A tool the player already has is not added twice, and neither the flight nor onToolBought
    // runs for it. The quest has still been told, and the offer is still emptied.
    if (gc != nullptr && !gc->HaveTool(tool)) {
        gc->GetOpenTools().push_back(tool);
        // Starts before CheckData hides the container from which the model is launched.
        FlyToolsToHero(tool);
        // Comes before Save, so that what a derived stand changes in the record is part of what is
        // written.
        onToolBought();
        gc->Save();
    }
    *_offer = BlackSmitDataSave();
    // Reads the emptied offer and so hides the stand's parts.
    CheckData();
    onOfferCleared();
}

void ToolsStand::FlyToolsToHero(ToolsTypeEnum tool) {
    const auto setting = std::find_if(_toolsOpeningSetting.begin(), _toolsOpeningSetting.end(),
                                      [tool](const ToolsSettingOpening& entry) { return entry.type == tool; });
    ArcadeSetting* arcade = ArcadeSetting::Instanse.get();
    HeroControllerArcade* hero = HeroControllerArcade::instance.get();
    engine::GameObject* tools = _toolsCont.get();
    // The tool is already in the open list, so a return here or below costs the player just the
    // flight.
    if (setting == _toolsOpeningSetting.end() || arcade == nullptr || hero == nullptr || tools == nullptr) {
        return;
    }
    const engine::Prefab* model = setting->ToolsPrefab.empty() ? nullptr : setting->ToolsPrefab.get();
    if (model == nullptr) {
        return;
    }
    engine::GameObject& flying = engine::instantiate(*model, &tools->transform());
    // Taken out of the tools container, which CheckData hides right after; as its child the model
    // would disappear in mid-flight.
    flying.transform().setParent(hero->transform().parent(), true);
    engine::Transform* target =
        hero->InOutPointResurs ? &hero->InOutPointResurs.get()->transform() : &hero->transform();
    const engine::Ref<engine::GameObject> handle(flying);
    // This model was made for one flight and belongs to no pool, so it is destroyed on landing.
    // The handle covers the case where it is already gone.
    arcade->MyDoJump(flying, *target, [handle] {
        if (SoundControllerArcade* sound = SoundControllerArcade::Sound.get()) {
            sound->playSound("sound/Arcade_sounds/Collect", 1.0f, 0.0f, nullptr);
        }
        if (engine::GameObject* object = handle.get()) {
            engine::destroy(*object);
        }
    });
}

void ToolsStand::describeStand(engine::ComponentDescriptor& d) {
    // Shared by the derived stands, which call it from their own describe.
    d.field("_toolsOpeningSetting", &ToolsStand::_toolsOpeningSetting);
}

} // namespace game
