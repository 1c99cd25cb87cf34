#pragma once

#include "sdk/IAnalytics.h"

#include <memory>

namespace sdk {

class IAdMediation;
class IAttribution;
class IPreBidNetwork;
class ISocial;
struct ServiceSettings;

// Where game code finds the current service implementations. The program installs the local stand-ins at
// start-up and tests install recording ones; until something is installed a silent service answers, so game
// code never tests for null. Main thread only.
class Services {
public:
    Services() = delete;

    [[nodiscard]] static IAnalytics& analytics() noexcept;
    // Null restores the silent default.
    static void setAnalytics(std::shared_ptr<IAnalytics> analytics) noexcept;

    // The silent ad SDK never initialises, so nothing is ever ready.
    [[nodiscard]] static IAdMediation& adMediation() noexcept;
    static void setAdMediation(std::shared_ptr<IAdMediation> mediation) noexcept;
    [[nodiscard]] static IPreBidNetwork& preBidNetwork() noexcept;
    static void setPreBidNetwork(std::shared_ptr<IPreBidNetwork> network) noexcept;
    [[nodiscard]] static IAttribution& attribution() noexcept;
    static void setAttribution(std::shared_ptr<IAttribution> attribution) noexcept;
    [[nodiscard]] static ISocial& social() noexcept;
    static void setSocial(std::shared_ptr<ISocial> social) noexcept;

    // Keys and ids of the SDKs; empty ones until the program (or a test) installs the loaded file.
    [[nodiscard]] static const ServiceSettings& settings() noexcept;
    static void setSettings(std::shared_ptr<const ServiceSettings> settings) noexcept;
};

} // namespace sdk
