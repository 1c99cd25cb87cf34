#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk {

// One event parameter. The shooting mode sends every value as text; a few senders use typed values.
struct AnalyticsParameter {
    using Value = std::variant<std::string, std::int32_t, std::int64_t, double>;

    std::string name;
    Value value;

    AnalyticsParameter(std::string parameterName, std::string text)
        : name(std::move(parameterName)), value(std::move(text)) {}
    AnalyticsParameter(std::string parameterName, const char* text)
        : name(std::move(parameterName)), value(std::string(text)) {}
    AnalyticsParameter(std::string parameterName, std::int32_t number)
        : name(std::move(parameterName)), value(number) {}
    AnalyticsParameter(std::string parameterName, std::int64_t number)
        : name(std::move(parameterName)), value(number) {}
    AnalyticsParameter(std::string parameterName, double number) : name(std::move(parameterName)), value(number) {}

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

// A logged event: its name and its parameters in the order they were given.
struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;

    // The text of a parameter, or nullptr when it is missing or not text.
    [[nodiscard]] const std::string* text(std::string_view parameter) const noexcept {
        for (const AnalyticsParameter& entry : parameters) {
            if (entry.name == parameter) {
                return std::get_if<std::string>(&entry.value);
            }
        }
        return nullptr;
    }
    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

// The analytics service as the game sees it. An implementation may throw on failure; callers on the frame
// loop catch it (see GameController::SendEvent).
class IAnalytics {
public:
    IAnalytics() = default;
    IAnalytics(const IAnalytics&) = delete;
    IAnalytics& operator=(const IAnalytics&) = delete;
    virtual ~IAnalytics() = default;

    virtual void logEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
    void logEvent(std::string_view name) { logEvent(name, {}); }
    // Idle time after which the service starts a new session.
    virtual void setSessionTimeout(double seconds) { (void)seconds; }
};

} // namespace sdk
