#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

// One app event as the social SDK takes it: a name, an optional value to sum and text parameters in order.
struct SocialAppEvent {
    std::string name;
    std::optional<float> valueToSum;
    std::vector<std::pair<std::string, std::string>> parameters;

    friend bool operator==(const SocialAppEvent&, const SocialAppEvent&) = default;
};

// The social SDK. Its callbacks come on the main thread on a later frame.
class ISocial {
public:
    using InitCallback = std::function<void()>;
    // true: the game is shown again; false: the SDK's overlay covers it.
    using VisibilityCallback = std::function<void(bool isGameShown)>;

    ISocial() = default;
    ISocial(const ISocial&) = delete;
    ISocial& operator=(const ISocial&) = delete;
    virtual ~ISocial() = default;

    [[nodiscard]] virtual bool isInitialized() const = 0;
    virtual void initialize(InitCallback onInitialized, VisibilityCallback onVisibility) = 0;
    virtual void activateApp() = 0;
    virtual void logAppEvent(const SocialAppEvent& event) = 0;
};

} // namespace sdk
