#pragma once

#include "sdk/StandIn.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct ConsentFormError {
    int code = 0;
    std::string message;
};

// The local stand-in for the consent-management platform: consent information update, the consent form when
// the region requires one, and the privacy-options form. Answers arrive on the main thread on a later frame.
class ConsentPlatform : public std::enable_shared_from_this<ConsentPlatform> {
public:
    using Answer = std::function<void(std::optional<ConsentFormError>)>;

    ConsentPlatform() = default;
    ConsentPlatform(const ConsentPlatform&) = delete;
    ConsentPlatform& operator=(const ConsentPlatform&) = delete;

    [[nodiscard]] static ConsentPlatform& current() { return Installed<ConsentPlatform>::get(); }
    static void install(std::shared_ptr<ConsentPlatform> platform) {
        Installed<ConsentPlatform>::install(std::move(platform));
    }

    [[nodiscard]] ConsentStatus status() const noexcept { return status_; }
    void requestConsentInfoUpdate(bool tagUnderAgeOfConsent, Answer answer);
    // Shows the form only when the status is Required; the status then becomes the scripted after-form one.
    void loadAndShowConsentFormIfRequired(Answer answer);
    void showPrivacyOptionsForm(Answer answer);

    // Scripting.
    void setStatus(ConsentStatus status) noexcept { status_ = status; }
    void setStatusAfterUpdate(std::optional<ConsentStatus> status) noexcept { afterUpdate_ = status; }
    void setStatusAfterForm(ConsentStatus status) noexcept { afterForm_ = status; }
    void setUpdateError(std::optional<ConsentFormError> error) { updateError_ = std::move(error); }
    void setFormError(std::optional<ConsentFormError> error) { formError_ = std::move(error); }
    void setAnswerDelay(double seconds) noexcept { delay_ = seconds; }

    // What the game asked.
    [[nodiscard]] int updateCount() const noexcept { return updates_; }
    [[nodiscard]] int consentFormsShown() const noexcept { return formsShown_; }
    [[nodiscard]] int privacyFormsShown() const noexcept { return privacyForms_; }
    [[nodiscard]] std::optional<bool> lastTagUnderAgeOfConsent() const noexcept { return lastTag_; }

private:
    void answerLater(Answer answer, std::function<std::optional<ConsentFormError>(ConsentPlatform&)> outcome);

    ConsentStatus status_ = ConsentStatus::Unknown;
    std::optional<ConsentStatus> afterUpdate_;
    ConsentStatus afterForm_ = ConsentStatus::Obtained;
    std::optional<ConsentFormError> updateError_;
    std::optional<ConsentFormError> formError_;
    std::optional<bool> lastTag_;
    double delay_ = 0.0;
    int updates_ = 0;
    int formsShown_ = 0;
    int privacyForms_ = 0;
};

} // namespace sdk
