/*
 * Answers ad loads, shows and bids from a fixed profile and the attempt number the caller passes
 * in. No state changes between calls, so the same attempt gets the same answer every time. The
 * answers are scripts, a list of steps or a fill or failure, which the caller has to play out.
 */
#include "sdk/AdBehaviour.h"

#include <array>
#include <utility>

namespace sdk {
namespace {

// A new profile also needs its name in acceptedNames(), which is a separate literal.
constexpr std::array<std::pair<std::string_view, AdBehaviour::Profile>, 4> Names{{
    {"fill", AdBehaviour::Profile::Fill},
    {"none", AdBehaviour::Profile::None},
    {"flaky", AdBehaviour::Profile::Flaky},
    {"early-close", AdBehaviour::Profile::EarlyClose},
}};

constexpr int NoFill = 204;
constexpr int NoNetwork = -1009;

} // namespace

ShowScript ShowScript::rewardThenHidden() {
    return {{ShowStep::Displayed, ShowStep::Revenue, ShowStep::Reward, ShowStep::Hidden}};
}
ShowScript ShowScript::hiddenThenReward() {
    return {{ShowStep::Displayed, ShowStep::Revenue, ShowStep::Hidden, ShowStep::Reward}};
}
ShowScript ShowScript::hiddenOnly() {
    return {{ShowStep::Displayed, ShowStep::Revenue, ShowStep::Hidden}};
}
ShowScript ShowScript::clickedThenHidden() {
    return {{ShowStep::Displayed, ShowStep::Revenue, ShowStep::Clicked, ShowStep::Hidden}};
}
ShowScript ShowScript::displayFailed(int code) {
    ShowScript script{{ShowStep::DisplayFailed}};
    script.errorCode = code;
    return script;
}
ShowScript ShowScript::interstitial() {
    return hiddenOnly();
}

// Works on a copy, so the script it is called on keeps its own revenue.
ShowScript ShowScript::withRevenue(double value) const {
    ShowScript copy = *this;
    copy.revenue = value;
    return copy;
}

std::optional<AdBehaviour> AdBehaviour::parse(std::string_view name, std::string* error) {
    for (const auto& [text, profile] : Names) {
        if (text == name) {
            return AdBehaviour(profile);
        }
    }
    if (error != nullptr) {
        *error = "unknown ad behaviour '" + std::string(name) + "' (expected one of: " + acceptedNames() + ")";
    }
    return std::nullopt;
}

std::string_view AdBehaviour::name() const noexcept {
    for (const auto& [text, profile] : Names) {
        if (profile == profile_) {
            return text;
        }
    }
    return "fill";
}

LoadScript AdBehaviour::load(AdFormat /*format*/, int attempt) const {
    switch (profile_) {
    case Profile::None:
        return LoadScript::failed(NoFill);
    case Profile::Flaky:
        // Attempts 0, 2, 4 fail and 1, 3, 5 fill, so the very first load fails.
        return attempt % 2 == 0 ? LoadScript::failed(NoNetwork) : LoadScript::filled();
    case Profile::Fill:
    case Profile::EarlyClose:
        break;
    }
    return LoadScript::filled();
}

ShowScript AdBehaviour::show(AdFormat format, int attempt) const {
    const bool rewarded = format == AdFormat::Rewarded;
    switch (profile_) {
    case Profile::EarlyClose:
        return ShowScript::hiddenOnly();
    case Profile::Flaky:
        // For rewarded ads, attempts 0 to 5 give reward first, hidden first, failure, hidden
        // first, reward first, failure. The failure test comes first and so overrides the parity
        // rule at attempt 2.
        if (attempt % 3 == 2) {
            return ShowScript::displayFailed();
        }
        if (rewarded) {
            return attempt % 2 == 0 ? ShowScript::rewardThenHidden() : ShowScript::hiddenThenReward();
        }
        return ShowScript::interstitial();
    case Profile::Fill:
    // None fails loads and bids only; a show requested anyway plays like Fill.
    case Profile::None:
        break;
    }
    return rewarded ? ShowScript::rewardThenHidden() : ShowScript::interstitial();
}

bool AdBehaviour::bidSucceeds(int attempt) const noexcept {
    switch (profile_) {
    case Profile::None:
        return false;
    case Profile::Flaky:
        // Same parity as load(): even attempts fail, odd ones succeed.
        return attempt % 2 == 1;
    case Profile::Fill:
    case Profile::EarlyClose:
        break;
    }
    return true;
}

} // namespace sdk
