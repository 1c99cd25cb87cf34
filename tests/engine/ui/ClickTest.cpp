/*
 * Tests how clicks, presses and releases travel from a path, a screen point or a simulated finger
 * to button listeners, event triggers and methods named in scene files. The tests build a small
 * canvas, drive it through the path calls (which act at once) or through finger input, and then
 * read counters that the listeners changed. Finger input takes effect when the engine is stepped,
 * so a press, move or release is followed by a step before anything is checked. The last two tests
 * restart the engine on JSON content written by the test, so that loading and name lookup are
 * covered too.
 */
#include "UiScene.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerActions.h"
#include "engine/ui/Text.h"

namespace sagebrush::test {
namespace {

using engine::GameObject;
using engine::ui::ClickOutcome;

// A scene component with methods that authored click lists call by name.
class ClickTarget : public engine::Component {
public:
    // Authored calls find methods by the strings given here, so these names must match the
    // "method" values in the scene JSON below. Claim takes no argument, while Add receives the
    // number stored under "arg".
    static void describe(engine::ComponentDescriptor& d) {
        d.method("Claim", &ClickTarget::Claim).method("Add", &ClickTarget::Add);
    }
    void Claim() { ++claims; }
    void Add(int amount) { total += amount; }
    int claims = 0;
    int total = 0;
};
// Registration lets a scene file create the component with "type": "ClickTarget".
REGISTER_COMPONENT(ClickTarget);

class Clicks : public UiScene {};

// Each case builds a fresh window with one working button, spoils it in one way and compares the
// reported outcome with the listener's own count, so a click reported as failed must also leave
// the listener uncalled.
TEST_F(Clicks, ClickByPathReachesOnlyPressableButtons) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; they reach the
        // window through the button's parent.
        void (*spoil)(engine::Button&);
        ClickOutcome outcome;
    };
    const Case cases[] = {
        {"plain", [](engine::Button&) {}, ClickOutcome::Reached},
        {"inactive", [](engine::Button& b) { b.gameObject().setActive(false); }, ClickOutcome::Inactive},
        {"parent inactive", [](engine::Button& b) { b.transform().parent()->gameObject().setActive(false); },
         ClickOutcome::Inactive},
        {"disabled", [](engine::Button& b) { b.setEnabled(false); }, ClickOutcome::NoHandler},
        {"not interactable", [](engine::Button& b) { b.setInteractable(false); }, ClickOutcome::NotInteractable},
        {"group not interactable",
         [](engine::Button& b) {
             b.transform().parent()->gameObject().addComponent<engine::CanvasGroup>().setInteractable(false);
         },
         ClickOutcome::NotInteractable},
        {"covered",
         [](engine::Button& b) {
             // The cover is added to the window after the button, so as a later sibling it lies on
             // top. The window starts at pixel (140, 560), which puts the cover at 140..1220 by
             // 560..2480, over the button's centre at (540, 960).
             element("Cover", b.transform().parent()->gameObject(), {540, 960}, {1080, 1920});
         },
         ClickOutcome::Covered},
        {"off screen",
         [](engine::Button& b) {
             // The window's left edge is at 540 - 400 = 140, so the button's centre moves to x =
             // 140 - 500 = -360 and its 200 pixel width ends at -260, left of the screen.
             b.getComponent<engine::RectTransform>()->setAnchoredPosition({-500, 0});
         },
         ClickOutcome::OffScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& root = canvas("Canvas");
        GameObject& window = element("WinWindow", root, {540, 960}, {800, 800});
        // The button keeps a pointer to this local, which holds because the canvas is destroyed
        // before the loop body ends.
        int clicks = 0;
        engine::Button& claim = button("Claim", window, {400, 400}, {200, 100}, &clicks);
        c.spoil(claim);

        const engine::ui::ClickResult result = engine::ui::click("Canvas/WinWindow/Claim");
        EXPECT_EQ(result.outcome, c.outcome) << result.describe();
        EXPECT_EQ(clicks, c.outcome == ClickOutcome::Reached ? 1 : 0);
        // Every case reuses the same path, so the old canvas has to be gone before the next one is
        // built. The step lets the engine finish the destruction; a leftover canvas could
        // otherwise answer the next lookup.
        engine::destroy(root);
        engine().step();
    }
    EXPECT_EQ(engine::ui::click("Canvas/Nothing").outcome, ClickOutcome::NotFound);
}

TEST_F(Clicks, ATouchClicksOnlyWhenReleasedOverTheSameButton) {
    GameObject& root = canvas("Canvas");
    int clicks = 0;
    button("Play", root, {540, 500}, {300, 120}, &clicks);
    // The label's position counts from the button's lower left corner (390, 440), so its centre is
    // (540, 500), the same as the button's, and it covers 490..590 by 480..520.
    GameObject& label = element("Label", *engine::ui::findByPath("Canvas/Play"), {150, 60}, {100, 40});
    label.addComponent<engine::Text>().setText("Play");

    input().pressFinger(0, {540, 500}); // lands on the label: the click goes up to the button
    engine().step();
    EXPECT_TRUE(engine::ui::isPointerOverGameObject(0));
    EXPECT_EQ(clicks, 0) << "a click needs the release";
    input().releaseFinger(0);
    engine().step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(engine::ui::isPointerOverGameObject(0));

    // A different finger id shows that the press is followed per finger. The release at (900,
    // 1500) is outside the button's 390..690 by 440..560, so the count stays at 1.
    input().pressFinger(3, {540, 500});
    engine().step();
    input().moveFinger(3, {900, 1500});
    engine().step();
    input().releaseFinger(3);
    engine().step();
    EXPECT_EQ(clicks, 1) << "released away from the button";

    // This point is inside the button but right of the label, which ends at x = 590, so the button
    // is hit directly and not through its child.
    EXPECT_TRUE(engine::ui::clickAt({600, 520}));
    EXPECT_EQ(clicks, 2);
    // Nothing lies under this point, and clickAt reports that as Covered too.
    EXPECT_EQ(engine::ui::clickAt({100, 1800}).outcome, ClickOutcome::Covered);
}

TEST_F(Clicks, ARewiredClickListCallsOnlyTheNewListenerOnce) {
    GameObject& root = canvas("Canvas");
    auto& target = root.addComponent<ClickTarget>();
    int clicks = 0;
    engine::Button& claim = button("Claim", root, {540, 960}, {200, 100}, &clicks);
    // The list now holds two kinds of entry, the counter that button() attached and this call
    // stored by component and method name. One click must run both.
    claim.onClick().addPersistentCall({engine::Ref<GameObject>(root), "ClickTarget", "Claim", {}, false});
    ASSERT_TRUE(engine::ui::click("Canvas/Claim"));
    EXPECT_EQ(target.claims, 1);
    EXPECT_EQ(clicks, 1);

    int rewired = 0;
    // Removal takes the stored call as well as the code listener, which is why both claims and
    // clicks stay at 1 after the next click.
    claim.onClick().removeAllListeners();
    claim.onClick().addListener([&rewired] { ++rewired; });
    EXPECT_EQ(claim.onClick().listenerCount(), 1u);
    ASSERT_TRUE(engine::ui::click("Canvas/Claim"));
    EXPECT_EQ(rewired, 1);
    EXPECT_EQ(target.claims, 1) << "the authored call went with the old list";
    EXPECT_EQ(clicks, 1);

    // A listener that rewires the list while it runs: the new one waits for the next click.
    int later = 0;
    claim.onClick().removeAllListeners();
    // The listener removes itself and then still uses its captured claim and later, so the running
    // call must stay alive until it returns. The entry it adds must not run in the same pass:
    // later is 0 after the first click and 1 after the second.
    claim.onClick().addListener([&claim, &later] {
        claim.onClick().removeAllListeners();
        claim.onClick().addListener([&later] { ++later; });
    });
    ASSERT_TRUE(engine::ui::click("Canvas/Claim"));
    EXPECT_EQ(later, 0);
    ASSERT_TRUE(engine::ui::click("Canvas/Claim"));
    EXPECT_EQ(later, 1);
}

TEST_F(Clicks, PointerDownAndUpReachEventTriggersAndHandlers) {
    GameObject& root = canvas("Canvas");
    GameObject& shot = element("Shot", root, {900, 300}, {200, 200});
    auto& trigger = shot.addComponent<engine::EventTrigger>();
    std::vector<std::string> seen;
    // The pointer id is recorded to tell a press made by path, which carries -100, from a finger,
    // which carries its own id.
    trigger.addListener(engine::EventTriggerType::PointerDown, [&seen](engine::PointerEventData& data) {
        seen.push_back("down " + std::to_string(data.pointerId));
    });
    trigger.addListener(engine::EventTriggerType::PointerUp,
                        [&seen](engine::PointerEventData&) { seen.push_back("up"); });
    trigger.addListener(engine::EventTriggerType::PointerClick,
                        [&seen](engine::PointerEventData&) { seen.push_back("click"); });

    EXPECT_TRUE(engine::ui::pointerDown("Canvas/Shot"));
    EXPECT_EQ(seen, (std::vector<std::string>{"down -100"}));
    // A release over the object that took the press gives two events in a fixed order, up and then
    // click.
    EXPECT_TRUE(engine::ui::pointerUp("Canvas/Shot"));
    EXPECT_EQ(seen, (std::vector<std::string>{"down -100", "up", "click"}));

    // A real finger held on it: down at once, up only at the release.
    seen.clear();
    input().pressFinger(1, {900, 300});
    engine().step();
    // The second step with the finger still held must not repeat the down event.
    engine().step();
    EXPECT_EQ(seen, (std::vector<std::string>{"down 1"}));
    input().releaseFinger(1);
    engine().step();
    EXPECT_EQ(seen, (std::vector<std::string>{"down 1", "up", "click"}));
}

TEST_F(Clicks, AuthoredScenesWireButtonsAndTriggersByName) {
    writeContent("build.json", R"({"scenes": [{"index": 0, "name": "Loader", "file": "scenes/Loader.json"},
        {"index": 1, "name": "Menu", "file": "scenes/Menu.json"}]})");
    writeContent("scenes/Loader.json", R"({"objects": []})");
    // The scaler's 540 by 960 reference on a 1080 by 1920 screen doubles all sizes. Hold's first
    // trigger names no component, so the method is looked up on the target object by name alone,
    // and its triggers give the event once as a name and once as a number.
    writeContent("scenes/Menu.json", R"({"objects": [
      {"name": "Canvas", "components": [
         {"type": "Canvas", "sortingOrder": 1},
         {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [540, 960]},
         {"type": "ClickTarget"}],
       "children": [
         {"name": "Add", "position": [0, 0, 0], "components": [
            {"type": "RectTransform", "sizeDelta": [100, 50]},
            {"type": "Image", "sprite": "btn_add", "fillAmount": 2.0},
            {"type": "Button", "onClick": [{"target": "Canvas", "component": "ClickTarget", "method": "Add", "arg": 5}]}]},
         {"name": "Hold", "position": [0, -200, 0], "components": [
            {"type": "RectTransform", "sizeDelta": [100, 50]},
            {"type": "Image"},
            {"type": "EventTrigger", "triggers": [
               {"eventID": "PointerDown", "callback": [{"target": "Canvas", "method": "Claim"}]},
               {"eventID": 3, "callback": [{"target": "Canvas", "method": "Add", "arg": 100}]}]}]}]}]})");
    // The running engine is shut down before its replacement starts, and the content is written
    // before both, so the new engine starts with these files in place.
    engine_.reset();
    engine_ = startHeadlessEngine(content_.path(), data_.path(), true);
    engine::SceneManager::loadScene("Menu");
    engine().step();

    GameObject* add = engine::ui::findByPath("Canvas/Add");
    ASSERT_NE(add, nullptr);
    // The 100 by 50 button becomes 200 by 100 pixels around the screen centre (540, 960), giving
    // 440..640 by 910..1010.
    EXPECT_EQ(add->getComponent<engine::RectTransform>()->screenRect(), (engine::Rect{{440, 910}, {640, 1010}}));
    EXPECT_EQ(add->getComponent<engine::Image>()->fillAmount(), 1.0f) << "authored fill is clamped too";
    EXPECT_EQ(add->getComponent<engine::Image>()->sprite(), "btn_add");

    auto* target = GameObject::find("Canvas")->getComponent<ClickTarget>();
    ASSERT_TRUE(engine::ui::click("Canvas/Add"));
    EXPECT_EQ(target->total, 5);
    ASSERT_TRUE(engine::ui::pointerDown("Canvas/Hold"));
    EXPECT_EQ(target->claims, 1);
    // The press runs Claim and leaves the total at 5; the trigger with the numeric id adds its 100
    // during the release, making 105.
    EXPECT_EQ(target->total, 5);
    ASSERT_TRUE(engine::ui::pointerUp("Canvas/Hold"));
    EXPECT_EQ(target->total, 105);
}

// The misspelt key "methd" is deliberate. Loading must refuse the scene as a whole, so no Canvas
// exists afterwards, and the log must name both the list entry and the unknown key.
TEST_F(Clicks, ABrokenUiCallIsAContentErrorNamingTheField) {
    writeContent("build.json", R"({"scenes": [{"index": 0, "name": "Loader", "file": "scenes/Loader.json"},
        {"index": 1, "name": "Menu", "file": "scenes/Menu.json"}]})");
    writeContent("scenes/Menu.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"},
         {"type": "Button", "onClick": [{"target": "Canvas", "methd": "Claim"}]}]}]})");
    engine_.reset();
    engine_ = startHeadlessEngine(content_.path(), data_.path(), true);
    // The capture has to exist before the scene loads, or the error would be logged unseen.
    engine::Log::Capture log;
    engine::SceneManager::loadScene("Menu");
    engine().step();
    EXPECT_EQ(GameObject::find("Canvas"), nullptr);
    // The failure text checks for an empty log first, because back() on an empty list is
    // undefined.
    EXPECT_TRUE(log.contains("onClick[0]")) << (log.lines().empty() ? "" : log.lines().back().text);
    EXPECT_TRUE(log.contains("methd"));
}

} // namespace
} // namespace sagebrush::test
