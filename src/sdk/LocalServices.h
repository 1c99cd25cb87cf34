#pragma once

#include "sdk/AdBehaviour.h"
#include "sdk/LocalAdMediation.h"
#include "sdk/LocalAttribution.h"
#include "sdk/LocalPreBidNetwork.h"
#include "sdk/LocalSocial.h"
#include "sdk/ServiceSettings.h"

#include <memory>

namespace sdk {

// The local ad-side stand-ins of one run, installed in Services together; the handles let the program and tests
// script them. Uninstalling restores the silent services.
struct LocalAdServices {
    std::shared_ptr<LocalAdMediation> mediation;
    std::shared_ptr<LocalPreBidNetwork> preBid;
    std::shared_ptr<LocalAttribution> attribution;
    std::shared_ptr<LocalSocial> social;

    [[nodiscard]] static LocalAdServices install(ServiceSettings settings, AdBehaviour behaviour);
    static void uninstall() noexcept;
};

} // namespace sdk
