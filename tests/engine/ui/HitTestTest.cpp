/*
 * Tests which graphic a raycast finds at a screen point, depending on hierarchy, canvas order,
 * canvas groups and the switches on objects and components. The scenes are made of overlapping
 * rectangles, so that turning one off lets the next one show as the answer. The raycasts run
 * directly on the current event system without an engine step, so a changed setting must count at
 * once. Most checks ask for the topmost hit, and a few ask for the full list to see the order
 * beneath it.
 */
#include "UiScene.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerActions.h"

namespace sagebrush::test {
namespace {

using engine::GameObject;

class HitTest : public UiScene {
protected:
    // Reduces a raycast to the name of the topmost object, so that hits and misses can be compared
    // the same way. The name is read after hit() is checked, because a miss has no object to ask.
    static std::string hitAt(glm::vec2 point) {
        const engine::RaycastResult hit = engine::EventSystem::current()->raycast(point);
        return hit.hit() ? hit.gameObject->name() : "";
    }
};

TEST_F(HitTest, LaterSiblingsAndChildrenAreOnTop) {
    GameObject& root = canvas("Canvas");
    GameObject& back = element("Back", root, {500, 500}, {400, 400});
    element("Front", root, {550, 500}, {200, 200});
    // The position counts from Back's lower left corner at (300, 300), not from the canvas.
    element("BackChild", back, {100, 100}, {100, 100}); // pixels 350..450 on both axes

    EXPECT_EQ(hitAt({550, 500}), "Front");
    // Front starts at x = 450, so Back and its child are the candidates here and the child wins
    // over its parent.
    EXPECT_EQ(hitAt({400, 400}), "BackChild");
    EXPECT_EQ(hitAt({320, 650}), "Back");
    EXPECT_EQ(hitAt({900, 900}), "");
    // Everything under the point, topmost first.
    const auto all = engine::EventSystem::current()->raycastAll({560, 500});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject->name(), "Front");
    EXPECT_EQ(all[1].gameObject->name(), "Back");
}

TEST_F(HitTest, SortingOrderBeatsHierarchyAndLaterRootsWinTies) {
    GameObject& high = canvas("High", 5);
    GameObject& low = canvas("Low", 0);
    element("OnHigh", high, {500, 500}, {200, 200});
    element("OnLow", low, {500, 500}, {200, 200});
    EXPECT_EQ(hitAt({500, 500}), "OnHigh");

    // With equal orders the hierarchy decides. High is the earlier root, so it loses the point it
    // has just won with order 5.
    high.getComponent<engine::Canvas>()->setSortingOrder(0);
    EXPECT_EQ(hitAt({500, 500}), "OnLow"); // same order: the canvas created later draws on top

    // A nested canvas keeps its root's order unless it overrides sorting.
    GameObject& nested = GameObject::create("Nested", &high.transform());
    // Anchors at opposite corners with no extra size make the nested canvas fill its parent, so
    // positions inside it remain screen pixels.
    nested.addComponent<engine::RectTransform>().setAnchorMin({0, 0});
    nested.getComponent<engine::RectTransform>()->setAnchorMax({1, 1});
    nested.getComponent<engine::RectTransform>()->setSizeDelta({0, 0});
    auto& inner = nested.addComponent<engine::Canvas>();
    inner.setSortingOrder(10);
    element("OnNested", nested, {500, 500}, {100, 100});
    // The order of 10 is stored but has no effect yet. The nested canvas counts with High's order
    // of 0 and so stays below Low; the override then lets 10 win.
    EXPECT_EQ(hitAt({500, 500}), "OnLow");
    inner.setOverrideSorting(true);
    EXPECT_EQ(hitAt({500, 500}), "OnNested");
}

// Each switch is turned back before the next is tried, so that every miss on Top has a single
// cause.
TEST_F(HitTest, OnlyActiveEnabledRaycastTargetsUnderBlockingGroupsAreHit) {
    GameObject& root = canvas("Canvas");
    element("Below", root, {500, 500}, {400, 400});
    GameObject& top = element("Top", root, {500, 500}, {200, 200});
    auto& image = *top.getComponent<engine::Image>();
    ASSERT_EQ(hitAt({500, 500}), "Top");

    image.setRaycastTarget(false);
    EXPECT_EQ(hitAt({500, 500}), "Below");
    image.setRaycastTarget(true);

    image.setEnabled(false);
    EXPECT_EQ(hitAt({500, 500}), "Below");
    image.setEnabled(true);

    top.setActive(false);
    EXPECT_EQ(hitAt({500, 500}), "Below");
    top.setActive(true);

    // The group sits on the same object as the graphic, which shows that a group governs its own
    // object as well as its children.
    auto& group = top.addComponent<engine::CanvasGroup>();
    group.setAlpha(0.0f);
    EXPECT_EQ(hitAt({500, 500}), "Top") << "a transparent group still takes touches";
    group.setBlocksRaycasts(false);
    EXPECT_EQ(hitAt({500, 500}), "Below");
    group.setEnabled(false);
    EXPECT_EQ(hitAt({500, 500}), "Top") << "a disabled group says nothing";
}

TEST_F(HitTest, GroupsAreInheritedUntilOneIgnoresItsParents) {
    GameObject& root = canvas("Canvas");
    GameObject& window = element("Window", root, {500, 500}, {600, 600});
    GameObject& panel = element("Panel", window, {300, 300}, {400, 400});
    GameObject& leaf = element("Leaf", panel, {200, 200}, {100, 100});
    auto& outer = window.addComponent<engine::CanvasGroup>();
    outer.setBlocksRaycasts(false);
    outer.setAlpha(0.5f);
    // Window, Panel and Leaf all overlap this point, but they are all under the outer group, so
    // nothing is left to hit.
    EXPECT_EQ(hitAt({500, 500}), "");

    auto& inner = panel.addComponent<engine::CanvasGroup>();
    inner.setAlpha(0.5f);
    // Alpha multiplies along the chain of groups: 0.5 * 0.5 = 0.25. Once the inner group ignores
    // its parents, the product stops there and gives 0.5.
    EXPECT_FLOAT_EQ(engine::CanvasGroup::effectiveAlpha(leaf), 0.25f);
    inner.setIgnoreParentGroups(true);
    // Ignoring the parents also drops the outer group's refusal of touches, and the inner group
    // still blocks raycasts.
    EXPECT_EQ(hitAt({500, 500}), "Leaf");
    EXPECT_FLOAT_EQ(engine::CanvasGroup::effectiveAlpha(leaf), 0.5f);
}

TEST_F(HitTest, WorldSpaceAndDisabledCanvasesAreNotHit) {
    GameObject& world = canvas("World");
    element("Label", world, {500, 500}, {200, 200});
    ASSERT_EQ(hitAt({500, 500}), "Label");
    world.getComponent<engine::Canvas>()->setRenderMode(engine::RenderMode::WorldSpace);
    EXPECT_EQ(hitAt({500, 500}), "");
    // The overlay mode is restored first, so the last miss comes from the disabled canvas alone.
    world.getComponent<engine::Canvas>()->setRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    world.getComponent<engine::Canvas>()->setEnabled(false);
    EXPECT_EQ(hitAt({500, 500}), "");
}

// Canvases placed inside a plain object: their sibling order decides which draws on top, a canvas group on the
// plain object above them still stops touches, and a switched-off nested canvas takes only its own graphics out.
TEST_F(HitTest, CanvasesInsideAPlainObjectFollowItsOrderAndItsGroups) {
    // Makes a canvas that fills its parent's area, so elements in it can be placed in screen
    // pixels. The canvas can start switched off while its object stays active.
    const auto filling = [](const std::string& name, GameObject& parent, bool canvasOn) -> GameObject& {
        GameObject& object = GameObject::create(name, &parent.transform());
        auto& rect = object.addComponent<engine::RectTransform>();
        rect.setAnchorMin({0.0f, 0.0f});
        rect.setAnchorMax({1.0f, 1.0f});
        rect.setSizeDelta({0.0f, 0.0f});
        object.addComponent<engine::Canvas>().setEnabled(canvasOn);
        return object;
    };
    // The holder has neither a canvas nor a rectangle of its own, so First and Second are each the
    // top canvas of their branch.
    GameObject& holder = GameObject::create("Holder");
    GameObject& first = filling("First", holder, true);
    GameObject& second = filling("Second", holder, true);
    element("OnFirst", first, {500, 500}, {200, 200});
    element("OnSecond", second, {500, 500}, {200, 200});
    EXPECT_EQ(hitAt({500, 500}), "OnSecond");
    // Index 0 puts Second before First among the holder's children, and the later sibling is the
    // one on top.
    second.transform().setSiblingIndex(0);
    EXPECT_EQ(hitAt({500, 500}), "OnFirst");

    auto& group = holder.addComponent<engine::CanvasGroup>();
    group.setBlocksRaycasts(false);
    EXPECT_EQ(hitAt({500, 500}), "");
    // Disabling the group cancels its effect, so the checks below depend on the canvases alone.
    group.setEnabled(false);

    GameObject& inner = filling("Inner", first, false);
    element("OnInner", inner, {500, 500}, {100, 100});
    GameObject& deep = filling("Deep", inner, true);
    // OnDeep covers 650..750 on both axes, clear of OnFirst and OnSecond, which end at 600. A hit
    // at (700, 700) can therefore come from nowhere but the canvas nested in the disabled one.
    element("OnDeep", deep, {700, 700}, {100, 100});
    EXPECT_EQ(hitAt({500, 500}), "OnFirst");
    EXPECT_EQ(hitAt({700, 700}), "OnDeep");
    inner.getComponent<engine::Canvas>()->setEnabled(true);
    EXPECT_EQ(hitAt({500, 500}), "OnInner");
    // With Inner switched on, the order runs from the nested canvas to the one around it and then
    // to the earlier sibling. The first entry was already checked by the line above.
    const auto all = engine::EventSystem::current()->raycastAll({500, 500});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].gameObject->name(), "OnFirst");
    EXPECT_EQ(all[2].gameObject->name(), "OnSecond");
}

} // namespace
} // namespace sagebrush::test
