/*
 * Plays a bid network whose answers are decided at request time and delivered later through
 * delivery_. A successful initialize opens the way for bids; requestBid then records the request,
 * picks a script and posts the matching callback.
 */
#include "sdk/LocalPreBidNetwork.h"

#include "engine/RecentRecords.h"

#include "sdk/ServiceSettings.h"

#include <stdexcept>
#include <utility>

namespace sdk {

void LocalPreBidNetwork::initialize(const std::string& appId) {
    if (initFailure_) {
        // The exchange clears the failure before the throw, so it strikes one call only.
        const std::string message = *std::exchange(initFailure_, std::nullopt);
        throw std::runtime_error(message);
    }
    if (!ServiceSettings::isGuid(appId)) {
        throw std::invalid_argument("pre-bid network: application id '" + appId + "' is not a GUID");
    }
    appId_ = appId;
    initialized_ = true;
}

std::string LocalPreBidNetwork::bidResultFor(const std::string& slotId, int answer) {
    return "bid:" + slotId + ":" + std::to_string(answer);
}

void LocalPreBidNetwork::requestBid(const std::string& slotId, AdFormat format, BidSuccess onSuccess,
                                    BidFailure onFailure) {
    engine::keepRecent(requests_, Request{slotId, format});
    BidScript script;
    // A request before initialize leaves the queued scripts alone, so they still serve later
    // requests.
    if (!initialized_) {
        script = BidScript{false, 0.0f, "not initialised"};
    } else if (!scripts_.empty()) {
        script = std::move(scripts_.front());
        scripts_.pop_front();
    } else {
        script.success = behaviour_.bidSucceeds(answers_);
    }
    // Failed answers use up a number too: if answer 0 fails, a success for slot abc that follows
    // carries bid:abc:1.
    const int answer = answers_++;
    delivery_.post(script.delaySeconds,
                   [script, slotId, answer, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
                       if (script.success) {
                           if (onSuccess) {
                               onSuccess(bidResultFor(slotId, answer));
                           }
                       } else if (onFailure) {
                           onFailure(script.error);
                       }
                   });
}

} // namespace sdk
