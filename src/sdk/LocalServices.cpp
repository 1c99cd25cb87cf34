/*
 * Creates the local services and registers them in Services together with the settings; uninstall
 * sets the same entries to null. The returned struct points at the very objects that were
 * registered.
 */
#include "sdk/LocalServices.h"

#include "sdk/Services.h"

namespace sdk {

LocalAdServices LocalAdServices::install(ServiceSettings settings, AdBehaviour behaviour) {
    LocalAdServices services{std::make_shared<LocalAdMediation>(behaviour),
                             std::make_shared<LocalPreBidNetwork>(behaviour), std::make_shared<LocalAttribution>(),
                             std::make_shared<LocalSocial>()};
    Services::setSettings(std::make_shared<const ServiceSettings>(std::move(settings)));
    Services::setAdMediation(services.mediation);
    Services::setPreBidNetwork(services.preBid);
    Services::setAttribution(services.attribution);
    Services::setSocial(services.social);
    return services;
}

void LocalAdServices::uninstall() noexcept {
    // Clears only the entries in Services: handles the caller still holds keep their objects
    // alive.
    Services::setAdMediation(nullptr);
    Services::setPreBidNetwork(nullptr);
    Services::setAttribution(nullptr);
    Services::setSocial(nullptr);
    Services::setSettings(nullptr);
}

} // namespace sdk
