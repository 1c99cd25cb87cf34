// Money, cosmetics, upgrades and the reward setters the screens and ad placements call, and the hero's dressing.
// The screens never touch the record themselves: every change here ends in saveGame.
#include "game/level/GameController.h"

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/hero/HeroController.h"
#include "game/hero/RiflesTemplates.h"
#include "game/level/MyDebug.h"
#include "game/level/StaticSetting.h"
#include "game/ui/MainUI.h"
#include "game/ui/UpdateUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

constexpr int kFreeMoney = 300;
constexpr int kBulletFloor = 4; // an old record's smaller magazine jumps to this on the first extra bullet

// Callers widen to 64 bits before they add, subtract or multiply, so the exact result arrives here
// and is pinned to the int range: 2147483600 + 300 gives 2147483647 instead of overflowing.
int saturate(std::int64_t value) noexcept {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Drops the fraction toward zero, so 2.9 becomes 2 and -2.9 becomes -2. NaN and the infinities
// count as 0.
int truncated(float value) noexcept {
    if (!std::isfinite(value)) {
        return 0;
    }
    // Exactly representable as a float and inside the int range. The largest int would round up to
    // 2147483648 as a float, and casting that back is undefined.
    constexpr float limit = 2'000'000'000.0f;
    return static_cast<int>(std::clamp(value, -limit, limit));
}

bool inRange(int val, std::size_t count) noexcept {
    return val >= 0 && static_cast<std::size_t>(val) < count;
}

// Marks an ownership entry, making or growing an array that a damaged record left missing or short.
void own(std::optional<std::vector<bool>>& array, int val, std::size_t count) {
    std::vector<bool>& owned = array ? *array : array.emplace();
    // Grows but never shrinks. New entries are false, so filling a short array grants nothing
    // except val. The caller must have checked that val lies in 0 to count - 1, because the index
    // below is unchecked.
    if (owned.size() < count) {
        owned.resize(count);
    }
    owned[static_cast<std::size_t>(val)] = true;
}

// The first child still standing: one replaced earlier in this frame is still listed until the frame ends.
engine::GameObject* firstStandingChild(const engine::Transform& holder) {
    for (engine::Transform* child : holder.children()) {
        if (!child->gameObject().isDestroyPending()) {
            return &child->gameObject();
        }
    }
    return nullptr;
}

// Puts a copy of the template under the holder in place of its current first child. A missing template keeps
// the old model rather than leaving the hero without one.
void replaceFirstChild(engine::Transform& holder, const engine::PrefabRef& model) {
    const engine::Prefab* prefab = model.empty() ? nullptr : model.get();
    if (prefab == nullptr) {
        MyDebug::LogError("No model to dress under " + holder.gameObject().name());
        return;
    }
    // Must be looked up before the copy is made: with an empty holder, a later search would find
    // the new copy itself and destroy it.
    engine::GameObject* old = firstStandingChild(holder);
    engine::instantiate(*prefab, &holder);
    if (old != nullptr) {
        engine::destroy(*old);
    }
}

// The upgrade window takes the reward of its ad buttons and shows it.
void tellUpgradeWindow(game::MainUI* ui, void (game::UpdateUI::*handler)()) {
    const engine::GameObject* window = ui != nullptr ? ui->updateWindows.get() : nullptr;
    game::UpdateUI* upgrades = window != nullptr ? window->getComponent<game::UpdateUI>() : nullptr;
    // The handler is skipped here. For reload and aim the upgrade is already in the record by now,
    // so only its display is lost.
    if (upgrades == nullptr) {
        MyDebug::Log("This level has no upgrade window to show the reward");
        return;
    }
    (upgrades->*handler)();
}

} // namespace

// --- Money -------------------------------------------------------------------------------------------------------

void GameController::moneySpend(int amount, std::string_view events, std::string_view item) {
    // The balance is not compared with amount here, so whether the player can afford it has to be
    // settled before the call.
    _saveGame.money = saturate(static_cast<std::int64_t>(_saveGame.money) - amount);
    saveGame();
    if (game::MainUI* ui = _mainUI.get()) {
        ui->spendMoneyUI(amount);
    }
    SendEventSoftCurrency(events, item, amount);
}

void GameController::setXXMoney(int x3_or_x5) {
    // Checked before any state changes, so a refused multiplier leaves the one permitted payment
    // still available.
    if (x3_or_x5 != 3 && x3_or_x5 != 5) {
        MyDebug::LogError("Reward multiplier " + std::to_string(x3_or_x5) + " refused");
        return;
    }
    // A late or repeated reward callback of the ad SDK must not pay the multiplier twice or after the claim.
    if (!_levelWIN || xxApplied_ || rewardClaimed_) {
        MyDebug::Log("Reward multiplier ignored: not between a win and its claim, or already paid");
        return;
    }
    xxApplied_ = true;
    // Multiplies only the pending amounts: with x3, 120 becomes 360. Nothing is added to the
    // record or saved here; that happens in claimLevelReward, with the total its caller passes.
    _moneyForLevel = saturate(static_cast<std::int64_t>(_moneyForLevel) * x3_or_x5);
    _tempMoney = saturate(static_cast<std::int64_t>(_tempMoney) * x3_or_x5);
    if (game::MainUI* ui = _mainUI.get()) {
        ui->claimOnX3Ads(_moneyForLevel, _tempMoney);
    }
}

// Returns true only for the call that paid. The total is taken as given and not compared with
// _moneyForLevel, so the caller must pass the amount after any multiplier.
bool GameController::claimLevelReward(int total) {
    if (!_levelWIN || rewardClaimed_) {
        return false;
    }
    // Also closes setXXMoney, which refuses to multiply once the reward is claimed.
    rewardClaimed_ = true;
    _saveGame.money = saturate(static_cast<std::int64_t>(_saveGame.money) + total);
    saveGame();
    return true;
}

void GameController::setAdsMoney() {
    // In the file before the label shows it, even if the label's wait never ends.
    _saveGame.money = saturate(static_cast<std::int64_t>(_saveGame.money) + kFreeMoney);
    saveGame();
    startRoutine(moneyGiftLabel(kFreeMoney));
}

engine::Routine GameController::moneyGiftLabel(int amount) {
    co_await engine::Wait{0.5f};
    // Looked up after the wait rather than before it, since the screen may have gone in the
    // meantime. The money was saved before this routine started, so a missing screen costs only
    // the label.
    if (game::MainUI* ui = _mainUI.get()) {
        ui->setMoneyGiftAds(amount);
    }
}

// --- Cosmetics ---------------------------------------------------------------------------------------------------

void GameController::setSkinPers(int val) {
    if (!inRange(val, Save::SkinPersCount)) {
        MyDebug::LogError("Hat skin " + std::to_string(val) + " does not exist");
        return;
    }
    // Grants and wears the skin in one step; swichSkinPers below only wears it.
    own(_saveGame.openSkinPers, val, Save::SkinPersCount);
    _saveGame.currSkinPers = val;
    saveGame();
    swichHeroAndSkin();
}

void GameController::swichSkinPers(int val) {
    if (!inRange(val, Save::SkinPersCount)) {
        MyDebug::LogError("Hat skin " + std::to_string(val) + " does not exist");
        return;
    }
    // Ownership is neither checked nor changed here, so a caller offering skins must test
    // openSkinPers itself.
    _saveGame.currSkinPers = val;
    saveGame();
    swichHeroAndSkin();
}

void GameController::OpenFace(int val) {
    // Unlike SwichFace, this refuses -1, because there is no ownership entry to mark for having no
    // face.
    if (!inRange(val, Save::FaceCount)) {
        MyDebug::LogError("Face " + std::to_string(val) + " does not exist");
        return;
    }
    own(_saveGame.openSkinFace, val, Save::FaceCount);
    _saveGame.currFace = val;
    saveGame();
}

void GameController::SwichFace(int val) {
    // -1 takes the face off.
    if (val != -1 && !inRange(val, Save::FaceCount)) {
        MyDebug::LogError("Face " + std::to_string(val) + " does not exist");
        return;
    }
    // Only the record changes; unlike the hat and rifle setters, no dressing follows.
    _saveGame.currFace = val;
    saveGame();
}

void GameController::setSkinRiffle(int val) {
    if (!inRange(val, static_cast<std::size_t>(Save::RifleIdCount))) {
        MyDebug::LogError("Rifle " + std::to_string(val) + " does not exist");
        return;
    }
    // Rifle ids run through two ownership arrays. Ids below SkinRiffleCount index the first
    // directly; the rest are shifted down, so id SkinRiffleCount lands on entry 0 of the second.
    // The three counts must agree, since own does not check the shifted index.
    if (inRange(val, Save::SkinRiffleCount)) {
        own(_saveGame.openSkinRiffle, val, Save::SkinRiffleCount);
    } else {
        own(_saveGame.openSkinRiffleThreeSlot, val - static_cast<int>(Save::SkinRiffleCount), Save::ThreeSlotCount);
    }
    _saveGame.currSkinRiffle = val;
    saveGame();
    swichHeroAndSkin();
}

void GameController::swichSkinRiffle(int val) {
    if (!inRange(val, static_cast<std::size_t>(Save::RifleIdCount))) {
        MyDebug::LogError("Rifle " + std::to_string(val) + " does not exist");
        return;
    }
    _saveGame.currSkinRiffle = val;
    saveGame();
    swichHeroAndSkin();
}

void GameController::swichHeroAndSkin() {
    // The first-person level has no hero body.
    if (gameType == GameTypes::Bonus) {
        return;
    }
    // Both models are read from the record, so callers store the new choice before calling. The
    // hero's parameters are refreshed last, with the new models already in place.
    dressHat();
    dressRifle();
    if (game::HeroController* heroController = _hc.get()) {
        heroController->UpdateHeroParams();
    }
}

void GameController::dressHat() {
    const game::HeroController* heroController = _hc.get();
    const engine::GameObject* holder = heroController != nullptr ? heroController->hat.get() : nullptr;
    // The hat model and the body texture are dressed independently: a missing holder or template
    // skips only the hat, and the texture below is still tried.
    if (engine::Transform* hats = holder != nullptr ? holder->transform().find("Hats") : nullptr) {
        // Tested against the template list's own size, because the record's value may come from a
        // load and the list may be shorter than the skin count.
        if (inRange(_saveGame.currSkinPers, allHeroHadMaterial.size())) {
            replaceFirstChild(*hats, allHeroHadMaterial[static_cast<std::size_t>(_saveGame.currSkinPers)]);
        } else {
            MyDebug::LogError("No hat template for skin " + std::to_string(_saveGame.currSkinPers));
        }
    }

    const engine::GameObject* heroObject = hero.get();
    const engine::Transform* body = heroObject != nullptr ? heroObject->transform().find("fbi") : nullptr;
    auto* skin = body != nullptr ? body->gameObject().getComponent<engine::SkinnedMeshRenderer>() : nullptr;
    if (skin == nullptr || !inRange(_saveGame.currSkinPers, allHeroCloathText.size())) {
        return;
    }
    const std::vector<std::shared_ptr<engine::Material>>& materials = skin->materials();
    // The clothes texture goes on the second material slot, so a body with a single material keeps
    // its look.
    if (materials.size() > 1 && materials[1]) {
        materials[1]->setTexture(
            "_MainTex", engine::Texture::find(allHeroCloathText[static_cast<std::size_t>(_saveGame.currSkinPers)]));
    }
}

void GameController::dressRifle() {
    const game::HeroController* heroController = _hc.get();
    const engine::GameObject* holder = heroController != nullptr ? heroController->riffle.get() : nullptr;
    if (holder == nullptr) {
        return;
    }
    const RiflesTemplates* table = RiflesTemplates::Instance.get();
    // Both a missing table and an id without a row end as null, and the rifle already in hand
    // stays.
    const HeroRifles* row = table != nullptr ? table->GetRifle(_saveGame.currSkinRiffle) : nullptr;
    if (row == nullptr) {
        MyDebug::LogError("No rifle row for rifle " + std::to_string(_saveGame.currSkinRiffle));
        return;
    }
    replaceFirstChild(holder->transform(), row->weaponPrefab);
}

// --- Upgrades ----------------------------------------------------------------------------------------------------

void GameController::setSkillUpdate(std::string_view name, float val) {
    // Changes the record in memory only, so the caller must save. An unknown name changes nothing.
    // val counts only for heal and damage; reload and aim take fixed steps.
    if (name == "heal") {
        // A val of 12.7 adds 12. The level rises by one even when the truncated amount is 0.
        _saveGame.heroHealth = saturate(static_cast<std::int64_t>(_saveGame.heroHealth) + truncated(val));
        _saveGame.heroHealthLevel = saturate(static_cast<std::int64_t>(_saveGame.heroHealthLevel) + 1);
    } else if (name == "damage") {
        _saveGame.heroDamage = saturate(static_cast<std::int64_t>(_saveGame.heroDamage) + truncated(val));
        _saveGame.heroDamageLevel = saturate(static_cast<std::int64_t>(_saveGame.heroDamageLevel) + 1);
    } else if (name == "reload") {
        // The step depends on the level before it is raised below, so the order matters. From 1.0
        // at level 1, ten steps of 0.096 reach 1.96 at level 11, and ten of 0.064 reach the cap of
        // 2.6 at level 21. Past the cap only the level keeps rising.
        _saveGame.reloadSpeed =
            std::clamp(_saveGame.reloadSpeed + (_saveGame.reloadSpeedLevel < 11 ? 0.096f : 0.064f), 1.0f, 2.6f);
        _saveGame.reloadSpeedLevel = saturate(static_cast<std::int64_t>(_saveGame.reloadSpeedLevel) + 1);
    } else if (name == "aim") {
        // Here a lower value is the better one. From 30 at level 1, ten steps of 1.5 lead to 15 at
        // level 11, and ten of 0.5 to the floor of 10 at level 21.
        _saveGame.aimSpeed =
            std::clamp(_saveGame.aimSpeed - (_saveGame.aimSpeedLevel < 11 ? 1.5f : 0.5f), 10.0f, 30.0f);
        _saveGame.aimSpeedLevel = saturate(static_cast<std::int64_t>(_saveGame.aimSpeedLevel) + 1);
    }
}

void GameController::setReloadAdsComplite() {
    setSkillUpdate("reload", 0.0f);
    // Saved before the window is told, so the reward is kept even when the level has no upgrade
    // window.
    saveGame();
    tellUpgradeWindow(_mainUI.get(), &game::UpdateUI::AdsReloadComplited);
}

void GameController::setAimAdsComplite() {
    setSkillUpdate("aim", 0.0f);
    saveGame();
    tellUpgradeWindow(_mainUI.get(), &game::UpdateUI::AdsAimComplited);
}

// The upgrade window applies and saves this one itself.
void GameController::setHealOrDamageAdsComplite() {
    tellUpgradeWindow(_mainUI.get(), &game::UpdateUI::AdsHealOrDamgeComplited);
}

void GameController::setBulletComplite() {
    // A stored 1 becomes 2 and is lifted to 4, while 4 becomes 5. At MaxBulletLevel the value
    // stays put. The clamp requires MaxBulletLevel to be no smaller than kBulletFloor.
    _saveGame.bulletRifl = std::clamp(saturate(static_cast<std::int64_t>(_saveGame.bulletRifl) + 1), kBulletFloor,
                                      StaticSetting::MaxBulletLevel);
    saveGame();
    if (game::MainUI* ui = _mainUI.get()) {
        ui->bulletAdsComplite();
    }
}

void GameController::setBandleRevart() {
    // Nothing in the record changes here; the screen handles this reward, and without a screen the
    // call does nothing.
    if (game::MainUI* ui = _mainUI.get()) {
        ui->FillAdsComplited();
    }
}

void GameController::saveShowAds(bool val) {
    _saveGame.showAdsXX = val;
    saveGame();
}

} // namespace game
