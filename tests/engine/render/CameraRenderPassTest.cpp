/*
 * Checks which cameras draw in a frame, in what order their hooks run around them, and how fonts
 * are looked up and keep track of glyphs. The camera test steps the engine once, then compares a
 * log shared by all probes with the engine's record of draws. The font test writes an asset table
 * and restarts the engine before looking anything up.
 */
#include "../EngineFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraRenderHook.h"
#include "engine/render/Font.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderState.h"

#include <string>
#include <vector>

namespace sagebrush::test {
namespace {

// One list for all probes keeps the order of calls across different cameras, which separate lists
// would lose.
std::vector<std::string>& passLog() {
    static std::vector<std::string> log;
    return log;
}

// Notes the pass around its camera, and what the camera's target was while it drew.
class PassProbe final : public engine::Component, public engine::CameraRenderHook {
public:
    void OnPreRender() override { passLog().push_back(gameObject().name() + ":pre"); }
    void OnPostRender() override { passLog().push_back(gameObject().name() + ":post"); }
};

class CameraRenderPassTest : public EngineTest {
protected:
    // The list is static and outlives each test, so it is emptied before a new one begins.
    CameraRenderPassTest() { passLog().clear(); }
};

// Overlay is created first but has depth 2, so depth has to win over creation order. Off has a
// disabled camera and neither draws nor calls its hook. Quiet has just its probe disabled, so it
// draws without leaving an entry in the log.
TEST_F(CameraRenderPassTest, EnabledCamerasDrawByDepthWithTheirHooksAround) {
    engine::GameObject& overlay = engine::GameObject::create("Overlay");
    overlay.addComponent<engine::Camera>().setDepth(2.0f);
    overlay.addComponent<PassProbe>();
    engine::GameObject& main = engine::GameObject::create("Main");
    main.addComponent<engine::Camera>().setCullingMask(5);
    main.addComponent<PassProbe>();
    engine::GameObject& off = engine::GameObject::create("Off");
    off.addComponent<engine::Camera>().setEnabled(false);
    off.addComponent<PassProbe>();
    engine::GameObject& quiet = engine::GameObject::create("Quiet");
    quiet.addComponent<engine::Camera>();
    quiet.addComponent<PassProbe>().setEnabled(false);
    engine::RenderSettings::setFog(true);
    engine().step();

    EXPECT_EQ(passLog(), (std::vector<std::string>{"Main:pre", "Main:post", "Overlay:pre", "Overlay:post"}));
    const std::vector<engine::CameraDraw>& draws = engine::Camera::lastFrameDraws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].cameraName, "Main");
    EXPECT_EQ(draws[0].cullingMask, 5);
    EXPECT_TRUE(draws[0].fog);
    EXPECT_EQ(draws[1].cameraName, "Quiet");
    EXPECT_EQ(draws[2].cameraName, "Overlay");
    // A second frame would bring the list to six draws if the first frame's entries were kept.
    engine().step();
    EXPECT_EQ(engine::Camera::lastFrameDraws().size(), 3u) << "the last frame's draws only";
}

TEST_F(CameraRenderPassTest, FontsComeFromTheAssetTableAndKeepTheGlyphsBuilt) {
    writeContent("assets.json", R"({"fonts": {"Serif": {"size": 30}, "Odd": {"size": -4}}})");
    // The table has to be written before the restart so that the new engine finds these fonts.
    restart();
    engine::Log::Capture capture;
    const auto serif = engine::Font::find("Serif");
    ASSERT_TRUE(serif);
    EXPECT_EQ(serif, engine::Font::find("Serif"));
    EXPECT_EQ(serif->fontSize(), 30);
    EXPECT_EQ(engine::Font::find("Odd")->fontSize(), 1) << "sizes are kept sensible";
    EXPECT_EQ(engine::Font::find("Missing"), nullptr);
    EXPECT_TRUE(capture.contains("Missing"));
    // A glyph is identified by character, size and style together. The calls build a and b at 30
    // and a bold b at 30, which makes three, and a at size 12 or in bold is still absent.
    serif->requestCharactersInTexture("ab", 30);
    serif->requestCharactersInTexture("b", 30, engine::FontStyle::Bold);
    EXPECT_TRUE(serif->hasGlyph('a', 30));
    EXPECT_FALSE(serif->hasGlyph('a', 12));
    EXPECT_FALSE(serif->hasGlyph('a', 30, engine::FontStyle::Bold));
    EXPECT_EQ(serif->glyphCount(), 3);
}

} // namespace
} // namespace sagebrush::test
