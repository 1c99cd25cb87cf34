/*
 * Runs the win window's gift box, which fills by some percent for each level won and, when full,
 * bursts into a bundle that the player takes or turns down. Animation steps drive it in order:
 * animEnd starts the fill, FilledAnimEnd triggers the burst and ExplosivAnimEnd opens the bundle
 * window for the prize at the head of the controller's queue, or for two upgrades if there is no
 * usable prize. birdEnabled then grants the bundle, or cancelBandle puts it off; both save the
 * game. The flags _isExprosiv, _bundleOpen and _answered carry the state between these calls, so a
 * step that comes too early or twice does nothing. Meanwhile a polling routine keeps a countdown
 * lock over the take button until a rewarded ad is loaded.
 */
#include "game/ui/VictoryUI.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hero/RiflesTemplates.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/level/LevelNumber.h"
#include "game/level/MyDebug.h"
#include "game/level/StaticSetting.h"
#include "game/services/MaxAds.h"
#include "game/ui/MainUI.h"
#include "game/ui/TweenAlpha.h"
#include "game/ui/UpdateUI.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>

namespace game {
namespace {

// Preview models are moved to this layer after they are instantiated.
constexpr int kPreviewLayer = 15;
constexpr int kFullBox = 100;
constexpr int kBigRifles = 12; // rifles from this id on are modelled at another scale
constexpr float kLockStep = 1.0f;
constexpr float kLockRefresh = 3.0f;
// The bundle captions "+12", "+10" and "+15" and the event names "reload_12" and "aim_12" are
// written out as literals, so a change to these amounts has to be repeated there.
constexpr float kSpeedUpgrade = 12.0f;
constexpr float kHealthUpgrade = 10.0f;
constexpr float kDamageUpgrade = 15.0f;

// A Prize returned by parsePrize has one of the two kinds and an id inside that kind's range, so
// later code can use the id as an index after checking just the upper bound of its own table.
struct Prize {
    std::string kind; // "skin" or "rifle"
    int id = 0;
};

// "skin,3" or "rifle,14"; anything else is no prize (a damaged record must not grant a made-up item).
std::optional<Prize> parsePrize(const std::string& entry) {
    // The split is at the first comma, so "rifle,1,2" leaves "1,2" as the number and fails below,
    // where parsing stops at the second comma before reaching the end.
    const std::size_t comma = entry.find(',');
    if (comma == std::string::npos) {
        return std::nullopt;
    }
    Prize prize;
    prize.kind = entry.substr(0, comma);
    const char* first = entry.data() + comma + 1;
    const char* last = entry.data() + entry.size();
    // from_chars does not skip leading spaces, so they are stepped over here: "rifle, 14" is
    // accepted. A trailing space is not skipped and makes the entry invalid.
    while (first < last && *first == ' ') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, prize.id);
    // An empty or overflowing number sets error, and text after the digits leaves end short of
    // last. The kind must match exactly, including case.
    if (error != std::errc{} || end != last || (prize.kind != "skin" && prize.kind != "rifle")) {
        return std::nullopt;
    }
    // Each kind has its own id range. from_chars accepts a minus sign, so "skin,-1" gets this far
    // and is turned away by the lower bound.
    const int count = prize.kind == "skin" ? static_cast<int>(Save::SkinPersCount) : Save::RifleIdCount;
    if (prize.id < 0 || prize.id >= count) {
        return std::nullopt;
    }
    return prize;
}

// Returns null when the path leads nowhere; the two setters below then do nothing, so a window
// authored without one of the parts still opens.
engine::GameObject* childObject(const engine::GameObject& root, const char* path) {
    engine::Transform* child = root.transform().find(path);
    return child != nullptr ? &child->gameObject() : nullptr;
}

void setChildActive(const engine::GameObject& root, const char* path, bool active) {
    if (engine::GameObject* child = childObject(root, path)) {
        child->setActive(active);
    }
}

void setChildText(const engine::GameObject& root, const char* path, const std::string& text) {
    if (engine::GameObject* child = childObject(root, path)) {
        if (engine::Text* label = child->getComponent<engine::Text>()) {
            label->setText(text);
        }
    }
}

// A destroyed object can still be listed among the children while its destruction is pending.
// Skipping those yields the model that is really on display, or null for an empty holder.
engine::GameObject* firstStandingChild(const engine::GameObject& holder) {
    for (engine::Transform* child : holder.transform().children()) {
        if (!child->gameObject().isDestroyPending()) {
            return &child->gameObject();
        }
    }
    return nullptr;
}

// Plays the fade on the window's "White" child; hideFillBox uses a different TweenAlpha, the one
// on the window itself.
void fadeIn(const engine::GameObject& window) {
    if (engine::GameObject* white = childObject(window, "White")) {
        if (TweenAlpha* fade = white->getComponent<TweenAlpha>()) {
            fade->PlayForward();
        }
    }
}

} // namespace

// Called by both Start and animEnd, so the references are ready whichever runs first. The flag is
// set before the lookups, so a part that is not found stays null and is not searched for again.
void VictoryUI::takeReferences() {
    if (_referencesTaken) {
        return;
    }
    _referencesTaken = true;
    _gc = GameController::gameController;
    _ads = EntitiesLocator::Instance().maxAds;
    if (const GameController* controller = _gc.get()) {
        _mainUI = controller->MainUI();
    }
    if (engine::GameObject* box = childObject(gameObject(), "Fill_box_bar")) {
        _fillBox = engine::Ref<engine::GameObject>(*box);
        _animFill = engine::Ref<engine::Animator>(box->getComponent<engine::Animator>());
        if (engine::GameObject* label = childObject(*box, "PERCENT_Text")) {
            _fillBoxText = engine::Ref<engine::Text>(label->getComponent<engine::Text>());
        }
        if (engine::GameObject* bar = childObject(*box, "Progress_bar_2")) {
            _fillBar = engine::Ref<engine::Image>(bar->getComponent<engine::Image>());
        }
    }
}

// Box percentages and the event's level number belong to the level before the controller's current
// one. Without a controller the result is 0.
int VictoryUI::wonLevel() const {
    const GameController* controller = _gc.get();
    return controller != nullptr ? LevelNumber::previous(controller->CurrLevel()) : 0;
}

void VictoryUI::showPercent(int value) {
    if (engine::Text* label = _fillBoxText.get()) {
        label->setText(std::to_string(std::clamp(value, 0, kFullBox)) + "%");
    }
}

// Puts the box at the percentage it had before this win, so that the fill started by animEnd has a
// place to grow from. With a start of 40 the bar gets 0.4 and the label "40%".
void VictoryUI::Start() {
    takeReferences();
    showPercent(0);
    const int start = StaticSetting::getCurrLevelFilBoxProcent(wonLevel(), "start");
    // A full bar starts the next block from an empty box.
    const int shown = start >= kFullBox ? 0 : start;
    if (engine::Image* bar = _fillBar.get()) {
        bar->setFillAmount(static_cast<float>(shown) / 100.0f);
    }
    showPercent(shown);
    // A box that will burst holds the claim from the moment the window opens: a claim before the fill would load
    // the next level and lose the prize.
    if (StaticSetting::getCurrLevelFilBoxProcent(wonLevel(), "end") >= kFullBox) {
        if (MainUI* ui = _mainUI.get()) {
            ui->blockButtonFilledConteyner();
        }
    }
}

// _filling is not cleared when the fill ends, so a repeat of the animation event cannot start a
// second routine on the same bar.
void VictoryUI::animEnd() {
    takeReferences();
    if (_filling) {
        return;
    }
    _filling = true;
    // The end value is capped at 100, which also makes the equality test below enough to detect a
    // full box: an end of 120 becomes 100 and counts as a burst.
    const int target = std::min(StaticSetting::getCurrLevelFilBoxProcent(wonLevel(), "end"), kFullBox);
    if (engine::Animator* animator = _animFill.get()) {
        animator->setTrigger("isFill");
    }
    if (target == kFullBox) {
        if (MainUI* ui = _mainUI.get()) {
            ui->blockButtonFilledConteyner();
        }
        // This flag lets FilledAnimEnd and ExplosivAnimEnd go on; for a box that is not full both
        // return at once.
        _isExprosiv = true;
    }
    startRoutine(fill(target));
}

// Raises the bar by one percent per frame, so its duration depends on the distance and the frame
// rate: going from 40 to 65 takes 25 steps. The starting point is read back from the bar itself,
// which Start must have set.
engine::Routine VictoryUI::fill(int target) {
    const engine::Image* bar = _fillBar.get();
    // The small addition makes up for float rounding before the cast cuts off the fraction: a
    // product of 28.9995 becomes 29.0005 and gives 29 instead of 28.
    int value = bar != nullptr ? static_cast<int>(bar->fillAmount() * 100.0f + 0.001f) : 0;
    // Never backwards: a start above the target stays where it is.
    if (value >= target) {
        showPercent(target);
        co_return;
    }
    while (value < target) {
        ++value;
        // The bar is fetched again on every step because the routine is suspended between frames
        // and the image may be gone by then.
        if (engine::Image* live = _fillBar.get()) {
            live->setFillAmount(static_cast<float>(value) / 100.0f);
        }
        showPercent(value);
        co_await engine::NextFrame{};
    }
}

void VictoryUI::FilledAnimEnd() {
    if (!_isExprosiv) {
        return;
    }
    if (engine::Animator* animator = _animFill.get()) {
        animator->setTrigger("isExplosive");
    }
}

// Chooses the window from the head of the prize queue. The entry stays in the queue here;
// birdEnabled removes it when the bundle is granted, and cancelBandle moves it to the back.
void VictoryUI::ExplosivAnimEnd() {
    // One burst per level, even if the animation plays again.
    if (!_isExprosiv || _bundleOpen || _answered) {
        return;
    }
    GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    const std::vector<std::string>& queue = controller->QueueBandle();
    std::optional<Prize> prize;
    if (!queue.empty()) {
        prize = parsePrize(queue.front());
        if (!prize) {
            MyDebug::LogError("Gift-box prize \"" + queue.front() + "\" is not a prize; offering upgrades");
        }
    }
    engine::GameObject* window = (prize ? FillWindows : FillWindows_notSkin).get();
    if (window == nullptr) {
        MyDebug::LogError("The win window has no bundle window");
        // Start and animEnd blocked the claim for this burst. With no window to answer, the block
        // has to be lifted here or the player could not leave the level; _answered then stops
        // further attempts.
        if (MainUI* ui = _mainUI.get()) {
            ui->UnblockButtonFilledConteyner();
        }
        _answered = true;
        return;
    }
    // True for a rifle as well as a skin: it means that the bundle holds a queued prize, and both
    // answers branch on it.
    _isSkin = prize.has_value();
    window->setActive(true);
    if (prize) {
        fillPrizeWindow(*window, prize->kind, prize->id);
    } else {
        fillPrizelessWindow(*window);
    }
    fadeIn(*window);
    _lockAdsButton = engine::Ref<engine::GameObject>(childObject(*window, "LOCK"));
    if (!_isSkin) {
        if (engine::GameObject* lock = _lockAdsButton.get()) {
            lock->setActive(false);
        }
    }
    // From here on birdEnabled and cancelBandle accept an answer, and a delayed lock refresh may
    // restart the poll.
    _bundleOpen = true;
    // The burst has used up the full box, so the display returns to empty, the same state that
    // Start shows for a block starting at 100.
    if (engine::Image* bar = _fillBar.get()) {
        bar->setFillAmount(0.0f);
    }
    showPercent(0);
    startLockCheck();
}

// A prize bundle is one item plus one speed upgrade. The controller's flag picks reload or aim,
// and the icon of the one not offered is switched off, which relies on both icons being active in
// the scene.
void VictoryUI::fillPrizeWindow(engine::GameObject& window, const std::string& kind, int id) {
    const GameController* controller = _gc.get();
    const bool reload = controller != nullptr && controller->IsReloadUpdateBundle();
    setChildActive(window, reload ? "Prize_bar/Skills_icon/aim" : "Prize_bar/Skills_icon/reload", false);
    setChildText(window, "Prize_bar/SKILL_NAME_text", reload ? reloadCaption : aimCaption);
    setChildText(window, "Prize_bar/SKILL_COUNT", "+12");
    if (kind == "skin") {
        setChildText(window, "Prize_bar/NEW_WEAPON_text", newSkinCaption);
        previewSkin(id);
    } else {
        setChildText(window, "Prize_bar/NEW_WEAPON_text", newRifleCaption);
        previewRifle(id);
    }
}

// Without a prize the bundle holds two upgrades: health or damage in slot 1, reload or aim in slot
// 2. birdEnabled reads the same two flags again to decide what to grant, so they must not change
// while the window is open.
void VictoryUI::fillPrizelessWindow(engine::GameObject& window) {
    const GameController* controller = _gc.get();
    const bool reload = controller != nullptr && controller->IsReloadUpdateBundle();
    const bool heal = controller != nullptr && controller->IsHealUpdateBundle();
    setChildActive(window, reload ? "Prize_bar/Skills_icon_2/aim" : "Prize_bar/Skills_icon_2/reload", false);
    setChildText(window, "Prize_bar/SKILL_NAME_2", reload ? reloadCaption : aimCaption);
    setChildText(window, "Prize_bar/SKILL_COUNT_2", "+12");
    setChildActive(window, heal ? "Prize_bar/Skills_icon_1/damage" : "Prize_bar/Skills_icon_1/heal", false);
    setChildText(window, "Prize_bar/SKILL_NAME_1", heal ? healthCaption : damageCaption);
    setChildText(window, "Prize_bar/SKILL_COUNT_1", heal ? "+10" : "+15");
}

// Dresses the preview hero in the skin: a new hat and a new cloth texture. The rifle holder is
// hidden because the window previews one item at a time.
void VictoryUI::previewSkin(int id) {
    const GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    if (engine::GameObject* rifles = riffleConteyner.get()) {
        rifles->setActive(false);
    }
    if (engine::GameObject* holder = hatConteyner.get()) {
        // The old hat is looked up before the new one is added, otherwise the search might return
        // the new one. It is destroyed once a replacement exists, so a missing prefab leaves the
        // old hat in place.
        engine::GameObject* old = firstStandingChild(*holder);
        if (id < static_cast<int>(controller->allHeroHadMaterial.size())) {
            if (const engine::Prefab* hat = controller->allHeroHadMaterial[static_cast<std::size_t>(id)].get()) {
                engine::instantiate(*hat, &holder->transform()).setLayer(kPreviewLayer);
                if (old != nullptr) {
                    engine::destroy(*old);
                }
            }
        }
    }
    if (engine::SkinnedMeshRenderer* cloth = clothMesh.get()) {
        const std::vector<std::shared_ptr<engine::Material>>& materials = cloth->materials();
        // The cloth texture goes on the second material, so the mesh needs at least two; with
        // fewer, the cloth keeps its look.
        if (materials.size() > 1 && materials[1] && id < static_cast<int>(controller->allHeroCloathText.size())) {
            materials[1]->setTexture(
                "_MainTex", engine::Texture::find(controller->allHeroCloathText[static_cast<std::size_t>(id)]));
        }
    }
}

// Shows the rifle in place of the hero. The hero is hidden before the model is looked up, so he
// stays hidden even when no model is found.
void VictoryUI::previewRifle(int id) {
    engine::GameObject* holder = riffleConteyner.get();
    if (holder == nullptr) {
        return;
    }
    if (engine::Transform* parent = holder->transform().parent()) {
        if (engine::Transform* hero = parent->find("containeHero")) {
            hero->gameObject().setActive(false);
        }
    }
    const RiflesTemplates* table = RiflesTemplates::Instance.get();
    const HeroRifles* row = table != nullptr ? table->GetRifle(id) : nullptr;
    const engine::Prefab* model = row != nullptr && !row->weaponPrefab.empty() ? row->weaponPrefab.get() : nullptr;
    if (model == nullptr) {
        MyDebug::LogError("No rifle model to preview for rifle " + std::to_string(id));
        return;
    }
    engine::GameObject* old = firstStandingChild(*holder);
    engine::GameObject& rifle = engine::instantiate(*model, &holder->transform());
    rifle.setLayer(kPreviewLayer);
    for (engine::Transform* child : rifle.transform().children()) {
        child->gameObject().setLayer(kPreviewLayer);
    }
    // The new rifle takes over the rotation and scale of the one it replaces, so the old one must
    // live until after this copy. With an empty holder the prefab's own values stay.
    if (old != nullptr) {
        rifle.transform().setRotation(old->transform().rotation());
        rifle.transform().setLocalScale(old->transform().localScale());
    }
    rifle.transform().setLocalPosition(glm::vec3(0.0f));
    // Has to come after the copied pose, since it overrides it: rifle 14 gets this fixed position,
    // scale and angles, while rifle 11 keeps the pose of the old model at the origin.
    if (id >= kBigRifles) {
        rifle.transform().setLocalPosition({0.0f, 33.1f, 0.0f});
        rifle.transform().setLocalScale(glm::vec3(125.0f));
        rifle.transform().setLocalEulerAngles({319.5f, 172.1f, 0.7f});
    }
    if (old != nullptr) {
        engine::destroy(*old);
    }
}

// --- Lock over the take button -----------------------------------------------------------------------------------

void VictoryUI::startLockCheck() {
    stopRoutine(_lockCheck);
    _lockCheck = startRoutine(checkButtonAds());
}

// Shows the lock with a 3, 2, 1 countdown and asks after each count whether a rewarded ad is
// loaded. If one is, the break leads back to the top, where the lock is hidden and the routine
// ends; if not, the count begins again at 3. It also ends when the window has no lock or the lock
// is being destroyed.
engine::Routine VictoryUI::checkButtonAds() {
    for (;;) {
        const MaxAds* ads = _ads.get();
        engine::GameObject* lock = _lockAdsButton.get();
        if (lock == nullptr || lock->isDestroyPending()) {
            co_return;
        }
        if (ads != nullptr && ads->getIsLoadRevard()) {
            lock->setActive(false);
            co_return;
        }
        lock->setActive(true);
        for (int count = 3; count >= 1; --count) {
            // The lock is fetched anew for each count, as it may have been destroyed during the
            // wait.
            if (engine::GameObject* live = _lockAdsButton.get()) {
                setChildText(*live, "Text", std::to_string(count));
            } else {
                co_return;
            }
            co_await engine::Wait{kLockStep};
            const MaxAds* now = _ads.get();
            if (now != nullptr && now->getIsLoadRevard()) {
                break;
            }
        }
    }
}

void VictoryUI::refreshButtonAds() {
    startRoutine(lockCheckLater());
}

engine::Routine VictoryUI::lockCheckLater() {
    co_await engine::Wait{kLockRefresh};
    // The bundle may have been answered during the wait; in that case the lock must not come back.
    if (_bundleOpen) {
        startLockCheck();
    }
}

// --- Answers -----------------------------------------------------------------------------------------------------

void VictoryUI::showFillAds() {
    if (MainUI* ui = _mainUI.get()) {
        ui->showFillAds();
    }
}

void VictoryUI::fillCancel() {
    if (MainUI* ui = _mainUI.get()) {
        ui->fillCancel();
    }
}

// Tells the open window by the prize window's own active flag, which works because ExplosivAnimEnd
// activates just one of the two. When the prize window is not active the other is returned, open
// or not, and it may be null.
engine::GameObject* VictoryUI::openWindow() const {
    engine::GameObject* prizeWindow = FillWindows.get();
    if (prizeWindow != nullptr && prizeWindow->activeSelf()) {
        return prizeWindow;
    }
    return FillWindows_notSkin.get();
}

// Advances the shown level of one upgrade kind by the same rule as the upgrade window: read three
// counters, let levelStep change them, write them back. Any kind other than "heal", "damage" and
// "reload" is taken as aim. It does not save; birdEnabled does that once at the end.
void VictoryUI::upgradeStep(const std::string& kind) {
    GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    UpdateUI::Counters counters;
    if (kind == "heal") {
        // The values must follow the field order of Counters: shown level, steps per level, steps
        // done.
        counters = {controller->HealLevelExp(), controller->HealLevelExpMax(), controller->HealLevelExpInner()};
    } else if (kind == "damage") {
        counters = {controller->DamageLevelExp(), controller->DamageLevelExpMax(), controller->DamageLevelExpInner()};
    } else if (kind == "reload") {
        counters = {controller->ReloadSpeedLevelExp(), controller->ReloadSpeedLevelExpMax(),
                    controller->ReloadSpeedLevelExpInner()};
    } else {
        counters = {controller->AimSpeedLevelExp(), controller->AimSpeedLevelExpMax(),
                    controller->AimSpeedLevelExpInner()};
    }
    // The returned value is the bar target for the upgrade window's animation; there is no such
    // bar here, so just the changed counters matter.
    static_cast<void>(UpdateUI::levelStep(counters));
    if (kind == "heal") {
        controller->HealLevelExp(counters.shownLevel);
        controller->HealLevelExpMax(counters.stepsPerLevel);
        controller->HealLevelExpInner(counters.stepsDone);
    } else if (kind == "damage") {
        controller->DamageLevelExp(counters.shownLevel);
        controller->DamageLevelExpMax(counters.stepsPerLevel);
        controller->DamageLevelExpInner(counters.stepsDone);
    } else if (kind == "reload") {
        controller->ReloadSpeedLevelExp(counters.shownLevel);
        controller->ReloadSpeedLevelExpMax(counters.stepsPerLevel);
        controller->ReloadSpeedLevelExpInner(counters.stepsDone);
    } else {
        controller->AimSpeedLevelExp(counters.shownLevel);
        controller->AimSpeedLevelExpMax(counters.stepsPerLevel);
        controller->AimSpeedLevelExpInner(counters.stepsDone);
    }
}

// Grants the bundle and plays the bird animation. Controller and window are checked before
// _answered is set, so a call that finds one of them missing grants nothing and does not use up
// the bundle.
void VictoryUI::birdEnabled() {
    // Once per bundle: a second reward report of the ad SDK grants nothing more.
    if (!_bundleOpen || _answered) {
        return;
    }
    GameController* controller = _gc.get();
    engine::GameObject* window = openWindow();
    if (controller == nullptr || window == nullptr) {
        return;
    }
    _answered = true;
    _bundleOpen = false;
    // The countdown is stopped before its lock is destroyed, and both answer buttons go too, so
    // the window offers nothing more to press.
    stopRoutine(_lockCheck);
    if (engine::GameObject* lock = _lockAdsButton.get()) {
        engine::destroy(*lock);
    }
    for (const char* name : {"CLAIM_AD_Button", "CLAIM_NO_AD_Button"}) {
        if (engine::GameObject* button = childObject(*window, name)) {
            engine::destroy(*button);
        }
    }
    if (engine::GameObject* bird = childObject(*window, "Bird")) {
        if (engine::Image* image = bird->getComponent<engine::Image>()) {
            image->setEnabled(true);
        }
        if (engine::Animator* animator = bird->getComponent<engine::Animator>()) {
            animator->setTrigger("isBird");
        }
    }
    // Read once and kept, because the flag is flipped at the end while the skill, the counters and
    // the event all need the value that was offered.
    const bool reload = controller->IsReloadUpdateBundle();
    const std::string extra = reload ? "reload" : "aim";
    if (_isSkin) {
        controller->setSkillUpdate(extra, kSpeedUpgrade);
        upgradeStep(extra);
        // Works on a copy that is handed back whole. The prize is parsed again from the head, so
        // the queue must still start with the entry the window showed.
        std::vector<std::string> queue = controller->QueueBandle();
        const std::optional<Prize> prize = queue.empty() ? std::nullopt : parsePrize(queue.front());
        if (!queue.empty()) {
            // The entry leaves the queue before the item is set, so the next full box offers the
            // following prize.
            queue.erase(queue.begin());
        }
        controller->QueueBandle(std::move(queue));
        if (prize) {
            const std::string id = std::to_string(prize->id);
            if (prize->kind == "skin") {
                controller->setSkinPers(prize->id);
            } else {
                controller->setSkinRiffle(prize->id);
            }
            controller->SendEvent("skin_unlock", {{"skin_type", std::string(prize->kind == "skin" ? "hat" : "rifle")},
                                                  {"skin_name", id},
                                                  {"unlock_type", std::string("bundle")}});
            sendBundleEvent(prize->kind, id, reload, "clime");
        }
    } else {
        const bool heal = controller->IsHealUpdateBundle();
        controller->setSkillUpdate(heal ? "heal" : "damage", heal ? kHealthUpgrade : kDamageUpgrade);
        upgradeStep(heal ? "heal" : "damage");
        controller->setSkillUpdate(extra, kSpeedUpgrade);
        upgradeStep(extra);
    }
    // Flipping the flags makes the next bundle offer the other upgrades: after reload comes aim,
    // and after health comes damage. The save comes last so that it covers the skills, counters,
    // queue and flags together.
    controller->IsHealUpdateBundle(!controller->IsHealUpdateBundle());
    controller->IsReloadUpdateBundle(!reload);
    controller->saveGame();
}

// Turns the bundle down without losing the prize, then closes the window. It shares its guard with
// birdEnabled, so the first of the two answers wins.
void VictoryUI::cancelBandle() {
    if (!_bundleOpen || _answered) {
        return;
    }
    GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    _answered = true;
    _bundleOpen = false;
    stopRoutine(_lockCheck);
    const bool reload = controller->IsReloadUpdateBundle();
    std::vector<std::string> queue = controller->QueueBandle();
    // Without a queued prize there is nothing to put off, so the health-or-damage offer moves on
    // instead.
    if (!_isSkin || queue.empty()) {
        controller->IsHealUpdateBundle(!controller->IsHealUpdateBundle());
    } else {
        // The refused prize goes to the back: "skin,3", "rifle,14" becomes "rifle,14", "skin,3". A
        // queue of one entry stays the same and offers that prize again.
        const std::string head = queue.front();
        queue.erase(queue.begin());
        queue.push_back(head);
        controller->QueueBandle(std::move(queue));
        if (const std::optional<Prize> prize = parsePrize(head)) {
            sendBundleEvent(prize->kind, std::to_string(prize->id), reload, "close");
        }
    }
    controller->IsReloadUpdateBundle(!reload);
    controller->saveGame();
    hideFillBox();
}

// Reports the answer to a prize bundle; bundles without a prize send no such event. reloadOffered
// must be the flag's value from before the flip, as both callers pass it.
void VictoryUI::sendBundleEvent(const std::string& kind, const std::string& id, bool reloadOffered,
                                const char* result) {
    GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    const GameController::EventParams params{{"level_number", static_cast<std::int64_t>(wonLevel())},
                                             {"level_name", controller->levelName()},
                                             {"level_type", controller->levelType()},
                                             {"skin_type", kind},
                                             {"skin_name", id},
                                             {"level_count", static_cast<std::int64_t>(controller->LevelCountForAds())},
                                             {"level_loop", static_cast<std::int64_t>(StaticSetting::getLoopCount())},
                                             {"upgrade_name", std::string(reloadOffered ? "reload_12" : "aim_12")},
                                             {"result", std::string(result)}};
    controller->SendEvent("free_bundle_window", params);
}

// Fades the window out and deactivates it when the fade ends; a window without a TweenAlpha is
// deactivated at once.
void VictoryUI::hideFillBox() {
    engine::GameObject* window = openWindow();
    if (window == nullptr) {
        return;
    }
    TweenAlpha* fade = window->getComponent<TweenAlpha>();
    if (fade == nullptr) {
        window->setActive(false);
        return;
    }
    const engine::Ref<engine::GameObject> target(*window);
    // The handler needs its own connection to remove itself, but connect returns that only after
    // the handler is built. The shared pointer is captured empty and filled by the assignment.
    // Without the removal, a later fade of this window would deactivate it again.
    auto connection = std::make_shared<engine::Connection>();
    *connection = fade->onFinished().connect([target, connection, fade] {
        fade->onFinished().disconnect(*connection);
        if (engine::GameObject* live = target.get()) {
            live->setActive(false);
        }
    });
    fade->PlayForward();
}

// Fields and methods are bound under these strings, so scene and animation data that use them
// depend on the exact spelling, even where a C++ member is renamed.
void VictoryUI::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("FillWindows", &VictoryUI::FillWindows)
        .field("FillWindows_notSkin", &VictoryUI::FillWindows_notSkin)
        .field("hatConteyner", &VictoryUI::hatConteyner)
        .field("riffleConteyner", &VictoryUI::riffleConteyner)
        .field("clothMesh", &VictoryUI::clothMesh)
        .field("reloadCaption", &VictoryUI::reloadCaption)
        .field("aimCaption", &VictoryUI::aimCaption)
        .field("damageCaption", &VictoryUI::damageCaption)
        .field("healthCaption", &VictoryUI::healthCaption)
        .field("newSkinCaption", &VictoryUI::newSkinCaption)
        .field("newRifleCaption", &VictoryUI::newRifleCaption)
        .method("animEnd", &VictoryUI::animEnd)
        .method("FilledAnimEnd", &VictoryUI::FilledAnimEnd)
        .method("ExplosivAnimEnd", &VictoryUI::ExplosivAnimEnd)
        .method("showFillAds", &VictoryUI::showFillAds)
        .method("fillCancel", &VictoryUI::fillCancel)
        .method("hideFillBox", &VictoryUI::hideFillBox);
}

REGISTER_COMPONENT(VictoryUI);

} // namespace game
