#include "game/services/MaxAds.h"

#include "engine/ComponentRegistry.h"
#include "game/level/EntitiesLocator.h"

namespace game {

void MaxAds::Awake() { EntitiesLocator::Instance().maxAds = engine::Ref<MaxAds>(this); }

bool MaxAds::showInterstitial(std::string_view placement) {
    interstitialRequests.emplace_back(placement);
    return interstitialLoaded;
}

void MaxAds::describe(engine::ComponentDescriptor&) {}

REGISTER_COMPONENT(MaxAds);

} // namespace game
