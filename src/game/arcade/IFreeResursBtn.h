#pragma once

#include "game/save/ResursTypeEnum.h"

namespace game {

// An offer of resources for a watched rewarded ad (a station's bonus, a free cart, the blacksmith's chest).
class IFreeResursBtn {
public:
    IFreeResursBtn() = default;
    IFreeResursBtn(const IFreeResursBtn&) = default;
    IFreeResursBtn& operator=(const IFreeResursBtn&) = default;
    virtual ~IFreeResursBtn() = default;

    [[nodiscard]] virtual ResursTypeEnum GetResurs() const = 0;
    [[nodiscard]] virtual int GetCount() const = 0;
    // Asks for the offer's rewarded ad; the grant follows only once the ad was watched.
    virtual void AdsComplited() = 0;
    [[nodiscard]] virtual bool CanShowAds() const = 0;
};

} // namespace game
