/*
 * Covers work that runs beside the level: building font glyphs a little each frame, the arcade's
 * offline window and the consent button in the settings. Each test sets up outside state first,
 * such as fonts, reachability or a stored preference, then advances frames and looks for the
 * reaction. The overlays respond over time, so the checks either step once for a tap or wait for a
 * periodic update.
 */
#include "LevelScreenFixture.h"

#include "engine/Platform.h"
#include "engine/Preferences.h"
#include "engine/render/Font.h"
#include "engine/ui/Image.h"
#include "game/services/UserConsentManager.h"
#include "game/ui/FontCache.h"

#include <string_view>

namespace {

using sagebrush::test::LevelScreenFixture;

class OverlaysTest : public LevelScreenFixture {};

TEST_F(OverlaysTest, GlyphsOfEachFontAreBuiltOneCharacterPerFrame) {
    const auto arial = engine::Font::find("Arial");
    const auto rye = engine::Font::find("Rye");
    ASSERT_TRUE(arial && rye);
    engine::GameObject& object = engine::GameObject::create("FontCache");
    // The component is added while the object is inactive, so the font list is in place before
    // activation starts the work.
    object.setActive(false);
    object.addComponent<game::FontCache>().fonts = {arial, rye};
    object.setActive(true);
    engine->runFrames(50);
    EXPECT_EQ(arial->glyphCount(), 51) << "the first on creation, then one a frame";
    EXPECT_EQ(rye->glyphCount(), 51);
    // 110 frames have now run, more than enough for 95 glyphs, so the count also shows that
    // building stops at the end of the set.
    engine->runFrames(60);
    EXPECT_EQ(arial->glyphCount(), 95);
    for (const char c : game::FontCache::kPrecacheFontGlyphsString) {
        // Arial is cached at its own font size and Rye at 48; a glyph built at another size would
        // not satisfy the lookup.
        EXPECT_TRUE(arial->hasGlyph(c, arial->fontSize())) << c;
        EXPECT_TRUE(rye->hasGlyph(c, 48)) << c;
    }
}

TEST_F(OverlaysTest, TheLoaderBuildsTheGlyphsOfTheGameFonts) {
    engine::SceneManager::loadScene("Loader");
    engine->runFrames(100);
    EXPECT_EQ(engine::Font::find("Rye")->glyphCount(), 95);
}

TEST_F(OverlaysTest, TheArcadeShowsItsNoInternetWindowWhileOffline) {
    load("level_1");
    engine::SceneManager::loadScene("level_arcade_1");
    engine->runFrames(2);
    // Looks the window up again on each call, so no pointer is held while frames run.
    const auto window = [] { return engine::ui::findByPath("UI/Canvas/NoInternet_window"); };
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(window()->activeSelf());

    engine->platform().setReachability(engine::NetworkReachability::NotReachable);
    // No tap or event announces the loss of connection; the window has to notice it by itself
    // within 3.1 seconds.
    ASSERT_TRUE(runUntil([&] { return window()->activeSelf(); }, 3.1f));
    EXPECT_TRUE(static_cast<bool>(engine::ui::click("UI/Canvas/NoInternet_window/Retry")));
    engine->step();
    EXPECT_TRUE(window()->activeSelf()) << "retry does nothing while offline";

    engine->platform().setReachability(engine::NetworkReachability::ViaLocalArea);
    // The same tap as before now closes the window, because reachability is read at the time of
    // the tap.
    EXPECT_TRUE(static_cast<bool>(engine::ui::click("UI/Canvas/NoInternet_window/Retry")));
    engine->step();
    EXPECT_FALSE(window()->activeSelf());

    engine->platform().setReachability(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(runUntil([&] { return window()->activeSelf(); }, 3.1f));
    engine->platform().setReachability(engine::NetworkReachability::ViaCarrier);
    EXPECT_TRUE(runUntil([&] { return !window()->activeSelf(); }, 3.1f)) << "back online hides it without a tap";
}

TEST_F(OverlaysTest, TheConsentOptionsButtonIsHiddenWhileThereIsNoAnswerToChange) {
    // Comes before the load, so that the level does not work with a manager left from earlier use.
    game::UserConsentManager::resetInstance();
    load("level_1");
    screen().showSettingUI();
    engine->step();
    // The button is hidden by disabling its component, so enabled() is read instead of the
    // object's active state.
    EXPECT_FALSE(object("Settings_window/CMP_button")->getComponent<engine::Button>()->enabled());
}

TEST_F(OverlaysTest, TheConsentOptionsButtonOpensTheOptionsAndComesBackASecondLater) {
    // A player who has been through the consent options may open them again.
    engine->preferences().setInt("cmpwas", 1);
    (void)engine->preferences().save();
    game::UserConsentManager::resetInstance();
    // Defined before the load but evaluated at each call, so it finds the button of the level
    // loaded afterwards.
    const auto button = [] { return object("Settings_window/CMP_button")->getComponent<engine::Button>(); };
    load("level_1");
    screen().showSettingUI();
    engine->step();
    ASSERT_TRUE(button()->enabled());
    EXPECT_TRUE(button()->interactable());
    EXPECT_TRUE(object("Settings_window/CMP_button")->getComponent<engine::Image>()->enabled());
    EXPECT_TRUE(static_cast<bool>(click("Settings_window/CMP_button")));
    engine->step();
    EXPECT_FALSE(button()->enabled()) << "hidden while the options are open";
    // The 1.1 seconds leave a tenth to spare over the one-second delay.
    engine->runSeconds(1.1f);
    EXPECT_TRUE(button()->enabled()) << "and shown again a second later";
}

} // namespace
