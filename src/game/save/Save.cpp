/*
 * Brings a freshly read progress record into a state the game can index and read without further
 * checks. Ownership arrays are mended first, because the selection checks measure against their
 * sizes and the prize queue is built from their flags. Stats, texts and the curved-bullet list
 * follow, each tested independently of the others. The result tells the caller whether the record
 * should be written back.
 */
#include "game/save/Save.h"
#include "game/save/PrizeQueue.h"

#include <cmath>

namespace game {

namespace {

// A missing array becomes a fresh one of its fixed size; a short one is padded so that every index the
// shop and the controller use stays inside it. Longer arrays are kept as they are.
bool mendArray(std::optional<std::vector<bool>>& array, std::size_t size) {
    if (!array) {
        array = std::vector<bool>(size);
        return true;
    }
    // Growing keeps the stored flags and adds false ones: 4 entries mended to 6 keep their 4 and
    // gain 2 locked ones.
    if (array->size() < size) {
        array->resize(size);
        return true;
    }
    return false;
}

// Only null is replaced; an empty text counts as present and reports no change.
bool mendText(Text& text) {
    if (text) {
        return false;
    }
    text = std::string();
    return true;
}

// "Below 1" that also catches NaN, which no comparison would.
bool belowOne(float value) noexcept {
    return !(value >= 1.0f);
}

} // namespace

Save::RepairResult Save::repair(bool devMenuEnable) {
    RepairResult result;
    bool& changed = result.changed;

    if (currLevel <= 0) {
        currLevel = 1;
        changed = true;
    }

    if (!openSkinPers) {
        openSkinPers = std::vector<bool>(SkinPersCount);
        (*openSkinPers)[0] = true;
        changed = true;
    }
    if (!openSkinRiffle) {
        openSkinRiffle = std::vector<bool>(SkinRiffleCount);
        (*openSkinRiffle)[0] = true;
        changed = true;
    }
    // The |= form always runs the call; a short-circuiting || would skip the mending once changed
    // is true.
    changed |= mendArray(openSkinPersThreeSlot, ThreeSlotCount);
    if (!openSkinFace) {
        openSkinFace = std::vector<bool>(FaceCount);
        currFace = -1;
        changed = true;
    }
    changed |= mendArray(openSkinPers, SkinPersCount);
    changed |= mendArray(openSkinRiffle, SkinRiffleCount);
    changed |= mendArray(openSkinFace, FaceCount);
    (*openSkinPers)[0] = true;
    (*openSkinRiffle)[0] = true;
    changed |= mendArray(openSkinRiffleThreeSlot, ThreeSlotCount);

    // The bound is the array's real size, so a longer stored array keeps its higher selections
    // valid.
    if (currSkinPers < 0 || static_cast<std::size_t>(currSkinPers) >= openSkinPers->size()) {
        currSkinPers = 0;
        changed = true;
    }
    // Rifle ids run across two arrays, so the bound is their joint count: 17 stays, 18 falls back
    // to 0.
    if (currSkinRiffle < 0 || currSkinRiffle >= RifleIdCount) {
        currSkinRiffle = 0;
        changed = true;
    }
    // -1 is a valid selection here, and the sign test must precede the cast, which would turn -1
    // into a huge index.
    if (currFace < -1 || (currFace >= 0 && static_cast<std::size_t>(currFace) >= openSkinFace->size())) {
        currFace = -1;
        changed = true;
    }

    if (bulletRifl <= 0) {
        bulletRifl = 4;
        changed = true;
    }
    if (!devMenuEnable) {
        adsOff = false;
    }

    // An empty queue is rebuilt even when the flag is already set.
    if (!queueBandle || queueBandle->empty() || !newBandleQueue) {
        queueBandle = PrizeQueue::build(*openSkinPers, *openSkinRiffle);
        newBandleQueue = true;
        changed = true;
    }
    // Must follow the rebuild, whose assignment would discard appended entries. The flag is stored
    // in the record, so later loads skip this.
    if (!newBandleRiffleQueue) {
        newBandleRiffleQueue = true;
        PrizeQueue::appendNewRifles(*openSkinRiffleThreeSlot, *queueBandle);
        changed = true;
    }

    // Level and experience restart together with the value they belong to; the blocks below do the
    // same.
    if (heroHealth <= 0) {
        heroHealth = 100;
        heroHealthLevel = 1;
        healLevelExp = 1;
        healLevelExpMax = 1;
        healLevelExpInner = 0;
        changed = true;
    }
    if (heroDamage <= 0) {
        heroDamage = 80;
        heroDamageLevel = 1;
        damageLevelExp = 1;
        damageLevelExpMax = 1;
        damageLevelExpInner = 0;
        changed = true;
    }
    if (belowOne(reloadSpeed)) {
        reloadSpeed = 1;
        reloadSpeedLevel = 1;
        reloadSpeedLevelExp = 1;
        reloadSpeedLevelExpMax = 1;
        reloadSpeedLevelExpInner = 0;
        changed = true;
    }
    if (belowOne(aimSpeed)) {
        aimSpeed = 30;
        aimSpeedLevel = 1;
        aimSpeedLevelExp = 1;
        aimSpeedLevelExpMax = 1;
        aimSpeedLevelExpInner = 0;
        changed = true;
    }
    if (belowOne(multiMoney)) {
        multiMoney = 5;
        result.writeAlways = true;
    }

    // Texts and the curved-bullet queue are read without a null check by their users.
    changed |= mendText(timeToCloseStar);
    changed |= mendText(currCostUpdata);
    changed |= mendText(lastCostUpdata);
    if (!SlowBulletSaveData) {
        SlowBulletSaveData.emplace();
        changed = true;
    }
    for (SlowBulletDescription& entry : *SlowBulletSaveData) {
        changed |= mendText(entry.NameScreen);
    }
    return result;
}

} // namespace game
