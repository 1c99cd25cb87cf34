/*
 * Runs the consent flow through the frame loop and reads back what it leaves behind: the window,
 * the stored preferences and the counters of a local consent platform. A test first sets up
 * preferences, clock, network probe and platform status, then starts the flow with handle() and
 * lets simulated seconds pass until the callback sets a flag. On a first run the window comes
 * first and the platform flow follows once it is accepted; a stored answer skips the window. The
 * last test needs no engine and checks how a locale picks its texts.
 */
#include "StartupFixture.h"

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/ui/PointerActions.h"
#include "engine/ui/Text.h"
#include "game/level/LoadSceneBoot.h"
#include "game/services/UserConsentLocalization.h"

namespace {

using game::UserConsentManager;

class ConsentTest : public sagebrush::test::StartupFixture {
protected:
    // Runs the consent flow; returns whether it confirmed within the given seconds.
    bool handle(double seconds, bool* confirmed) {
        // The callback keeps the pointer, and on a first run it fires after this helper has
        // returned, so the flag must live as long as the test body.
        UserConsentManager::Instance().HandleGdpr([confirmed] { *confirmed = true; });
        engine->runSeconds(static_cast<float>(seconds));
        return *confirmed;
    }
    static bool windowShown() { return engine::ui::findByPath("GDPRWindow") != nullptr; }
};

TEST_F(ConsentTest, FirstRunWaitsForAcceptThenStoresTheAnswer) {
    bool confirmed = false;
    EXPECT_FALSE(handle(30.0, &confirmed)) << "no time-out while the window waits";
    ASSERT_TRUE(windowShown());
    auto* header = engine::ui::findByPath("GDPRWindow/Panel/Header")->getComponent<engine::Text>();
    EXPECT_EQ(header->text(), "Your privacy");
    auto* main = engine::ui::findByPath("GDPRWindow/Panel/Main")->getComponent<engine::Text>();
    // A search from the back limited to position 0 can match only at the start, so this is a
    // prefix check.
    EXPECT_EQ(main->text().rfind("Sagebrush Games and its partners", 0), 0u) << main->text();
    ASSERT_TRUE(engine::ui::click(game::ConsentAcceptPath));
    engine->runSeconds(1.0);
    EXPECT_TRUE(confirmed);
    EXPECT_FALSE(windowShown());
    EXPECT_EQ(engine->preferences().getInt("cons"), 1);
    EXPECT_TRUE(UserConsentManager::Instance().HasUserConsent());
    EXPECT_EQ(consent->updateCount(), 1) << "the platform flow runs after the window";
}

TEST_F(ConsentTest, SecondRunSkipsTheWindowAndAPlatformFlowTurnedOffForgetsCmpwas) {
    // The value an accepted window stores, so the flow sees a returning player.
    engine->preferences().setInt("cons", 1);
    engine->preferences().setInt("cmpwas", 1);
    engine->preferences().save();
    // A date in the future turns the platform flow off.
    engine->platform().setClock(
        [] { return std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 40); });
    bool confirmed = false;
    EXPECT_FALSE(UserConsentManager::Instance().IsCMPEnabled());
    // A tenth of a second is enough because neither the window nor the platform flow holds up the
    // answer.
    EXPECT_TRUE(handle(0.1, &confirmed));
    EXPECT_FALSE(windowShown());
    EXPECT_FALSE(engine->preferences().hasKey("cmpwas"));
    EXPECT_EQ(consent->updateCount(), 0);
    EXPECT_TRUE(UserConsentManager::Instance().HasUserConsent());
}

TEST_F(ConsentTest, PlatformFlowPaths) {
    struct Case {
        const char* name;
        bool online;
        sdk::ConsentStatus after;
        bool formError;
        int forms;
        bool cmpwas;
        bool button;
    };
    // An online "required" status leaves the cmpwas key even when the form fails, while the button
    // is wanted only in the case where a form was shown.
    const Case cases[] = {{"required, form shown", true, sdk::ConsentStatus::Required, false, 1, true, true},
                          {"not required", true, sdk::ConsentStatus::NotRequired, false, 0, false, false},
                          {"offline", false, sdk::ConsentStatus::Required, false, 0, false, false},
                          {"form error", true, sdk::ConsentStatus::Required, true, 0, true, false}};
    for (const Case& c : cases) {
        // A new platform for each case starts the form count at zero and drops the form error set
        // by an earlier case.
        consent = std::make_shared<sdk::ConsentPlatform>();
        sdk::ConsentPlatform::install(consent);
        restart();
        engine->preferences().setInt("cons", 1);
        engine->preferences().deleteKey("cmpwas"); // the data folder is shared by the cases
        consent->setStatusAfterUpdate(c.after);
        if (c.formError) {
            consent->setFormError(sdk::ConsentFormError{3, "form failed"});
        }
        probe->setAnswer(c.online ? sdk::ProbeAnswer::Success : sdk::ProbeAnswer::NoAnswer);
        bool confirmed = false;
        // The offline case gets no probe answer at all, so six seconds must be enough for the flow
        // to give up waiting and still confirm.
        EXPECT_TRUE(handle(6.0, &confirmed)) << c.name;
        EXPECT_EQ(consent->consentFormsShown(), c.forms) << c.name;
        EXPECT_EQ(engine->preferences().hasKey("cmpwas"), c.cmpwas) << c.name;
        EXPECT_EQ(UserConsentManager::Instance().NeedShowCMPButton(), c.button) << c.name;
    }
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "CMP flow error! Code 3. Message: form failed"));
}

TEST_F(ConsentTest, OfflineFirstRunShowsTheWindowAndSkipsTheForm) {
    engine->platform().setReachability(engine::NetworkReachability::NotReachable);
    consent->setStatusAfterUpdate(sdk::ConsentStatus::Required);
    bool confirmed = false;
    // The result is ignored because the window still waits for the click below.
    handle(1.0, &confirmed);
    ASSERT_TRUE(engine::ui::click(game::ConsentAcceptPath));
    engine->runSeconds(6.0);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(consent->updateCount(), 0);
}

TEST_F(ConsentTest, ConsentOptionsAlwaysAnswerTheCallback) {
    // One entry per answer, in order, so a missing or doubled callback fails the comparison as
    // surely as a wrong value.
    std::vector<bool> answers;
    const auto record = [&answers](bool shown) { answers.push_back(shown); };
    // Not required here: nothing to show.
    UserConsentManager::Instance().ShowCMPFromSettings(record);
    engine->runSeconds(1.0);
    consent->setStatus(sdk::ConsentStatus::Required);
    UserConsentManager::Instance().ShowCMPFromSettings(record);
    engine->runSeconds(1.0);
    // The status is still Required, so the failed probe alone turns this third answer into false.
    probe->setAnswer(sdk::ProbeAnswer::Failure);
    UserConsentManager::Instance().ShowCMPFromSettings(record);
    engine->runSeconds(1.0);
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));

    // The platform flow off: still one answer, at once.
    engine->platform().setClock([] { return std::chrono::system_clock::time_point{}; });
    answers.clear();
    UserConsentManager::Instance().ShowCMPFromSettings(record);
    // No frame has run since the call, so the answer must come from inside it.
    EXPECT_EQ(answers, std::vector<bool>{false});
    // An empty callback must be accepted and not run.
    UserConsentManager::Instance().ShowCMPFromSettings({});
}

TEST(ConsentLanguage, ExactThenSameLanguageThenEnglish) {
    game::UserConsentLocalization localization;
    for (const char* iso : {"en-US", "es-ES", "es-MX", "iw-IL"}) {
        localization.localizations.push_back({iso, "<companyname> x ", "ok", "head", "terms", "privacy"});
    }
    // es-MX wins over the earlier es-ES because exact matches go first; es-AR has no entry and
    // takes es-ES, the first with its language. Letter case is ignored, and an unknown or empty
    // locale ends at en-US.
    const std::pair<const char*, const char*> cases[] = {{"es-MX", "es-MX"}, {"es-AR", "es-ES"}, {"ES-mx", "es-MX"},
                                                         {"ja-JP", "en-US"}, {"", "en-US"},      {"iw-IL", "iw-IL"}};
    for (const auto& [locale, chosen] : cases) {
        localization.chooseLanguage(locale);
        EXPECT_EQ(localization.currentLanguage, chosen) << locale;
    }
    localization.chooseLanguage("iw-IL");
    const game::UserConsentTexts texts = localization.texts("Co");
    EXPECT_TRUE(texts.overflow);
    // Hebrew text comes back with its characters reversed, "ok" as "ko".
    EXPECT_EQ(texts.accept, "ko");
    localization.chooseLanguage("es-ES");
    // The placeholder becomes the company name and the trailing space is cut: "<companyname> x "
    // gives "Co x".
    EXPECT_EQ(localization.texts("Co").description, "Co x");
}

} // namespace
