/*
 * Drives an on-screen stick with simulated finger events and checks its direction, its visibility
 * and where its handle sits. SetUp builds an area with a base and a handle inside it and wires
 * both to the joystick component; touch() and drag() queue an event for finger 0 and step one
 * frame so that it takes effect. With a base 200 pixels across, 100 pixels of drag is full
 * deflection, which the expected numbers rest on.
 */
#include "../ui/UiScene.h"

#include "engine/input/FloatingJoystick.h"

namespace sagebrush::test {
namespace {

using engine::GameObject;

class Stick : public UiScene {
protected:
    void SetUp() override {
        GameObject& root = canvas("Canvas");
        // The lower half of the screen is the stick's area; the base is 200 pixels across.
        GameObject& area = element("Joystick", root, {540, 480}, {1080, 960});
        base_ = &element("Background", area, {0, 0}, {200, 200});
        handle_ = &element("Handle", *base_, {100, 100}, {80, 80});
        // Both anchors go to the base's centre before the position is zeroed, so the handle's
        // anchored position reads as its offset from the centre: (0, 0) at rest and (100, 0) at
        // the right rim.
        handle_->getComponent<engine::RectTransform>()->setAnchorMin({0.5f, 0.5f});
        handle_->getComponent<engine::RectTransform>()->setAnchorMax({0.5f, 0.5f});
        handle_->getComponent<engine::RectTransform>()->setAnchoredPosition({0, 0});
        stick_ = &area.addComponent<engine::FloatingJoystick>();
        stick_->setBackground(engine::Ref<engine::RectTransform>(base_->getComponent<engine::RectTransform>()));
        stick_->setHandle(engine::Ref<engine::RectTransform>(handle_->getComponent<engine::RectTransform>()));
        // One frame has to run before the tests look, since the first of them expects the base to
        // be hidden already.
        engine().step();
    }
    void touch(glm::vec2 at) {
        input().pressFinger(0, at);
        engine().step();
    }
    void drag(glm::vec2 to) {
        input().moveFinger(0, to);
        engine().step();
    }

    GameObject* base_ = nullptr;
    GameObject* handle_ = nullptr;
    engine::FloatingJoystick* stick_ = nullptr;
};

TEST_F(Stick, AppearsUnderTheFingerAndClampsTheHandleToItsRadius) {
    EXPECT_FALSE(base_->activeSelf()) << "hidden until touched";
    touch({300, 400});
    EXPECT_TRUE(base_->activeSelf());
    EXPECT_EQ(base_->getComponent<engine::RectTransform>()->screenPivot(), glm::vec2(300, 400));
    EXPECT_EQ(stick_->Direction(), glm::vec2(0.0f));

    // 50 pixels from the touch point over a radius of 100 gives 0.5.
    drag({350, 400});
    EXPECT_FLOAT_EQ(stick_->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick_->Vertical(), 0.0f);
    drag({600, 400}); // far beyond the radius of 100
    EXPECT_FLOAT_EQ(stick_->Horizontal(), 1.0f);
    EXPECT_EQ(handle_->getComponent<engine::RectTransform>()->anchoredPosition(), glm::vec2(100, 0));
    // Straight down by 300 pixels from the touch point at (300, 400), clamped to length 1, gives
    // -1.
    drag({300, 100});
    EXPECT_FLOAT_EQ(stick_->Vertical(), -1.0f);
    EXPECT_NEAR(stick_->Horizontal(), 0.0f, 1e-6f);

    input().releaseFinger(0);
    engine().step();
    EXPECT_FALSE(base_->activeSelf());
    EXPECT_EQ(stick_->Direction(), glm::vec2(0.0f));
    EXPECT_EQ(handle_->getComponent<engine::RectTransform>()->anchoredPosition(), glm::vec2(0, 0));
}

TEST_F(Stick, InputInsideTheDeadZoneReadsZero) {
    stick_->setDeadZone(0.2f);
    stick_->setHandleRange(0.5f);
    touch({500, 500});
    drag({500, 515}); // 0.15 of the radius
    EXPECT_EQ(stick_->Direction(), glm::vec2(0.0f));
    // 30 pixels give 0.3, past the dead zone of 0.2. The value is not rescaled from the zone's
    // edge, and the handle travels half as far as the finger: 0.3 * 100 * 0.5 = 15.
    drag({500, 530});
    EXPECT_FLOAT_EQ(stick_->Vertical(), 0.3f);
    EXPECT_NEAR(handle_->getComponent<engine::RectTransform>()->anchoredPosition().y, 15.0f, 1e-4f);
}

TEST_F(Stick, ATouchOnAButtonOverTheAreaLeavesTheStickAlone) {
    int clicks = 0;
    button("Shop", *GameObject::find("Canvas"), {900, 300}, {150, 150}, &clicks);
    // This point lies inside both the button and the stick's area. The button takes the press, and
    // dragging off it does not hand the finger over to the stick.
    touch({900, 300});
    drag({700, 300});
    EXPECT_FALSE(base_->activeSelf());
    EXPECT_EQ(stick_->Direction(), glm::vec2(0.0f));
    touch({540, 1500}); // above the area: nothing
    EXPECT_FALSE(base_->activeSelf());
}

} // namespace
} // namespace sagebrush::test
