// The arcade controller's side of the stations and sellers: their building entries, the trader's life, the pick
// offer and the arcade interstitial that leaving a station may show.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/BlackSmit.h"
#include "game/arcade/BuildAutoResours.h"
#include "game/arcade/FreeResurs.h"
#include "game/arcade/ProdactionBuild.h"
#include "game/arcade/QuestController.h"
#include "game/arcade/TemporarySellerBuild.h"
#include "game/arcade/TemporarySellerToolsData.h"
#include "game/level/StaticSetting.h"
#include "game/save/TemporarySeller.h"
#include "game/services/MaxAdsArcade.h"
#include "game/services/TimerForAds.h"

namespace game {
namespace {

// Serves both to find the child that carries the offer and as the name put into the saved trader,
// so existing saves may hold this text.
constexpr const char* TraderPlace = "Place_trader_1";
constexpr const char* InterstitialPlace = "arcade_interstitial";

} // namespace

// Returns the shared entry itself, so changes made through it land in _save. The first entry with
// the name wins, and null means no list or no such name.
std::shared_ptr<BuildSave> ArcadeGameController::FindBuildEntry(std::string_view name) const {
    if (!_save.Builds) {
        return nullptr;
    }
    for (const std::shared_ptr<BuildSave>& entry : *_save.Builds) {
        if (entry && entry->Name == name) {
            return entry;
        }
    }
    return nullptr;
}

// --- The temporary trader ------------------------------------------------------------------------------------------

void ArcadeGameController::CheckCanOpenNewTemporarySeller() {
    // Makes the trader's record if it is due and missing, then calls LoadTemporarySeller in every
    // case, so a trader already in the save appears even when the conditions here do not hold.
    QuestController* quests = QuestController::Instance.get();
    // The trader comes to a town with a sheriff, once the chain has sent the player to him.
    if (BuildIsBuilded("Build_seriff", BuildSave::BuildTypeEnum::buildingConstrictor) &&
        !HaveTool(ToolsTypeEnum::AXE) && quests != nullptr && quests->QuestIsComplited("OpenTemplateTraderAxe", true)) {
        const std::shared_ptr<TemporarySeller>& saved = _save.TempSeller;
        // A record whose tool is NONE counts as no trader. Any other record is kept, so repeated
        // calls neither replace it nor save again.
        if (!saved || saved->Tool == ToolsTypeEnum::NONE) {
            const engine::GameObject* place = buildChild(TraderPlace);
            const auto* offer = place != nullptr ? place->getComponent<TemporarySellerToolsData>() : nullptr;
            if (offer == nullptr) {
                engine::Log::error("No trader's offer on builds/", TraderPlace);
            } else {
                auto trader = std::make_shared<TemporarySeller>(TraderPlace, ToolsTypeEnum::AXE);
                // The offer goes in before Save, so the trader is never saved from here without
                // it.
                trader->SetBlackSmitData(offer->Data);
                _save.TempSeller = std::move(trader);
                Save();
            }
        }
    }
    LoadTemporarySeller();
}

void ArcadeGameController::LoadTemporarySeller() {
    const std::shared_ptr<TemporarySeller>& saved = _save.TempSeller;
    // One trader at a time: a second call while one stands would put up a copy that nothing can hide.
    if (!saved || saved->Tool == ToolsTypeEnum::NONE || _lastSeller) {
        return;
    }
    const engine::GameObject* place = buildChild(saved->NameBuildOpen.value_or(std::string()));
    const auto* offer = place != nullptr ? place->getComponent<TemporarySellerToolsData>() : nullptr;
    // Null if the place, its offer or the template is missing, so the single check below covers
    // all three. Past that check, place and offer are known to be set and are used without further
    // tests.
    const engine::Prefab* model =
        offer != nullptr && !offer->_traderTemplate.empty() ? offer->_traderTemplate.get() : nullptr;
    if (model == nullptr) {
        engine::Log::error("No trader's template on builds/", saved->NameBuildOpen.value_or(std::string()));
        return;
    }
    // Data already in the save wins; the scene's offer only fills a gap.
    if (!saved->GetBlackSmitData()) {
        saved->SetBlackSmitData(offer->Data);
    }
    // The trader is placed beside the marker, under the same parent, and not as its child.
    engine::GameObject& trader = engine::instantiate(*model, place->transform().position(),
                                                     place->transform().rotation(), place->transform().parent());
    if (auto* stand = trader.getComponent<TemporarySellerBuild>()) {
        stand->SetData(saved->GetBlackSmitData());
    }
    // From here on the check at the top turns further calls away.
    _lastSeller = engine::Ref<engine::GameObject>(trader);
}

// Switches the trader off after half a second without destroying it; neither _lastSeller nor the
// saved record is changed here.
void ArcadeGameController::HideTempSeller() {
    if (engine::GameObject* trader = _lastSeller.get()) {
        // The seller is passed as a parameter, not captured: parameters are copied into the
        // coroutine's frame, while captures live in the lambda object, a temporary that is gone
        // before the wait ends.
        startRoutine([](engine::Ref<engine::GameObject> seller) -> engine::Routine {
            co_await engine::Wait{0.5f};
            // Resolved again after the wait, as the trader may have been destroyed meanwhile.
            if (engine::GameObject* object = seller.get()) {
                object->setActive(false);
            }
        }(engine::Ref<engine::GameObject>(trader)));
    }
}

// --- The free carts ------------------------------------------------------------------------------------------------

void ArcadeGameController::ShowOrHideTelejki() {
    const engine::GameObject* holder = _buildCont.get();
    QuestController* quests = QuestController::Instance.get();
    if (holder == nullptr) {
        return;
    }
    // With no quest controller the quest counts as not done, so the carts are hidden.
    const bool open = quests != nullptr && quests->QuestIsComplited("OpenTelejki", false);
    // Inactive children are visited on purpose, since a hidden cart has to be found to be shown
    // again. Only direct children of the holder are looked at.
    for (engine::Transform* child : holder->transform().children()) {
        if (child->gameObject().getComponent<FreeResurs>() != nullptr) {
            child->gameObject().setActive(open);
        }
    }
}

void ArcadeGameController::ShowTelejki() {
    // The controller goes in as a Ref parameter for the same reason as in HideTempSeller, and
    // nothing happens if it is gone after the wait.
    startRoutine([](engine::Ref<ArcadeGameController> self) -> engine::Routine {
        co_await engine::Wait{0.5f};
        if (ArcadeGameController* gc = self.get()) {
            gc->ShowOrHideTelejki();
        }
    }(engine::Ref<ArcadeGameController>(this)));
}

void ArcadeGameController::OpenPick() {
    const engine::GameObject* holder = _buildCont.get();
    if (holder == nullptr) {
        return;
    }
    for (engine::Transform* child : holder->transform().children()) {
        // A smith that is switched off, itself or through a parent, is passed over; the first
        // active one gets the offer and ends the search.
        if (!child->gameObject().activeInHierarchy()) {
            continue;
        }
        if (auto* smith = child->gameObject().getComponent<BlackSmit>()) {
            smith->OpenPick();
            return;
        }
    }
}

// --- The arcade interstitial -----------------------------------------------------------------------------------------

void ArcadeGameController::TryShowAdsInterstitial() {
    engine::Log::info("TryShowAdsInterstitial");
    MaxAdsArcade* ads = MaxAdsArcade::Instance.get();
    // The order matters: showInterstitialMy is the call that tries to show the ad, so it runs only
    // when the timer is ready and the service exists. If it returns false, the timer and the
    // connections stay as they were.
    if (!TimerForAds::isReadyToShow() || ads == nullptr || !ads->showInterstitialMy(InterstitialPlace)) {
        return;
    }
    engine::Log::info("TryShowAdsInterstitial show");
    // Drops handlers left from an earlier ad whose ending never arrived; otherwise one ending
    // would be reported twice.
    interstitialConnections_.clear();
    const engine::Ref<ArcadeGameController> self(this);
    // Builds one handler per result. The captured pointer stays valid because each result passed
    // in is a string literal, and the Ref covers a controller destroyed while the ad is up.
    auto ending = [self](const char* result) {
        return [self, result] {
            if (ArcadeGameController* gc = self.get()) {
                gc->endInterstitial(result);
            }
        };
    };
    interstitialConnections_.push_back(ads->onInterstitialHidden.connectScoped(ending("canceled")));
    interstitialConnections_.push_back(ads->onInterstitialLoadFailed.connectScoped(ending("loadFailedEvent")));
    interstitialConnections_.push_back(ads->onInterstitialDisplayFailed.connectScoped(ending("failedToDisplay")));
    // A click is not an ending: it is only reported, and the connections stay in place for the
    // event that ends the ad.
    interstitialConnections_.push_back(ads->onInterstitialClicked.connectScoped([] {
        if (const ArcadeGameController* gc = ArcadeGameController::Instance.get()) {
            StaticSetting::SendAdsEventInter("video_ads_watch", InterstitialPlace, "clicked",
                                             gc->SaveMainGame().currLevel, gc->SaveMainGame().levelCountForAds);
        }
    }));
    StaticSetting::SendEvent("video_ads_started", {{"ad_type", std::string("interstitial")},
                                                   {"placement", std::string(InterstitialPlace)},
                                                   {"result", std::string("start")},
                                                   {"connection", std::string("1")}});
}

void ArcadeGameController::endInterstitial(const char* result) {
    // Disconnecting from inside the raise is safe: the event copies the handler it runs.
    interstitialConnections_.clear();
    // Reached for a failed load or display as well as for a closed ad, so the timer is told in all
    // three cases. With the connections already cleared, a second ending event cannot get here for
    // the same ad.
    TimerForAds::showed();
    StaticSetting::SendAdsEventInter("video_ads_watch", InterstitialPlace, result, _saveMainGame.currLevel,
                                     _saveMainGame.levelCountForAds);
}

} // namespace game
