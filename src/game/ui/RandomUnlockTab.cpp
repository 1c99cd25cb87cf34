/*
 * Drives a three-page tab of unlockable cells: it draws a random unowned cell for a price,
 * switches between owned ones and slides the pages. buyRandom pays and grants at once, then hands
 * the candidates to a flicker routine that is display only and finishes in endPick.
 * _randomAlreadyStart blocks buying and switching while that runs, and _tweenStart does the same
 * for slides. Marks are refreshed in two steps: closeAllSelected switches highlights off, then
 * openAccessSkin switches on what is owned and selected.
 */
#include "game/ui/RandomUnlockTab.h"

#include "engine/ComponentRegistry.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/anim/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace game {
namespace {

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* live = object.get()) {
        live->setActive(active);
    }
}

void setInteractable(engine::Transform* holder, bool interactable) {
    if (holder == nullptr) {
        return;
    }
    if (engine::Button* button = holder->gameObject().getComponentInChildren<engine::Button>(true)) {
        button->setInteractable(interactable);
    }
}

} // namespace

// Reads the id from the last two characters, skipping underscores: a name ending in "_7" gives 7
// and one ending in "12" gives 12. Any other non-digit there, a name shorter than two characters,
// or two underscores gives -1. Longer numbers are cut, so "123" would read as 23.
int RandomUnlockTab::cellId(std::string_view cellName) noexcept {
    if (cellName.size() < 2) {
        return -1;
    }
    int id = 0;
    bool digits = false;
    for (const char c : cellName.substr(cellName.size() - 2)) {
        if (c == '_') {
            continue;
        }
        if (c < '0' || c > '9') {
            return -1;
        }
        id = id * 10 + (c - '0');
        digits = true;
    }
    return digits ? id : -1;
}

// The price grows by step for each owned cell and stays between kBasePrice and maxPrice. With a
// step of 100 and three owned, it is kBasePrice + 300 unless maxPrice is lower. A negative count
// is treated as zero. maxPrice must not be below kBasePrice, because std::clamp requires ordered
// bounds.
int RandomUnlockTab::priceFor(int ownedFirstPages, int step, int maxPrice) noexcept {
    const int owned = std::clamp(ownedFirstPages, 0, kFirstThirdPageId);
    return std::clamp(kBasePrice + owned * step, kBasePrice, maxPrice);
}

void RandomUnlockTab::OnEnable() {
    if (engine::Transform* parent = transform().parent()) {
        if (engine::Transform* faceMark = parent->find("Attention_face")) {
            faceMark->gameObject().setActive(faceAffordable());
        }
    }
    openAccessSkin();
}

void RandomUnlockTab::OnDisable() {
    // Switched away in the middle of the flicker: the winner is already owned and paid for, so only the controls
    // the flicker held come back.
    if (_randomAlreadyStart) {
        // The routine is stopped before endPick, which clears the _pick handle needed to stop it.
        stopRoutine(_pick);
        endPick(false); // the next showing redraws
    }
}

engine::GameObject* RandomUnlockTab::mark(const engine::GameObject& cell, const char* name) {
    engine::Transform* child = cell.transform().find(name);
    return child != nullptr ? &child->gameObject() : nullptr;
}

// Finds a cell by its exact name, prefix plus unpadded number. Ids from kFirstThirdPageId up are
// looked for on the third page alone; lower ids are tried on the first page and then the second.
// Returns null when the page or the cell is absent, so callers have to check.
engine::GameObject* RandomUnlockTab::cellOf(int id) const {
    const std::string name = std::string(cellPrefix()) + std::to_string(id);
    const auto in = [&name](const engine::Ref<engine::GameObject>& page) -> engine::GameObject* {
        const engine::GameObject* live = page.get();
        engine::Transform* cell = live != nullptr ? live->transform().find(name) : nullptr;
        return cell != nullptr ? &cell->gameObject() : nullptr;
    };
    if (id >= kFirstThirdPageId) {
        return in(listItem_3);
    }
    engine::GameObject* cell = in(listItem_1);
    return cell != nullptr ? cell : in(listItem_2);
}

// Ids from kFirstThirdPageId up are left out of the count, so owning them does not raise the
// price. _costNextOpen is updated even when the label is missing, and it is this field, not the
// text, that buyRandom compares with the money.
void RandomUnlockTab::updatePrice() {
    int owned = 0;
    for (int id = 0; id < kFirstThirdPageId; ++id) {
        owned += owns(id) ? 1 : 0;
    }
    _costNextOpen = priceFor(owned, priceStep(), priceMax());
    // The player reads the price off the unlock button.
    if (engine::Transform* label = transform().find("Button_unlock_random/txt_VALUE")) {
        if (engine::Text* price = label->gameObject().getComponent<engine::Text>()) {
            price->setText(std::to_string(_costNextOpen));
        }
    }
}

// Unowned cells are skipped and no mark is switched off here, so a caller that changes the
// selection must run closeAllSelected first or the old highlight remains.
void RandomUnlockTab::openAccessSkin() {
    const int current = selected();
    for (int id = 0; id < kIdCount; ++id) {
        if (!owns(id)) {
            continue;
        }
        if (const engine::GameObject* cell = cellOf(id)) {
            if (engine::GameObject* open = mark(*cell, "Open")) {
                open->setActive(true);
            }
            if (engine::GameObject* selection = mark(*cell, "Selection"); selection != nullptr && id == current) {
                selection->setActive(true);
            }
        }
    }
    updatePrice();
    redrawPreview();
}

void RandomUnlockTab::closeAllSelected() {
    for (const engine::Ref<engine::GameObject>* page : {&listItem_1, &listItem_2, &listItem_3}) {
        const engine::GameObject* live = page->get();
        if (live == nullptr) {
            continue;
        }
        for (engine::Transform* cell : live->transform().children()) {
            if (engine::GameObject* selection = mark(cell->gameObject(), "Selection")) {
                selection->setActive(false);
            }
        }
    }
}

void RandomUnlockTab::setPickControls(bool interactable) {
    setInteractable(transform().find("Button_arrow_l"), interactable);
    setInteractable(transform().find("Button_arrow_r"), interactable);
    setInteractable(transform().find(otherTabButton()), interactable);
    if (engine::Transform* parent = transform().parent()) {
        setInteractable(parent->find("Button_close"), interactable);
    }
}

void RandomUnlockTab::buyRandom() {
    if (_randomAlreadyStart || money() < _costNextOpen) {
        return;
    }
    const engine::GameObject* first = listItem_1.get();
    // The draw uses the first page when it is active and otherwise the second. Pages are read
    // through activeSelf, not through _dotCount.
    listTmp = first != nullptr && first->activeSelf() ? listItem_1 : listItem_2;
    const engine::GameObject* page = listTmp.get();
    if (page == nullptr) {
        return;
    }
    std::vector<engine::Ref<engine::GameObject>> candidates;
    for (engine::Transform* cell : page->transform().children()) {
        const std::string& name = cell->gameObject().name();
        if (!name.starts_with(cellPrefix())) {
            continue;
        }
        const int id = cellId(name);
        const engine::GameObject* open = mark(cell->gameObject(), "Open");
        // A cell already showing its "Open" mark is excluded as well as an owned one, and the id
        // limit keeps third-page cells out of the draw.
        if (id < 0 || id >= kFirstThirdPageId || owns(id) || (open != nullptr && open->activeSelf())) {
            continue;
        }
        candidates.emplace_back(cell->gameObject());
    }
    if (candidates.empty()) {
        return;
    }
    const engine::Ref<engine::GameObject> winner =
        candidates.size() == 1
            ? candidates.front()
            : candidates[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(candidates.size())))];
    // The winner is settled here, before any animation, so the flicker cannot change the result.
    const int id = cellId(winner->name());
    closeAllSelected();
    // Paid and granted together: nothing that happens to the flicker below can take one without the other.
    pay(_costNextOpen);
    grant(id);
    // Runs after pay, because it overwrites the price that was just charged, and after grant, so
    // that the new cell counts towards the next one.
    updatePrice();
    granted(id, _costNextOpen);
    // With a single candidate there is nothing to flicker between, so the cell opens at once and
    // the controls are never locked.
    if (candidates.size() == 1) {
        if (engine::GameObject* open = mark(*winner, "Open")) {
            open->setActive(true);
        }
        openAccessSkin();
        return;
    }
    _randomAlreadyStart = true;
    setPickControls(false);
    _pick = startRoutine(flicker(std::move(candidates), winner));
}

// Both arguments are taken by value, so they live in the coroutine and outlast the buyRandom call
// that started it. Each pass clears the previous highlight, lights another cell and waits
// kDrawSeconds. The winner's "Open" mark therefore appears one wait after its highlight.
engine::Routine RandomUnlockTab::flicker(std::vector<engine::Ref<engine::GameObject>> candidates,
                                         engine::Ref<engine::GameObject> winner) {
    engine::Ref<engine::GameObject> previous;
    for (int draw = 1; draw <= kDraws; ++draw) {
        if (engine::GameObject* shown = previous.get()) {
            if (engine::GameObject* selection = mark(*shown, "Selection")) {
                selection->setActive(false);
            }
        }
        // The last draw lands on the cell that was bought.
        previous =
            draw == kDraws
                ? winner
                : candidates[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(candidates.size())))];
        if (engine::GameObject* shown = previous.get()) {
            if (engine::GameObject* selection = mark(*shown, "Selection")) {
                selection->setActive(true);
            }
        }
        co_await engine::Wait{kDrawSeconds};
    }
    if (engine::GameObject* cell = winner.get()) {
        if (engine::GameObject* open = mark(*cell, "Open")) {
            open->setActive(true);
        }
    }
    endPick(true);
}

// Shared end of a draw, reached from flicker when it completes and from OnDisable when it is cut
// short. Both paths must release the flag and the buttons, or the tab would stay locked.
void RandomUnlockTab::endPick(bool redraw) {
    _randomAlreadyStart = false;
    _pick = {};
    setPickControls(true);
    // A highlight the flicker left on a losing cell would stay lit: the refresh only switches marks on.
    closeAllSelected();
    if (redraw) {
        openAccessSkin();
    }
}

void RandomUnlockTab::swichSkin(int val) {
    // A locked cell is only a picture of what a draw may bring: wearing it would give it away.
    if (_randomAlreadyStart || !owns(val)) {
        return;
    }
    // The selecting call comes before select, so it runs ahead of the change. The highlights are
    // redrawn last, because openAccessSkin reads selected() to decide which cell to light.
    selecting(val);
    closeAllSelected();
    select(val);
    openAccessSkin();
}

void RandomUnlockTab::startTweenRight() {
    slide(true);
}

void RandomUnlockTab::startTweenLeft() {
    slide(false);
}

void RandomUnlockTab::slide(bool next) {
    if (_tweenStart) {
        return;
    }
    const std::array<engine::Ref<engine::GameObject>, 3> pages{listItem_1, listItem_2, listItem_3};
    const int visible = std::clamp(_dotCount, 1, 3);
    // Pages are numbered from 1 and wrap around. Going forward, 1 leads to 2 and 3 leads to 1;
    // going back, 1 gives (1 + 1) % 3 + 1 = 3 and 2 gives 1.
    const int incoming = next ? visible % 3 + 1 : (visible + 1) % 3 + 1;
    engine::GameObject* outgoing = pages[static_cast<std::size_t>(visible - 1)].get();
    engine::GameObject* arriving = pages[static_cast<std::size_t>(incoming - 1)].get();
    if (outgoing == nullptr || arriving == nullptr) {
        return;
    }
    // Hiding every page first leaves just the two moving ones visible, whatever was active before.
    for (const engine::Ref<engine::GameObject>& page : pages) {
        setActive(page, false);
    }
    outgoing->setActive(true);
    arriving->setActive(true);
    _tweenStart = true;
    // Going forward, the new page starts at +kPageShift and the old one leaves towards
    // -kPageShift; going back mirrors both.
    const float side = next ? 1.0f : -1.0f;
    outgoing->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    arriving->transform().setLocalPosition({side * kPageShift, 0.0f, 0.0f});
    const engine::Ref<engine::GameObject> leaving(*outgoing);
    const engine::Ref<RandomUnlockTab> self(this);
    engine::Tweens::localMove(outgoing->transform(), {-side * kPageShift, 0.0f, 0.0f}, slideSeconds)
        .setTarget(*outgoing)
        .onComplete([leaving, self] {
            if (engine::GameObject* page = leaving.get()) {
                page->setActive(false);
            }
            if (RandomUnlockTab* tab = self.get()) {
                tab->_tweenStart = false;
            }
        });
    engine::Tweens::localMove(arriving->transform(), {0.0f, 0.0f, 0.0f}, slideSeconds).setTarget(*arriving);
    // The page number changes as the slide starts, not when it ends, so the dots below already
    // show the arriving page during the movement.
    _dotCount = incoming;
    const std::array<std::pair<engine::Ref<engine::GameObject>, engine::Ref<engine::GameObject>>, 3> dots{
        std::pair{_dot1_enable, _dot1_disable}, std::pair{_dot2_enable, _dot2_disable},
        std::pair{_dot3_enable, _dot3_disable}};
    for (int dot = 1; dot <= 3; ++dot) {
        const auto& [lit, unlit] = dots[static_cast<std::size_t>(dot - 1)];
        setActive(lit, dot == _dotCount);
        setActive(unlit, dot != _dotCount);
    }
}

void RandomUnlockTab::describeTab(engine::ComponentDescriptor& descriptor) {
    descriptor.field("_dot1_enable", &RandomUnlockTab::_dot1_enable)
        .field("_dot2_enable", &RandomUnlockTab::_dot2_enable)
        .field("_dot3_enable", &RandomUnlockTab::_dot3_enable)
        .field("_dot1_disable", &RandomUnlockTab::_dot1_disable)
        .field("_dot2_disable", &RandomUnlockTab::_dot2_disable)
        .field("_dot3_disable", &RandomUnlockTab::_dot3_disable)
        .field("listItem_1", &RandomUnlockTab::listItem_1)
        .field("listItem_2", &RandomUnlockTab::listItem_2)
        .field("listItem_3", &RandomUnlockTab::listItem_3)
        .field("riffleConteyner", &RandomUnlockTab::riffleConteyner)
        .field("slideSeconds", &RandomUnlockTab::slideSeconds)
        .method("buyRandom", &RandomUnlockTab::buyRandom)
        .method("swichSkin", &RandomUnlockTab::swichSkin)
        .method("startTweenLeft", &RandomUnlockTab::startTweenLeft)
        .method("startTweenRight", &RandomUnlockTab::startTweenRight)
        .method("openAccessSkin", &RandomUnlockTab::openAccessSkin)
        .method("checkAttampt", &RandomUnlockTab::checkAttampt);
}

} // namespace game
