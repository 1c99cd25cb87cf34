/*
 * Each request packs its decision into an outcome function that runs when the delayed answer falls
 * due, so it reads the scripted status and errors as they stand then, not as they stood at the
 * call. Update counts and the last tag are recorded at once, while form counts grow only when the
 * outcome gets past its checks. A null answer is allowed: the outcome still takes effect and just
 * the reply is skipped.
 */
#include "sdk/ConsentPlatform.h"

namespace sdk {

void ConsentPlatform::answerLater(Answer answer,
                                  std::function<std::optional<ConsentFormError>(ConsentPlatform&)> outcome) {
    // The closure holds a weak reference, so if the platform is destroyed before the delay ends,
    // neither the outcome nor the answer runs.
    deliverLater(delay_, [self = weak_from_this(), answer = std::move(answer), outcome = std::move(outcome)] {
        const std::shared_ptr<ConsentPlatform> me = self.lock();
        if (!me) {
            return;
        }
        // The outcome runs before the answer, so a callback that reads status() sees the new
        // value.
        std::optional<ConsentFormError> error = outcome(*me);
        if (answer) {
            answer(std::move(error));
        }
    });
}

void ConsentPlatform::requestConsentInfoUpdate(bool tagUnderAgeOfConsent, Answer answer) {
    ++updates_;
    lastTag_ = tagUnderAgeOfConsent;
    answerLater(std::move(answer), [](ConsentPlatform& me) -> std::optional<ConsentFormError> {
        if (me.updateError_) {
            return me.updateError_;
        }
        if (me.afterUpdate_) {
            me.status_ = *me.afterUpdate_;
        }
        return std::nullopt;
    });
}

void ConsentPlatform::loadAndShowConsentFormIfRequired(Answer answer) {
    answerLater(std::move(answer), [](ConsentPlatform& me) -> std::optional<ConsentFormError> {
        // This check comes before the form error, so a scripted form error goes unreported unless
        // the status is Required.
        if (me.status_ != ConsentStatus::Required) {
            return std::nullopt;
        }
        if (me.formError_) {
            return me.formError_;
        }
        ++me.formsShown_;
        me.status_ = me.afterForm_;
        return std::nullopt;
    });
}

void ConsentPlatform::showPrivacyOptionsForm(Answer answer) {
    answerLater(std::move(answer), [](ConsentPlatform& me) -> std::optional<ConsentFormError> {
        if (me.formError_) {
            return me.formError_;
        }
        ++me.privacyForms_;
        return std::nullopt;
    });
}

} // namespace sdk
