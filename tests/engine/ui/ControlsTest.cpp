/*
 * Tests the rules that sliders, toggles, dropdowns, images, texts, layout groups and scroll views
 * keep for their own state. Most tests record the change events in a list and compare the whole
 * list, which catches missing, repeated and misordered events in one check. Values are set both by
 * code and by simulated fingers, and finger input needs an engine step before its effect can be
 * read. Positions are screen pixels on a 1080 by 1920 canvas with y growing upwards.
 */
#include "UiScene.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerActions.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <cmath>
#include <limits>

namespace sagebrush::test {
namespace {

using engine::GameObject;

class Controls : public UiScene {};

TEST_F(Controls, SliderKeepsItsValueInBoundsAndReportsOnlyChanges) {
    GameObject& root = canvas("Canvas");
    auto& slider = element("Slider", root, {540, 500}, {400, 40}).addComponent<engine::Slider>();
    std::vector<float> changes;
    slider.onValueChanged().addListener([&changes](float value) { changes.push_back(value); });

    // The maximum is raised first, because values are clamped to the range in force when they are
    // set.
    slider.setMaxValue(45.0f);
    slider.setWholeNumbers(true);
    slider.setValue(4.0f);
    slider.setValue(4.0f);
    slider.setValue(4.4f); // rounds back to 4: no change
    slider.setValue(80.0f);
    slider.setValue(-3.0f);
    // NaN compares false with everything, so a plain clamp would let it through. Here the value
    // stays at 0 and no event is sent.
    slider.setValue(std::numeric_limits<float>::quiet_NaN());
    // Six calls give three events: 4 is new, the second 4 and the rounded 4.4 change nothing, 80
    // stops at 45, -3 stops at 0 and NaN is silent.
    EXPECT_EQ(changes, (std::vector<float>{4.0f, 45.0f, 0.0f}));

    changes.clear();
    // Rounding halves upwards would give 3 and 4 here, not 2 and 4.
    slider.setValue(2.5f); // halves go to even
    slider.setValue(3.5f);
    EXPECT_EQ(changes, (std::vector<float>{2.0f, 4.0f}));

    // Lowering the maximum below the value pulls the value down and says so.
    changes.clear();
    slider.setValue(41.0f);
    slider.setMaxValue(7.0f);
    EXPECT_EQ(slider.value(), 7.0f);
    // A maximum equal to the minimum is allowed and leaves 0 as the sole value, reported as one
    // more change.
    slider.setMaxValue(0.0f);
    EXPECT_EQ(changes, (std::vector<float>{41.0f, 7.0f, 0.0f}));
    slider.setValueWithoutNotify(0.0f);

    // A press picks the value under the finger: three quarters along a 0..40 slider.
    slider.setMaxValue(40.0f);
    changes.clear();
    // The slider spans x 340..740, so x = 640 is 300 / 400 = 0.75 of the way and 0.75 * 40 = 30.
    // The value changes on the press, without waiting for a release.
    input().pressFinger(0, {640, 500});
    engine().step();
    EXPECT_EQ(changes, (std::vector<float>{30.0f}));
    // The control is switched off while the finger is still down. The move to the right end would
    // otherwise set 40.
    slider.setInteractable(false);
    input().moveFinger(0, {740, 500});
    engine().step();
    EXPECT_EQ(slider.value(), 30.0f) << "a control that is not interactable ignores the drag";
}

TEST_F(Controls, TogglesFlipOnClickAndGroupsKeepOneOn) {
    GameObject& root = canvas("Canvas");
    auto& group = root.addComponent<engine::ToggleGroup>();
    std::vector<std::string> changes;
    // Builds a toggle and logs its changes under its name. The name is captured by value because
    // the listener outlives this call, while the shared list is captured by reference.
    auto makeToggle = [&](const std::string& name, float x, bool on) -> engine::Toggle& {
        auto& toggle = element(name, root, {x, 500}, {100, 100}).addComponent<engine::Toggle>();
        // The starting state is set silently, so that the log holds nothing but changes made by
        // the test.
        toggle.setIsOnWithoutNotify(on);
        toggle.onValueChanged().addListener(
            [&changes, name](bool value) { changes.push_back(name + (value ? " on" : " off")); });
        return toggle;
    };
    engine::Toggle& sound = makeToggle("Sound", 200, true);
    sound.setIsOn(true);
    EXPECT_TRUE(changes.empty()) << "no change, no event";
    // This toggle has no group, so a click may switch it off.
    ASSERT_TRUE(engine::ui::click("Canvas/Sound"));
    EXPECT_FALSE(sound.isOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"Sound off"}));

    changes.clear();
    engine::Toggle& a = makeToggle("A", 400, true);
    engine::Toggle& b = makeToggle("B", 600, false);
    a.setGroup(engine::Ref<engine::ToggleGroup>(group));
    b.setGroup(engine::Ref<engine::ToggleGroup>(group));
    ASSERT_TRUE(engine::ui::click("Canvas/B"));
    EXPECT_TRUE(b.isOn());
    EXPECT_FALSE(a.isOn());
    // The group switches the old toggle off before the new one reports that it is on, so a
    // listener never hears of two toggles on at once.
    EXPECT_EQ(changes, (std::vector<std::string>{"A off", "B on"}));
    // The click still counts as reached although the group refuses the change; the result tells
    // about delivery, not about the toggle's state.
    ASSERT_TRUE(engine::ui::click("Canvas/B"));
    EXPECT_TRUE(b.isOn()) << "the last toggle on stays on";
    group.setAllowSwitchOff(true);
    ASSERT_TRUE(engine::ui::click("Canvas/B"));
    EXPECT_FALSE(b.isOn());
}

TEST_F(Controls, DropdownValueStaysWithinItsOptions) {
    GameObject& root = canvas("Canvas");
    GameObject& box = element("DropdownLevel", root, {540, 900}, {300, 60});
    auto& caption = element("Label", box, {150, 30}, {300, 60}).addComponent<engine::Text>();
    auto& dropdown = box.addComponent<engine::Dropdown>();
    dropdown.setCaptionText(engine::Ref<engine::Text>(caption));
    std::vector<int> changes;
    dropdown.onValueChanged().addListener([&changes](int value) { changes.push_back(value); });

    dropdown.setValue(3);
    EXPECT_TRUE(changes.empty()) << "no options: the value stays 0";
    // Adding options refreshes the caption even though the value stays 0 and no event is sent.
    dropdown.addOptions({"Level_1", "Level_2", "Level_3"});
    EXPECT_EQ(caption.text(), "Level_1");
    dropdown.setValue(2);
    dropdown.setValue(2);
    // With three options the highest index is 2, so 9 becomes 2 and changes nothing, while -1
    // becomes 0 and is reported. That leaves 2 and 0 in the list.
    dropdown.setValue(9);
    dropdown.setValue(-1);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
    EXPECT_EQ(caption.text(), "Level_1");
    dropdown.clearOptions();
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_EQ(caption.text(), "");
}

TEST_F(Controls, FillAmountIsAlwaysWithinZeroAndOne) {
    GameObject& root = canvas("Canvas");
    auto& bar = *element("Bar", root, {540, 900}, {300, 60}).getComponent<engine::Image>();
    // Pairs of the amount given and the amount kept. NaN needs its own rule, since clamping by
    // comparison would keep it, and infinity counts as any other value above 1.
    const std::pair<float, float> cases[] = {{0.3f, 0.3f},
                                             {-0.5f, 0.0f},
                                             {1.7f, 1.0f},
                                             {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                             {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const auto& [given, kept] : cases) {
        bar.setFillAmount(given);
        EXPECT_EQ(bar.fillAmount(), kept) << given;
    }
}

TEST_F(Controls, RichTextCaptionsAreKeptAsWritten) {
    GameObject& root = canvas("Canvas");
    auto& label = element("Contract_text", root, {540, 900}, {300, 60}).addComponent<engine::Text>();
    const std::string caption = "<color=#A68463>CONTRACT </color><color=#FF7062>12</color>";
    label.setText(caption);
    EXPECT_EQ(label.text(), caption);
    EXPECT_EQ(label.visibleText(), "CONTRACT 12");
    // Known tags are dropped, but a lone "<" and a tag that is not recognised stay as ordinary
    // text.
    EXPECT_EQ(engine::Text::stripRichText("a < b <b>bold</b> <unknown>"), "a < b bold <unknown>");
}

TEST_F(Controls, LayoutGroupStacksRowsThatCanBeClickedAtOnce) {
    GameObject& root = canvas("Canvas");
    GameObject& list = GameObject::create("List", &root.transform());
    auto& listRect = list.addComponent<engine::RectTransform>();
    listRect.setSizeDelta({400, 1000}); // centred: pixels 340..740 x 460..1460
    auto& layout = list.addComponent<engine::LayoutGroup>();
    layout.setPadding({10, 10, 20, 0});
    layout.setSpacing({0, 5});
    // Sized up front because the buttons keep pointers to its elements; growing it later would
    // leave them dangling.
    std::vector<int> clicks(3, 0);
    for (int row = 0; row < 3; ++row) {
        // All rows start at the same position, so their places come from the layout alone.
        button("Row" + std::to_string(row), list, {0, 0}, {380, 100}, &clicks[static_cast<std::size_t>(row)]);
    }
    // No engine step comes before this click, so the layout must already be applied when the path
    // is looked up and hit.
    ASSERT_TRUE(engine::ui::click("Canvas/List/Row2"));
    EXPECT_EQ(clicks, (std::vector<int>{0, 0, 1}));
    const engine::Rect row2 =
        engine::ui::findByPath("Canvas/List/Row2")->getComponent<engine::RectTransform>()->screenRect();
    // Two rows of 100 + 5 and the top padding of 20 lie above Row2, so its top is 1460 - 20 - 210
    // = 1230 and its bottom 1130. The side padding of 10 gives x 350..730.
    EXPECT_EQ(row2, (engine::Rect{{350, 1460 - 20 - 2 * 105 - 100}, {730, 1460 - 20 - 2 * 105}}));

    layout.setKind(engine::LayoutKind::Grid);
    layout.setCellSize({100, 100});
    // The 380 pixels between the paddings could hold three cells, so it is this limit of two that
    // sends Row2 to the start of the second line, at x 350..450 and y 1235..1335.
    layout.setConstraintCount(2);
    layout.rebuild();
    EXPECT_EQ(engine::ui::findByPath("Canvas/List/Row2")->getComponent<engine::RectTransform>()->screenRect(),
              (engine::Rect{{350, 1460 - 20 - 5 - 200}, {450, 1460 - 20 - 5 - 100}}));
}

TEST_F(Controls, ScrollViewMovesItsContentWithinTheViewport) {
    GameObject& root = canvas("Canvas");
    GameObject& view = element("Scroll", root, {540, 960}, {400, 400}); // 340..740 x 760..1160
    GameObject& content = GameObject::create("Content", &view.transform());
    auto& contentRect = content.addComponent<engine::RectTransform>();
    contentRect.setAnchorMin({0, 1});
    contentRect.setAnchorMax({1, 1});
    contentRect.setPivot({0.5f, 1});
    contentRect.setSizeDelta({0, 1000}); // full width, 1000 tall, hanging from the top
    auto& scroll = view.addComponent<engine::ScrollRect>();
    scroll.setContent(engine::Ref<engine::RectTransform>(contentRect));
    scroll.setHorizontal(false);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);

    // The content is 600 pixels taller than the view. At position 1 its bottom edge is at 1160 -
    // 1000 = 160, at 0 it meets the view's bottom at 760, and at 0.5 it is at 460.
    scroll.setVerticalNormalizedPosition(0.0f);
    EXPECT_EQ(contentRect.screenRect().min.y, 760.0f);
    scroll.setVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.5f);

    // Dragging up by 120 pixels scrolls the content up by as much.
    const float before = contentRect.screenRect().min.y;
    input().pressFinger(0, {540, 900});
    engine().step();
    // The drag is split into two moves of 60 pixels, and the content must follow both in full,
    // from 460 to 580. That is still inside the 160..760 range, so clamping does not shorten it.
    input().moveFinger(0, {540, 960});
    engine().step();
    input().moveFinger(0, {540, 1020});
    engine().step();
    input().releaseFinger(0);
    engine().step();
    EXPECT_FLOAT_EQ(contentRect.screenRect().min.y, before + 120.0f);
}

} // namespace
} // namespace sagebrush::test
