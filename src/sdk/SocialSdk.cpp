/*
 * Answers initialisation through a deferred callback, records app events through a bounded-history
 * helper and relays overlay changes to the hide callback kept from init.
 */
#include "sdk/SocialSdk.h"

#include "engine/RecentRecords.h"

namespace sdk {

void SocialSdk::init(InitCallback onInitialized, HideCallback onHideUnity) {
    onHide_ = std::move(onHideUnity);
    // The weak pointer lets a replaced SDK die before its answer, which is then skipped.
    deliverLater(0.0, [self = weak_from_this(), onInitialized = std::move(onInitialized)] {
        const std::shared_ptr<SocialSdk> me = self.lock();
        if (!me) {
            return;
        }
        // Set before the callback, which runs even when initialisation fails.
        me->initialized_ = me->initSucceeds_;
        if (onInitialized) {
            onInitialized();
        }
    });
}

void SocialSdk::logAppEvent(std::string name, std::optional<float> valueToSum,
                            std::vector<std::pair<std::string, std::string>> parameters) {
    engine::keepRecent(events_, AppEvent{std::move(name), valueToSum, std::move(parameters)});
}

void SocialSdk::raiseOverlay(bool covering) {
    if (onHide_) {
        onHide_(!covering);
    }
}

} // namespace sdk
