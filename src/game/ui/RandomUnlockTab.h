#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ComponentDescriptor;
} // namespace engine

namespace game {

// A shop tab that sells skins drawn at random: hats with their outfits, or rifles. It shows the cells of three
// pages (ids 0..11 on the first two, 12..17 on the third), slides between them, draws a locked cell of the first
// page (or of the second when the first is not shown) for the current price and selects owned ones.
//
// The tab keeps nothing between showings: money, ownership and the selected item belong to the mode it sells in,
// which a subclass answers for (the level controller here, the arcade's controller in its own shop). A draw takes
// the money and grants the winner in the same step; the flicker that follows only shows the winner, so a tab that
// is switched off halfway has lost nothing and leaves no control disabled.
class RandomUnlockTab : public engine::Component {
public:
    static constexpr int kBasePrice = 800;
    static constexpr int kFirstThirdPageId = 12;
    static constexpr int kIdCount = 18;
    static constexpr int kDraws = 20;
    static constexpr float kDrawSeconds = 0.1f;
    static constexpr float kPageShift = 1200.0f;

    void OnEnable() override;
    void OnDisable() override;

    // The unlock button: draws a locked cell for the current price.
    void buyRandom();
    // A cell: selects that item (the cell decides what can be tapped).
    void swichSkin(int val);
    void startTweenLeft();
    void startTweenRight();
    // Redraws ownership, selection, the price and the preview.
    void openAccessSkin();
    // Kept for the level screen's money count-up; the tab redraws itself whenever it is shown.
    void checkAttampt() {}

    [[nodiscard]] int CostNextOpen() const noexcept { return _costNextOpen; }
    [[nodiscard]] bool RandomRunning() const noexcept { return _randomAlreadyStart; }
    [[nodiscard]] int DotCount() const noexcept { return _dotCount; }

    // The id a cell name carries: its last two characters without "_" ("Cell_char_7" -> 7, "Cell_trail_13" -> 13);
    // -1 when they hold no number.
    [[nodiscard]] static int cellId(std::string_view cellName) noexcept;
    // The random-unlock price for a number of owned items among ids 0..11.
    [[nodiscard]] static int priceFor(int ownedFirstPages, int step, int maxPrice) noexcept;

    engine::Ref<engine::GameObject> _dot1_enable;
    engine::Ref<engine::GameObject> _dot2_enable;
    engine::Ref<engine::GameObject> _dot3_enable;
    engine::Ref<engine::GameObject> _dot1_disable;
    engine::Ref<engine::GameObject> _dot2_disable;
    engine::Ref<engine::GameObject> _dot3_disable;
    engine::Ref<engine::GameObject> listItem_1;
    engine::Ref<engine::GameObject> listItem_2;
    engine::Ref<engine::GameObject> listItem_3;
    engine::Ref<engine::GameObject> riffleConteyner;
    float slideSeconds = 0.3f;

protected:
    // What the mode the tab sells in answers.
    [[nodiscard]] virtual int money() const = 0;
    [[nodiscard]] virtual bool owns(int id) const = 0;
    [[nodiscard]] virtual int selected() const = 0;
    virtual void pay(int price) = 0;
    // Owned and selected, written to the record.
    virtual void grant(int id) = 0;
    virtual void select(int id) = 0;
    // Price added per owned item among ids 0..11, and the highest price.
    [[nodiscard]] virtual int priceStep() const = 0;
    [[nodiscard]] virtual int priceMax() const = 0;
    [[nodiscard]] virtual std::string_view cellPrefix() const = 0;
    // The tab button under this tab that leads to the other random tab ("Tab_trails" under the hat tab).
    [[nodiscard]] virtual std::string_view otherTabButton() const = 0;
    // Whether the next face of the shop can be bought (the mark "Attention_face" beside the tabs).
    [[nodiscard]] virtual bool faceAffordable() const = 0;
    virtual void redrawPreview() = 0;
    // Reports; the price passed is the next unlock's.
    virtual void granted(int id, int nextPrice) {
        static_cast<void>(id);
        static_cast<void>(nextPrice);
    }
    virtual void selecting(int id) { static_cast<void>(id); }

    static void describeTab(engine::ComponentDescriptor& descriptor);

private:
    [[nodiscard]] engine::GameObject* cellOf(int id) const;
    [[nodiscard]] static engine::GameObject* mark(const engine::GameObject& cell, const char* name);
    void closeAllSelected();
    void setPickControls(bool interactable);
    void updatePrice();
    void endPick(bool redraw);
    void slide(bool next);
    engine::Routine flicker(std::vector<engine::Ref<engine::GameObject>> candidates,
                            engine::Ref<engine::GameObject> winner);

    int _dotCount = 1;
    int _costNextOpen = kBasePrice;
    bool _randomAlreadyStart = false;
    bool _tweenStart = false;
    engine::Ref<engine::GameObject> listTmp;
    engine::RoutineHandle _pick;
};

} // namespace game
