#include "sdk/SocialSdk.h"

namespace sdk {

void SocialSdk::init(InitCallback onInitialized, HideCallback onHideUnity) {
    onHide_ = std::move(onHideUnity);
    deliverLater(0.0, [self = weak_from_this(), onInitialized = std::move(onInitialized)] {
        const std::shared_ptr<SocialSdk> me = self.lock();
        if (!me) {
            return;
        }
        me->initialized_ = me->initSucceeds_;
        if (onInitialized) {
            onInitialized();
        }
    });
}

void SocialSdk::logAppEvent(std::string name, std::optional<float> valueToSum,
                            std::vector<std::pair<std::string, std::string>> parameters) {
    events_.push_back({std::move(name), valueToSum, std::move(parameters)});
}

void SocialSdk::raiseOverlay(bool covering) {
    if (onHide_) {
        onHide_(!covering);
    }
}

} // namespace sdk
