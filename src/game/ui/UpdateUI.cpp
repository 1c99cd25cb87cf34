/*
 * Runs the upgrade window shown between levels: it sells a health or damage step for money or an
 * ad, and shows reload, aim and bullet rewards earned by ads. Start resolves the controller, ads
 * and child objects, then fills the texts and starts the lock poll. A sold or rewarded step goes
 * through panelComplited, which advances the saved counters and starts the bar animation. Presses
 * on ad buttons pass takeAdPress, which also pauses the poll that covers them with countdown
 * locks. The flags and costs gathered on the way block repeats and are reported once by
 * eventClose.
 */
#include "game/ui/UpdateUI.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hero/HeroController.h"
#include "game/hero/RiflesTemplates.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/level/LevelNumber.h"
#include "game/level/MyDebug.h"
#include "game/level/StaticSetting.h"
#include "game/services/MaxAds.h"
#include "game/ui/MainUI.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace game {
namespace {

constexpr int kPreviewLayer = 14;
constexpr const char* kDamageCaption = "DAMAGE";
constexpr const char* kReloadCaption = "RELOAD SPEED";
constexpr const char* kAimCaption = "AIM SPEED";

// Accepts a null parent and returns null for a missing path, so lookups can be chained and handed
// to setText or setActive without checks at each call.
engine::GameObject* child(const engine::GameObject* parent, std::string_view path) {
    if (parent == nullptr) {
        return nullptr;
    }
    engine::Transform* found = parent->transform().find(path);
    return found != nullptr ? &found->gameObject() : nullptr;
}

engine::Text* textAt(const engine::GameObject* parent, std::string_view path) {
    engine::GameObject* object = child(parent, path);
    return object != nullptr ? object->getComponent<engine::Text>() : nullptr;
}

void setText(engine::Text* text, std::string value) {
    if (text != nullptr) {
        text->setText(std::move(value));
    }
}

void setActive(engine::GameObject* object, bool active) {
    if (object != nullptr) {
        object->setActive(active);
    }
}

// The whole part of a shown number; labels we did not write read as 0.
float readNumber(const engine::Text* text) {
    if (text == nullptr) {
        return 0.0f;
    }
    float value = 0.0f;
    const std::string& s = text->text();
    // Parsing stops at the first character that cannot belong to a number, so "8/12" reads as 8,
    // while a text that starts with a letter or a plus sign fails and gives 0.
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    return result.ec == std::errc() ? value : 0.0f;
}

} // namespace

// --- Counters ----------------------------------------------------------------------------------------------------

UpdateUI::Counters UpdateUI::sane(Counters counters) noexcept {
    // Has to come before the next line: stepsPerLevel is the upper bound for stepsDone, and
    // std::clamp needs a bound that is not below its lower one. With at least 1 step per level
    // that bound is never negative, and the divisions by stepsPerLevel elsewhere cannot hit zero.
    counters.stepsPerLevel = std::clamp(counters.stepsPerLevel, 1, kMaxStepsPerLevel);
    counters.stepsDone = std::clamp(counters.stepsDone, 0, counters.stepsPerLevel - 1);
    counters.shownLevel = std::max(counters.shownLevel, 1);
    return counters;
}

// Advances the counters by one step and returns the fill the bar should move to, computed before
// any rollover. With 2 of 3 steps done it returns 1.0, raises shownLevel, sets stepsPerLevel to 4
// if the cap allows and empties stepsDone. With 0 of 3 done it returns about 0.33 and only
// stepsDone changes.
float UpdateUI::levelStep(Counters& counters) noexcept {
    counters = sane(counters);
    counters.stepsDone += 1;
    const float target = static_cast<float>(counters.stepsDone) / static_cast<float>(counters.stepsPerLevel);
    if (counters.stepsDone >= counters.stepsPerLevel) {
        // At the largest int the level stays where it is, because adding one would overflow.
        if (counters.shownLevel < std::numeric_limits<int>::max()) {
            counters.shownLevel += 1;
        }
        counters.stepsPerLevel = std::clamp(counters.stepsPerLevel + 1, 1, kMaxStepsPerLevel);
        counters.stepsDone = 0;
    }
    return target;
}

// The values are given by position, so their order must agree with the fields of Counters;
// storeCounters pairs the same accessors with shownLevel, stepsPerLevel and stepsDone. The result
// is raw record data, which callers pass through sane or levelStep before calculating with it.
UpdateUI::Counters UpdateUI::counters(Kind kind) const {
    const GameController* gc = _gc.get();
    if (gc == nullptr) {
        return {};
    }
    switch (kind) {
    case Kind::heal:
        return {gc->HealLevelExp(), gc->HealLevelExpMax(), gc->HealLevelExpInner()};
    case Kind::damage:
        return {gc->DamageLevelExp(), gc->DamageLevelExpMax(), gc->DamageLevelExpInner()};
    case Kind::reload:
        return {gc->ReloadSpeedLevelExp(), gc->ReloadSpeedLevelExpMax(), gc->ReloadSpeedLevelExpInner()};
    case Kind::aim:
        return {gc->AimSpeedLevelExp(), gc->AimSpeedLevelExpMax(), gc->AimSpeedLevelExpInner()};
    }
    return {};
}

// Only changes the controller's values; writing the save is left to the caller, as panelComplited
// does right after.
void UpdateUI::storeCounters(Kind kind, const Counters& value) {
    GameController* gc = _gc.get();
    if (gc == nullptr) {
        return;
    }
    switch (kind) {
    case Kind::heal:
        gc->HealLevelExp(value.shownLevel);
        gc->HealLevelExpMax(value.stepsPerLevel);
        gc->HealLevelExpInner(value.stepsDone);
        break;
    case Kind::damage:
        gc->DamageLevelExp(value.shownLevel);
        gc->DamageLevelExpMax(value.stepsPerLevel);
        gc->DamageLevelExpInner(value.stepsDone);
        break;
    case Kind::reload:
        gc->ReloadSpeedLevelExp(value.shownLevel);
        gc->ReloadSpeedLevelExpMax(value.stepsPerLevel);
        gc->ReloadSpeedLevelExpInner(value.stepsDone);
        break;
    case Kind::aim:
        gc->AimSpeedLevelExp(value.shownLevel);
        gc->AimSpeedLevelExpMax(value.stepsPerLevel);
        gc->AimSpeedLevelExpInner(value.stepsDone);
        break;
    }
}

// --- Set-up ------------------------------------------------------------------------------------------------------

void UpdateUI::Start() {
    // The order matters from here on: the controller and ads references come first, findContract
    // must resolve the labels before updateAllText writes them, and it must find the bullet lock
    // before checkButtonBulet can remove it.
    _setUp = true;
    _gc = GameController::gameController;
    _ads = EntitiesLocator::Instance().maxAds;
    swichHeroRiffle();
    findContract();
    updateAllText();
    checkButtonBulet();
    activeUpdateWindowsHealOrDamage();
    startRoutine(lockPoll());
    setBars();
}

// Rebuilds the hero preview from the record: hat, cloth texture and rifle. Each part is skipped on
// its own when its holder or mesh is not set, so one missing reference does not stop the others.
void UpdateUI::swichHeroRiffle() {
    const GameController* gc = _gc.get();
    if (gc == nullptr) {
        return;
    }
    const int skin = gc->CurrSkinPers();
    if (engine::GameObject* holder = hatConteyner.get()) {
        // The old hat goes before the skin index is checked, so a skin outside the list or without
        // a hat leaves the holder empty instead of showing the previous one.
        if (engine::Transform* old = holder->transform().childCount() > 0 ? holder->transform().child(0) : nullptr) {
            engine::destroy(old->gameObject());
        }
        if (skin >= 0 && skin < static_cast<int>(gc->allHeroHadMaterial.size())) {
            if (const engine::Prefab* hat = gc->allHeroHadMaterial[static_cast<std::size_t>(skin)].get()) {
                engine::instantiate(*hat, &holder->transform()).setLayer(kPreviewLayer);
            }
        }
    }
    if (engine::SkinnedMeshRenderer* cloth = clothMesh.get()) {
        const std::vector<std::shared_ptr<engine::Material>>& materials = cloth->materials();
        // The texture goes on the second material, hence the check for more than one. The
        // materials are shared pointers, so this changes the material itself and whatever else
        // shares it.
        if (materials.size() > 1 && skin >= 0 && skin < static_cast<int>(gc->allHeroCloathText.size())) {
            materials[1]->setTexture("_MainTex",
                                     engine::Texture::find(gc->allHeroCloathText[static_cast<std::size_t>(skin)]));
        }
    }
    if (engine::GameObject* holder = riffleConteyner.get()) {
        if (engine::Transform* old = holder->transform().childCount() > 0 ? holder->transform().child(0) : nullptr) {
            engine::destroy(old->gameObject());
        }
        const RiflesTemplates* table = RiflesTemplates::Instance.get();
        const int rifle = gc->CurrSkinRiffle();
        if (table != nullptr && rifle >= 0 && rifle < static_cast<int>(table->Rifles().size())) {
            if (const engine::Prefab* model = table->Rifles()[static_cast<std::size_t>(rifle)].weaponPrefab.get()) {
                engine::GameObject& copy = engine::instantiate(*model, &holder->transform());
                copy.setLayer(kPreviewLayer);
                // The layer is set on the copy and then on each of its direct children; this loop
                // does not go deeper.
                for (int i = 0; i < copy.transform().childCount(); ++i) {
                    copy.transform().child(i)->gameObject().setLayer(kPreviewLayer);
                }
            }
        }
    }
}

// Resolves the child objects by name under the objects set on the component. A name that is not
// found leaves an empty reference, which the later code tests for, so the window still runs
// without that part.
void UpdateUI::findContract() {
    const engine::GameObject* bullet = bulletButton.get();
    // The bullet lock is a sibling of its button, so it is looked up from the button's parent,
    // while the other locks sit inside their own panel or window.
    if (bullet != nullptr && bullet->transform().parent() != nullptr) {
        _lockBulletBtn = engine::Ref<engine::GameObject>(child(&bullet->transform().parent()->gameObject(), "LOCK"));
    }
    _lockReloadBtn = engine::Ref<engine::GameObject>(child(updateReload.get(), "LOCK"));
    _lockAimBtn = engine::Ref<engine::GameObject>(child(updateAim.get(), "LOCK"));
    _lockHealrDamageBtnAds = engine::Ref<engine::GameObject>(child(notMoneyWindows.get(), "LOCK"));
    _healBtn = engine::Ref<engine::GameObject>(child(updateHeal.get(), "UP_Button"));
    _damageBtn = engine::Ref<engine::GameObject>(child(updateDamge.get(), "UP_Button"));
    _reloadBtn = engine::Ref<engine::GameObject>(child(updateReload.get(), "FREE_Button"));
    _aimBtn = engine::Ref<engine::GameObject>(child(updateAim.get(), "FREE_Button"));
    _healText = engine::Ref<engine::Text>(textAt(stats.get(), "heal/Text"));
    _damageText = engine::Ref<engine::Text>(textAt(stats.get(), "damage/Text"));
    _reloadText = engine::Ref<engine::Text>(textAt(stats.get(), "reload/Text"));
    _aimText = engine::Ref<engine::Text>(textAt(stats.get(), "aim/Text"));
    _bulletText = engine::Ref<engine::Text>(textAt(stats.get(), "bullet/Text"));
    bulletIcon = engine::Ref<engine::GameObject>(child(bulletButton.get(), "bulet"));
    // Comes last because it reads the button references assigned above.
    wireButtons();
}

// Buttons the scene left without calls get the window's own; an authored click list is kept as it is.
void UpdateUI::wireButtons() {
    const auto wire = [](engine::GameObject* object, std::function<void()> call) {
        engine::Button* button = object != nullptr ? object->getComponent<engine::Button>() : nullptr;
        if (button != nullptr && button->onClick().listenerCount() == 0) {
            button->onClick().addListener(std::move(call));
        }
    };
    // The click handlers hold a reference instead of a bare this and resolve it at each press, so
    // a click that arrives after the window is gone does nothing.
    const engine::Ref<UpdateUI> self(*this);
    const auto forward = [self](void (UpdateUI::*method)()) {
        return [self, method] {
            if (UpdateUI* window = self.get()) {
                (window->*method)();
            }
        };
    };
    wire(_healBtn.get(), forward(&UpdateUI::updateHealBtn));
    wire(_damageBtn.get(), forward(&UpdateUI::updateDamageBtn));
    wire(_reloadBtn.get(), forward(&UpdateUI::showAdsReload));
    wire(_aimBtn.get(), forward(&UpdateUI::showAdsAim));
    wire(bulletButton.get(), forward(&UpdateUI::showAdsBullet));
    wire(child(notMoneyWindows.get(), "ADS_Button"), forward(&UpdateUI::showAdsHealOrDamge));
    wire(child(notMoneyWindows.get(), "CLOSE_NotMoney_Button"), forward(&UpdateUI::closeNotMoney));
    wire(child(&gameObject(), "CLOSE_Button"), forward(&UpdateUI::closeWindow));
}

void UpdateUI::closeWindow() {
    // The window belongs to the level screen, which reports it and moves the level on.
    MainUI* screen = gameObject().getComponentInParent<MainUI>();
    if (screen == nullptr) {
        engine::Log::error("UpdateUI: the upgrade window is not under a level screen; its close does nothing");
        return;
    }
    screen->closeUpdateWindows();
}

// The heal and damage panels are left out here because only one of them is offered at a time;
// activeUpdateWindowsHealOrDamage fills the one it shows.
void UpdateUI::updateAllText() {
    updateTextheal();
    updateTextDamage();
    updateTextReload();
    updateTextAim();
    updateTextBullet();
    updateTextReloadPanel();
    updateTextAimPanel();
}

// With the ammo at its limit there is nothing left to offer, so the button is hidden and its lock
// destroyed. Clearing the reference makes the lock poll skip the entry.
void UpdateUI::checkButtonBulet() {
    if (heroAmmo() >= StaticSetting::MaxBulletLevel) {
        setActive(bulletButton.get(), false);
        if (engine::GameObject* lock = _lockBulletBtn.get()) {
            engine::destroy(*lock);
        }
        _lockBulletBtn.reset();
    }
}

// Offers health and damage in turn, led by a flag kept in the record. The price it writes on the
// button is more than display: buy reads it back from that label, so the text has to be a plain
// whole number.
void UpdateUI::activeUpdateWindowsHealOrDamage() {
    GameController* gc = _gc.get();
    if (gc == nullptr) {
        return;
    }
    const bool heal = gc->IsHealUpdateInUpdateWindows();
    engine::GameObject* shown = heal ? updateHeal.get() : updateDamge.get();
    setActive(shown, true);
    if (heal) {
        updateTextHealPanel();
    } else {
        updateTextDamagePanel();
    }
    // currLevel already holds the next level's number here.
    setText(textAt(shown, "UP_Button/MONEY_Text"), StaticSetting::getCostUpdate(gc->CurrLevel()));
    // The flag is flipped and saved as soon as the panel is shown, so the next window offers the
    // other skill even when nothing is bought in this one.
    gc->IsHealUpdateInUpdateWindows(!heal);
    gc->saveGame();
}

void UpdateUI::setBars() {
    for (const Kind kind : {Kind::heal, Kind::damage, Kind::reload, Kind::aim}) {
        // Cleans a copy only, so odd stored counters are not rewritten by drawing the bar. One
        // step done out of four gives a fill of 0.25.
        const Counters c = sane(counters(kind));
        if (engine::GameObject* bar = child(panel(kind), "Progress_bar_2")) {
            if (engine::Image* image = bar->getComponent<engine::Image>()) {
                image->setFillAmount(static_cast<float>(c.stepsDone) / static_cast<float>(c.stepsPerLevel));
            }
        }
    }
}

// --- Texts -------------------------------------------------------------------------------------------------------

int UpdateUI::heroHealth() const {
    if (const HeroController* hero = EntitiesLocator::Instance().heroController.get()) {
        return hero->GetHealth();
    }
    const GameController* gc = _gc.get();
    return gc != nullptr ? gc->MaxHPHero() : 0;
}

int UpdateUI::heroDamage() const {
    if (const HeroController* hero = EntitiesLocator::Instance().heroController.get()) {
        return hero->GetDamagePower();
    }
    const GameController* gc = _gc.get();
    return gc != nullptr ? gc->DamageHero() : 0;
}

int UpdateUI::heroAmmo() const {
    if (const HeroController* hero = EntitiesLocator::Instance().heroController.get()) {
        return hero->GetHeroAmmoAmount();
    }
    const GameController* gc = _gc.get();
    return gc != nullptr ? gc->BulletRifl() : 0;
}

namespace {
// Turns a speed level into the number shown: level 1 gives 100 and level 2 gives 112. The step of
// 12 has to agree with the "+12" in updatePanelText and the bonus of 12 in barAnimation.
int speedShown(int level) {
    return level * 12 + 88;
}
} // namespace

void UpdateUI::updateTextheal() {
    setText(_healText.get(), std::to_string(heroHealth()));
}

void UpdateUI::updateTextDamage() {
    MyDebug::Log("Get damage text");
    setText(_damageText.get(), std::to_string(heroDamage()));
}

void UpdateUI::updateTextReload() {
    const GameController* gc = _gc.get();
    setText(_reloadText.get(), std::to_string(speedShown(gc != nullptr ? gc->ReloadSpeedLevel() : 0)));
}

void UpdateUI::updateTextAim() {
    const GameController* gc = _gc.get();
    setText(_aimText.get(), std::to_string(speedShown(gc != nullptr ? gc->AimSpeedLevel() : 0)));
}

void UpdateUI::updateTextBullet() {
    // The 12 is fixed text here and is not taken from StaticSetting::MaxBulletLevel, which decides
    // when the button disappears.
    setText(_bulletText.get(), std::to_string(heroAmmo()) + "/12");
}

// Fills a panel with its resting texts. The number in brackets is the shown level from the step
// counters, while the large number is the value of the skill itself, so the two grow at different
// rates. The bonuses for health and damage must match the amounts given to setSkillUpdate, 10 and
// 15.
void UpdateUI::updatePanelText(Kind kind) {
    const GameController* gc = _gc.get();
    if (gc == nullptr) {
        return;
    }
    const engine::GameObject* p = panel(kind);
    std::string caption;
    std::string number;
    std::string bonus;
    switch (kind) {
    case Kind::heal:
        caption = "HEALTH (" + std::to_string(gc->HealLevelExp()) + ")";
        number = std::to_string(heroHealth());
        bonus = "+10";
        break;
    case Kind::damage:
        caption = std::string(kDamageCaption) + " (" + std::to_string(gc->DamageLevelExp()) + ")";
        number = std::to_string(heroDamage());
        bonus = "+15";
        break;
    case Kind::reload:
        caption = std::string(kReloadCaption) + " (" + std::to_string(gc->ReloadSpeedLevelExp()) + ")";
        number = std::to_string(speedShown(gc->ReloadSpeedLevel()));
        bonus = "+12";
        break;
    case Kind::aim:
        caption = std::string(kAimCaption) + " (" + std::to_string(gc->AimSpeedLevelExp()) + ")";
        number = std::to_string(speedShown(gc->AimSpeedLevel()));
        bonus = "+12";
        break;
    }
    setText(textAt(p, "UPGRADE_Text"), caption);
    setText(textAt(p, "UPGRADE_NUM_Text"), number);
    setText(textAt(p, "UPGRADE_TO_Text"), bonus);
}

void UpdateUI::updateTextHealPanel() {
    updatePanelText(Kind::heal);
}
void UpdateUI::updateTextDamagePanel() {
    updatePanelText(Kind::damage);
}
void UpdateUI::updateTextReloadPanel() {
    updatePanelText(Kind::reload);
}
void UpdateUI::updateTextAimPanel() {
    updatePanelText(Kind::aim);
}

// May return null for an unset panel; child and textAt accept that, so callers pass the result
// straight on.
engine::GameObject* UpdateUI::panel(Kind kind) const {
    switch (kind) {
    case Kind::heal:
        return updateHeal.get();
    case Kind::damage:
        return updateDamge.get();
    case Kind::reload:
        return updateReload.get();
    case Kind::aim:
        return updateAim.get();
    }
    return nullptr;
}

engine::Text* UpdateUI::statText(Kind kind) const {
    switch (kind) {
    case Kind::heal:
        return _healText.get();
    case Kind::damage:
        return _damageText.get();
    case Kind::reload:
        return _reloadText.get();
    case Kind::aim:
        return _aimText.get();
    }
    return nullptr;
}

// --- Buying with money -------------------------------------------------------------------------------------------

void UpdateUI::updateHealBtn() {
    buy(Kind::heal);
}
void UpdateUI::updateDamageBtn() {
    buy(Kind::damage);
}

// Sells one health or damage step. Only those two kinds belong here, since anything other than
// heal is handled as damage. The stored cost doubles as the sold mark, but a price of 0 leaves it
// at 0, and then the hidden button alone stops a second press.
void UpdateUI::buy(Kind kind) {
    GameController* gc = _gc.get();
    const bool heal = kind == Kind::heal;
    engine::GameObject* button = heal ? _healBtn.get() : _damageBtn.get();
    // The button hides once the step is sold: a second press in the same frame, or one that arrives through a
    // stale click list, sells nothing more.
    if (gc == nullptr || button == nullptr || !button->activeInHierarchy() || (heal ? _costHeal : _costDamage) != 0) {
        return;
    }
    // The label is the source of the price, and the whole text has to be a number: "250" is
    // accepted, but "1,500" stops at the comma and is refused, as is an empty or missing label. A
    // negative price is refused too, because it would pass the money check below.
    const engine::Text* label = textAt(button, "MONEY_Text");
    int price = 0;
    const std::string text = label != nullptr ? label->text() : std::string();
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), price);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || price < 0) {
        engine::Log::error("UpdateUI: price label \"", text, "\" is not a whole number; nothing bought");
        return;
    }
    // Money equal to the price is enough. When it falls short, the ad window is opened for the
    // same skill.
    if (gc->Money() < price) {
        notMoney(heal ? "heal" : "damage");
        return;
    }
    (heal ? _costHeal : _costDamage) = price;
    gc->moneySpend(price, "buy", heal ? "updateHeal" : "updateDamage");
    // The skill is raised before the completion call, because that call saves the game and its
    // animation ends by reading the new value.
    gc->setSkillUpdate(heal ? "heal" : "damage", heal ? 10.0f : 15.0f);
    if (heal) {
        healComplited();
    } else {
        damageComplited();
    }
}

void UpdateUI::healComplited() {
    panelComplited(Kind::heal);
}
void UpdateUI::damageComplited() {
    panelComplited(Kind::damage);
}

// Common end of a step, whether paid for or earned by an ad. The heal and damage buttons are
// hidden here; the reload and aim buttons are already hidden by their ad callbacks.
void UpdateUI::panelComplited(Kind kind) {
    if (kind == Kind::heal || kind == Kind::damage) {
        setActive(kind == Kind::heal ? _healBtn.get() : _damageBtn.get(), false);
    }
    Counters c = counters(kind);
    // levelStep changes c and returns the bar's target, so c must be stored afterwards and not
    // before.
    const float target = levelStep(c);
    storeCounters(kind, c);
    if (GameController* gc = _gc.get()) {
        gc->saveGame();
    }
    // Started after the save, so the animation is display only and cutting it short loses no
    // progress.
    startRoutine(barAnimation(kind, target));
}

engine::Routine UpdateUI::barAnimation(Kind kind, float target) {
    co_await engine::Wait{kBarDelay};
    engine::GameObject* p = panel(kind);
    engine::GameObject* barObject = child(p, "Progress_bar_2");
    engine::Image* bar = barObject != nullptr ? barObject->getComponent<engine::Image>() : nullptr;
    float numberStep = 0.4f;
    float bonus = 12.0f;
    if (kind == Kind::heal) {
        numberStep = 1.0f / 3.0f;
        bonus = 10.0f;
    } else if (kind == Kind::damage) {
        numberStep = 0.5f;
        bonus = 15.0f;
    }
    engine::Text* line = statText(kind);
    // Counting starts from the text on screen, since that label still holds the value from before
    // the step while the record may already hold the new one.
    float running = readNumber(line);
    if (bar != nullptr) {
        // Measured once, before the loop, so every frame adds the same share. A bar already at or
        // past the target skips the loop and is simply set to it.
        const float distance = target - bar->fillAmount();
        while (bar->fillAmount() < target && distance > 0.0f) {
            // The min keeps the last step from overshooting when rounding has added up.
            bar->setFillAmount(std::min(bar->fillAmount() + distance / 30.0f, target));
            running += numberStep;
            bonus -= numberStep;
            const std::string shown = std::to_string(static_cast<int>(running));
            setText(line, shown);
            setText(textAt(p, "UPGRADE_NUM_Text"), shown);
            setText(textAt(p, "UPGRADE_TO_Text"), "+" + std::to_string(static_cast<int>(bonus)));
            co_await engine::NextFrame{};
        }
        bar->setFillAmount(target);
    }
    // Brings the new level into the caption, but also writes the "+" bonus again, so the lines
    // after the switch, which clear the bonus, must stay behind it.
    updatePanelText(kind);
    const GameController* gc = _gc.get();
    std::string finalNumber;
    switch (kind) {
    case Kind::heal:
        // Level 1 gives 100 and each further level adds 10, so level 2 shows 110.
        finalNumber = std::to_string(gc != nullptr ? gc->HeroHealthLevel() * 10 + 90 : 0);
        updateTextheal();
        break;
    case Kind::damage:
        finalNumber = std::to_string(heroDamage());
        updateTextDamage();
        break;
    case Kind::reload:
        finalNumber = std::to_string(speedShown(gc != nullptr ? gc->ReloadSpeedLevel() : 0));
        updateTextReload();
        break;
    case Kind::aim:
        finalNumber = std::to_string(speedShown(gc != nullptr ? gc->AimSpeedLevel() : 0));
        updateTextAim();
        break;
    }
    setText(textAt(p, "UPGRADE_NUM_Text"), finalNumber);
    setText(textAt(p, "UPGRADE_TO_Text"), "");
    // Only a finished level has a target of exactly 1, and the bar was set to the target itself
    // above, so the exact comparison works. The counters were stored before the animation, so the
    // label already gets the new level.
    if (bar != nullptr && bar->fillAmount() == 1.0f) {
        setText(textAt(p, "Level_UP/LVEL_Text"), "LVL\n" + std::to_string(counters(kind).shownLevel));
        if (engine::GameObject* badge = child(p, "Level_UP")) {
            if (engine::Animator* animator = badge->getComponent<engine::Animator>();
                animator != nullptr && animator->controller() != nullptr) {
                animator->setTrigger("levelUp");
            }
        }
        // The new level starts with no steps done, so the bar is emptied to match the stored
        // counters.
        bar->setFillAmount(0.0f);
    }
}

// --- Not enough money --------------------------------------------------------------------------------------------

void UpdateUI::notMoney(const std::string& moneyOrDamage) {
    engine::GameObject* window = notMoneyWindows.get();
    if (window == nullptr) {
        return;
    }
    const bool heal = moneyOrDamage == "heal";
    window->setActive(true);
    if (engine::CanvasGroup* group = window->getComponent<engine::CanvasGroup>()) {
        // Set to zero first so that a window opened again also fades in from invisible.
        group->setAlpha(0.0f);
        engine::Tweens::fade(*group, 1.0f, 0.3f);
    }
    setActive(child(window, heal ? "Prize_bar/Skills_icon/damage" : "Prize_bar/Skills_icon/heal"), false);
    setActive(child(window, heal ? "Prize_bar/Skills_icon/heal" : "Prize_bar/Skills_icon/damage"), true);
    const int from = heal ? heroHealth() : heroDamage();
    setText(textAt(window, "Prize_bar/SKILL_NAME_text"), heal ? "HEALTH" : kDamageCaption);
    setText(textAt(window, "Prize_bar/SKILL_NAME_from"), std::to_string(from));
    setText(textAt(window, "Prize_bar/SKILL_NAME_to"), std::to_string(from + (heal ? 10 : 15)));
    // Kept for later: showAdsHealOrDamge names this skill to the ads, and AdsHealOrDamgeComplited
    // grants it.
    _isHealUpdate = heal;
}

// Leaves _isHealUpdate alone, so a reward that arrives after the window was closed still goes to
// the skill that was offered.
void UpdateUI::closeNotMoney() {
    engine::GameObject* window = notMoneyWindows.get();
    if (window == nullptr) {
        return;
    }
    if (engine::CanvasGroup* group = window->getComponent<engine::CanvasGroup>()) {
        group->setAlpha(0.0f);
    }
    window->setActive(false);
}

// --- Ads ---------------------------------------------------------------------------------------------------------

bool UpdateUI::takeAdPress(AdButton button) {
    float& last = lastAdPress[static_cast<int>(button)];
    const float now = engine::Time::time();
    if (now - last < kAdPressBlock) {
        return false;
    }
    last = now;
    _isBlockForCheckLockBtnAds = true;
    // An earlier timer is stopped so that the pause runs its full length from the latest press;
    // left running, it would end the pause too soon after a press on a second button.
    if (unblockRoutine.valid()) {
        stopRoutine(unblockRoutine);
    }
    unblockRoutine = startRoutine(unblockLockPoll());
    return true;
}

engine::Routine UpdateUI::unblockLockPoll() {
    co_await engine::Wait{kAdPressBlock};
    _isBlockForCheckLockBtnAds = false;
}

void UpdateUI::showAdsHealOrDamge() {
    // The granted flag is tested first because takeAdPress has effects of its own: it stamps the
    // button and pauses the lock poll. The other ad buttons use the same order.
    if (_healOrDamageAdsGranted || !takeAdPress(AdButton::healOrDamage)) {
        return;
    }
    if (MaxAds* ads = _ads.get()) {
        ads->showAdsHealOrDamge(_isHealUpdate ? "heal" : "damage");
    }
}

void UpdateUI::showAdsReload() {
    if (_reloadAdsWatched || !takeAdPress(AdButton::reload)) {
        return;
    }
    if (MaxAds* ads = _ads.get()) {
        ads->showAdsReload();
    }
}

void UpdateUI::showAdsAim() {
    if (_aimAdsWatched || !takeAdPress(AdButton::aim)) {
        return;
    }
    if (MaxAds* ads = _ads.get()) {
        ads->showAdsAim();
    }
}

void UpdateUI::showAdsBullet() {
    if (_countBullet != 0 || !takeAdPress(AdButton::bullet)) {
        return;
    }
    if (MaxAds* ads = _ads.get()) {
        ads->showAdsBullet();
    }
}

void UpdateUI::AdsHealOrDamgeComplited() {
    GameController* gc = _gc.get();
    // The window grants this step itself, so a reward reported twice must not grant it twice.
    if (gc == nullptr || _healOrDamageAdsGranted) {
        return;
    }
    // Set before the grant, so a second report during it is turned away as well. No cost is
    // recorded on this path, so eventClose reports 0 for a step earned by an ad.
    _healOrDamageAdsGranted = true;
    setActive(notMoneyWindows.get(), false);
    if (_isHealUpdate) {
        gc->setSkillUpdate("heal", 10.0f);
        healComplited();
    } else {
        gc->setSkillUpdate("damage", 15.0f);
        damageComplited();
    }
}

// Unlike the heal or damage reward, this raises no skill itself; it advances the step counters and
// plays the animation. The final number is whatever ReloadSpeedLevel gives when the animation
// ends. AdsAimComplited works the same way with the aim level.
void UpdateUI::AdsReloadComplited() {
    if (_reloadAdsWatched) {
        return;
    }
    _reloadAdsWatched = true;
    setActive(_reloadBtn.get(), false);
    if (engine::GameObject* lock = _lockReloadBtn.get()) {
        engine::destroy(*lock);
    }
    // Cleared together with the destroyed object so that the lock poll passes over this entry.
    _lockReloadBtn.reset();
    panelComplited(Kind::reload);
}

void UpdateUI::AdsAimComplited() {
    if (_aimAdsWatched) {
        return;
    }
    _aimAdsWatched = true;
    setActive(_aimBtn.get(), false);
    if (engine::GameObject* lock = _lockAimBtn.get()) {
        engine::destroy(*lock);
    }
    _lockAimBtn.reset();
    panelComplited(Kind::aim);
}

// --- Lock poll ---------------------------------------------------------------------------------------------------

engine::Routine UpdateUI::lockPoll() {
    for (;;) {
        checkAdsButton();
        co_await engine::Wait{kLockTick};
    }
}

// Hides the locks when a rewarded ad is loaded; otherwise shows them with a repeating countdown.
// The ticks show 3, 2 and 1, the 1 clears _startTimeAds, and the next tick starts again at 3.
// During the pause after a press nothing changes, not even the counter.
void UpdateUI::checkAdsButton() {
    if (_isBlockForCheckLockBtnAds) {
        return;
    }
    // Joins a lock to the object that must be active for it to matter. For the heal or damage ad
    // that object is the whole window, so its lock is left alone while the window is closed.
    struct Pair {
        engine::GameObject* lock;
        const engine::GameObject* button;
    };
    const Pair pairs[] = {{_lockBulletBtn.get(), bulletButton.get()},
                          {_lockReloadBtn.get(), _reloadBtn.get()},
                          {_lockAimBtn.get(), _aimBtn.get()},
                          {_lockHealrDamageBtnAds.get(), notMoneyWindows.get()}};
    MaxAds* ads = _ads.get();
    const bool ready = ads != nullptr && ads->getIsLoadRevard();
    if (ready) {
        for (const Pair& pair : pairs) {
            if (pair.lock != nullptr && pair.button != nullptr && pair.button->activeSelf()) {
                pair.lock->setActive(false);
            }
        }
        // Both values are reset so that the next time no ad is loaded the countdown begins at 3
        // and not where it broke off.
        _startTimeAds = false;
        lockCounter = 3;
        return;
    }
    if (!_startTimeAds) {
        _startTimeAds = true;
        lockCounter = 3;
    }
    for (const Pair& pair : pairs) {
        if (pair.lock != nullptr && pair.button != nullptr && pair.button->activeSelf()) {
            pair.lock->setActive(true);
            setText(textAt(pair.lock, "Text"), std::to_string(lockCounter));
        }
    }
    // The value just shown is kept, because the test below concerns the number on screen and not
    // the one already counted down.
    const int shown = lockCounter;
    --lockCounter;
    if (shown <= 1) {
        _startTimeAds = false;
    }
}

// --- Bullet ------------------------------------------------------------------------------------------------------

void UpdateUI::setBulletComplited() {
    if (_countBullet != 0) {
        return;
    }
    _countBullet = 1;
    engine::GameObject* icon = bulletIcon.get();
    engine::GameObject* button = bulletButton.get();
    if (icon != nullptr && button != nullptr) {
        engine::Transform* parent = button->transform().parent();
        engine::Transform* grandparent = parent != nullptr ? parent->parent() : nullptr;
        // The icon sits inside the button, so it has to be moved out before the button is hidden,
        // or it would vanish with it.
        icon->transform().setParent(grandparent, true);
    }
    setActive(button, false);
    if (engine::GameObject* lock = _lockBulletBtn.get()) {
        engine::destroy(*lock);
    }
    _lockBulletBtn.reset();
    // The flight needs both the icon and its target. Without one of them the end state is shown at
    // once.
    if (icon != nullptr && bulletFX) {
        startRoutine(bulletFlight());
    } else {
        setActive(bulletFX.get(), true);
        updateTextBullet();
    }
}

// Flies the icon to bulletFX and shrinks it by 0.01 per frame. Both places are read as local
// positions, so the two objects need parents that share the same frame of reference.
engine::Routine UpdateUI::bulletFlight() {
    const glm::vec3 target = bulletFX ? bulletFX->transform().localPosition() : glm::vec3(0.0f);
    for (;;) {
        // Looked up again each frame, because the icon may have been destroyed while the routine
        // was waiting.
        engine::GameObject* icon = bulletIcon.get();
        if (icon == nullptr) {
            co_return;
        }
        engine::Transform& t = icon->transform();
        const glm::vec3 at = t.localPosition();
        // Each step covers only a part of the remaining way and would never land exactly, so being
        // within 0.1 on each axis counts as arrived.
        if (std::abs(at.x - target.x) <= 0.1f && std::abs(at.y - target.y) <= 0.1f &&
            std::abs(at.z - target.z) <= 0.1f) {
            setActive(bulletFX.get(), true);
            engine::destroy(*icon);
            updateTextBullet();
            co_return;
        }
        // Covers 15 percent of the remaining way each frame: a distance of 100 becomes 85, then
        // 72.25, and falls below 0.1 after about 43 frames. The depth is set to 0, so the target's
        // own depth has to lie within 0.1 of that for the flight to end.
        t.setLocalPosition({at.x + (target.x - at.x) * 0.15f, at.y + (target.y - at.y) * 0.15f, 0.0f});
        const glm::vec3 scale = t.localScale();
        t.setLocalScale(scale - glm::vec3(0.01f));
        co_await engine::NextFrame{};
    }
}

// --- Close -------------------------------------------------------------------------------------------------------

void UpdateUI::eventClose() {
    GameController* gc = _gc ? _gc.get() : GameController::gameController.get();
    if (_closed || gc == nullptr) {
        return;
    }
    _closed = true;
    std::string type = "normal";
    // Bonus is tested first, so a bonus level is reported as such even if IsBoss is also true.
    if (gc->gameType == GameController::GameTypes::Bonus) {
        type = "bonus";
    } else if (gc->IsBoss()) {
        type = "boss";
    }
    // The record has already moved on to the next level, so the level just played is the one
    // before it.
    const int levelNumber = LevelNumber::previous(gc->CurrLevel());
    // Names and values are paired by their number, so upgrade_2 is reload and upgrade_2_value
    // tells how it was obtained. Health and damage send the price paid, or 0, while reload and aim
    // send "ads" or "0".
    gc->SendEvent("upgrade_window",
                  {{"level_number", std::to_string(levelNumber)},
                   {"level_name", gc->levelName()},
                   {"level_type", type},
                   {"level_count", std::to_string(gc->LevelCountForAds())},
                   {"level_loop", std::to_string(StaticSetting::getLoopCount())},
                   {"upgrade_1", std::string("health_1")},
                   {"upgrade_2", std::string("reload_speed_1")},
                   {"upgrade_3", std::string("aim_speed_1")},
                   {"upgrade_4", std::string("damage_1")},
                   {"more_bullets", std::to_string(_countBullet)},
                   {"upgrade_1_value", std::to_string(_costHeal)},
                   {"upgrade_2_value", std::string(_reloadAdsWatched ? "ads" : "0")},
                   {"upgrade_3_value", std::string(_aimAdsWatched ? "ads" : "0")},
                   {"upgrade_4_value", std::to_string(_costDamage)}},
                  false);
}

// The registered names repeat the members letter for letter, unusual spellings included, so
// anything that refers to them by text depends on that spelling.
void UpdateUI::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("hatConteyner", &UpdateUI::hatConteyner)
        .field("riffleConteyner", &UpdateUI::riffleConteyner)
        .field("clothMesh", &UpdateUI::clothMesh)
        .field("bulletButton", &UpdateUI::bulletButton)
        .field("bulletFX", &UpdateUI::bulletFX)
        .field("stats", &UpdateUI::stats)
        .field("updateHeal", &UpdateUI::updateHeal)
        .field("updateDamge", &UpdateUI::updateDamge)
        .field("updateReload", &UpdateUI::updateReload)
        .field("updateAim", &UpdateUI::updateAim)
        .field("notMoneyWindows", &UpdateUI::notMoneyWindows)
        .method("updateHealBtn", &UpdateUI::updateHealBtn)
        .method("updateDamageBtn", &UpdateUI::updateDamageBtn)
        .method("showAdsHealOrDamge", &UpdateUI::showAdsHealOrDamge)
        .method("closeNotMoney", &UpdateUI::closeNotMoney)
        .method("showAdsReload", &UpdateUI::showAdsReload)
        .method("showAdsAim", &UpdateUI::showAdsAim)
        .method("showAdsBullet", &UpdateUI::showAdsBullet)
        .method("AdsHealOrDamgeComplited", &UpdateUI::AdsHealOrDamgeComplited)
        .method("AdsReloadComplited", &UpdateUI::AdsReloadComplited)
        .method("AdsAimComplited", &UpdateUI::AdsAimComplited)
        .method("setBulletComplited", &UpdateUI::setBulletComplited)
        .method("eventClose", &UpdateUI::eventClose)
        .method("closeWindow", &UpdateUI::closeWindow);
}

REGISTER_COMPONENT(UpdateUI);

} // namespace game
