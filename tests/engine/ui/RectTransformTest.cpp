/*
 * Checks where UI elements land on a 1080 x 1920 headless screen, with y growing upwards from the
 * bottom-left corner. Each test builds a small canvas tree in code, then reads back pixel
 * rectangles, unit sizes or scale factors. No frames are run between a setter and its check, so
 * the tests rely on layout answering at once.
 */
#include "UiScene.h"

#include "engine/Platform.h"
#include "engine/ui/CanvasScaler.h"

namespace sagebrush::test {
namespace {

using engine::GameObject;
using engine::RectTransform;

class RectLayout : public UiScene {};

TEST_F(RectLayout, AnchorsPivotAndSizeDeltaPlaceElementsInTheParent) {
    GameObject& root = canvas("Canvas");
    // Stretched over the whole canvas, 20 units in from each side.
    GameObject& panel = GameObject::create("Panel", &root.transform());
    auto& panelRect = panel.addComponent<RectTransform>();
    panelRect.setAnchorMin({0, 0});
    panelRect.setAnchorMax({1, 1});
    panelRect.setSizeDelta({-40, -40});
    // The size delta is added to the anchored span: 1080 - 40 = 1040 wide and 1920 - 40 = 1880
    // high, centred.
    EXPECT_EQ(panelRect.screenRect(), (engine::Rect{{20, 20}, {1060, 1900}}));
    EXPECT_EQ(panelRect.size(), glm::vec2(1040, 1880));

    // Top-right corner, pivot at its own top-right, pulled 10 units in.
    GameObject& badge = GameObject::create("Badge", &panel.transform());
    auto& badgeRect = badge.addComponent<RectTransform>();
    badgeRect.setAnchorMin({1, 1});
    badgeRect.setAnchorMax({1, 1});
    badgeRect.setPivot({1, 1});
    badgeRect.setSizeDelta({100, 50});
    badgeRect.setAnchoredPosition({-10, -10});
    // The panel's top-right corner is (1060, 1900); pulled in by 10 it puts the pivot at (1050,
    // 1890), and the 100 x 50 box extends left and down from there.
    EXPECT_EQ(badgeRect.screenRect(), (engine::Rect{{950, 1840}, {1050, 1890}}));
    EXPECT_EQ(badgeRect.anchoredPosition(), glm::vec2(-10, -10));
    EXPECT_EQ(badge.transform().localPosition(), glm::vec3(-10, -10, 0)) << "the anchored position is the local x/y";

    // Local scale grows the element around its pivot.
    badge.transform().setLocalScale({2, 2, 1});
    EXPECT_EQ(badgeRect.screenRect(), (engine::Rect{{850, 1790}, {1050, 1890}}));

    // Moving it onto a screen point and reading the point back.
    badgeRect.setScreenPosition({500, 600});
    EXPECT_EQ(badgeRect.screenPivot(), glm::vec2(500, 600));
    // The scale of 2 set above still applies, so 40 pixels right of the pivot are 20 local units.
    EXPECT_EQ(badgeRect.screenToLocal({540, 600}), glm::vec2(20, 0));
}

TEST_F(RectLayout, TheScalerTurnsCanvasUnitsIntoPixels) {
    GameObject& root = canvas("Canvas");
    auto& scaler = root.addComponent<engine::CanvasScaler>();
    scaler.setUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler.setReferenceResolution({540, 960});
    GameObject& box = element("Box", root, {100, 100}, {50, 50});
    // 1080 / 540 and 1920 / 960 both give 2 pixels per unit, so centre 100 becomes pixel 200 and
    // size 50 spans 100 pixels. The size below stays in units.
    EXPECT_EQ(box.getComponent<RectTransform>()->screenRect(), (engine::Rect{{150, 150}, {250, 250}}));
    EXPECT_EQ(box.getComponent<RectTransform>()->size(), glm::vec2(50, 50));

    struct Case {
        glm::vec2 screen;
        glm::vec2 reference;
        float match;
        float factor;
    };
    // On the square screen the width ratio is 1 and the height ratio 1080 / 1920 = 0.5625. The
    // geometric blend at 0.5 is sqrt(0.5625) = 0.75, where a plain average would give 0.78125.
    const Case cases[] = {
        {{1080, 1920}, {1080, 1920}, 0.0f, 1.0f},    {{540, 960}, {1080, 1920}, 0.7f, 0.5f},
        {{1080, 1080}, {1080, 1920}, 0.0f, 1.0f},    // follows the width
        {{1080, 1080}, {1080, 1920}, 1.0f, 0.5625f}, // follows the height
        {{1080, 1080}, {1080, 1920}, 0.5f, 0.75f},   // geometric blend
        {{1080, 1080}, {1080, 1920}, 3.0f, 0.5625f}, // match is clamped to 1
        {{1080, 1920}, {0, 0}, 0.5f, 1.0f},          // no reference: one pixel per unit
    };
    for (const Case& c : cases) {
        scaler.setReferenceResolution(c.reference);
        scaler.setMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.scaleFactorFor(c.screen), c.factor, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }

    engine::Engine::current().platform().setScreenSize(540, 960);
    // The last case left a zero reference, which would give a factor of 1. Both ratios are now
    // 0.5, so the leftover match of 0.5 has no effect.
    scaler.setReferenceResolution({1080, 1920});
    EXPECT_FLOAT_EQ(root.getComponent<engine::Canvas>()->scaleFactor(), 0.5f);
}

TEST_F(RectLayout, ObjectsWithoutRectTransformFillTheirParent) {
    GameObject& root = canvas("Canvas");
    GameObject& frame = element("Frame", root, {300, 300}, {200, 100});
    GameObject& plain = GameObject::create("Plain", &frame.transform());
    plain.addComponent<engine::Image>();
    // The frame spans 300 ± 100 by 300 ± 50, and the plain child reports that same rectangle.
    EXPECT_EQ(engine::uiPlacement(plain).screen, (engine::Rect{{200, 250}, {400, 350}}));
}

} // namespace
} // namespace sagebrush::test
