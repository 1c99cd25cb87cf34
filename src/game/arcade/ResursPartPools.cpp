/*
 * Keeps inactive copies of the item prefabs ready, so that drops can reuse objects. Awake fills
 * the free lists, GetPoolPart takes from them and adds a copy when one runs dry, and SetToPool
 * puts objects back. poolFor maps a resource kind to its template and list for all three, so an
 * object must come back under a kind that shares the pool it was taken from.
 */
#include "game/arcade/ResursPartPools.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"

namespace game {

void ResursPartPools::Awake() {
    Instance = engine::Ref<ResursPartPools>(this);
    for (int i = 0; i < _startCountResursPart; ++i) {
        // Each pass adds one copy per kind, so every list starts with _startCountResursPart
        // objects if its template is set. woodBoard is absent because it draws on the rock pool.
        for (const ResursTypeEnum type : {ResursTypeEnum::wood, ResursTypeEnum::rock, ResursTypeEnum::arcadeMoney,
                                          ResursTypeEnum::mainMoney, ResursTypeEnum::MoneyCoin}) {
            const Pool pool = poolFor(type);
            if (engine::GameObject* copy = makeCopy(*pool.model)) {
                pool.free->emplace_back(*copy);
            }
        }
    }
}

// The result points at the member lists, so changes through it reach the real pools. For none both
// pointers are null, which callers have to check before use.
ResursPartPools::Pool ResursPartPools::poolFor(ResursTypeEnum type) {
    switch (type) {
    case ResursTypeEnum::wood:
        return {&_wood, &_woodPoolList};
    case ResursTypeEnum::rock:
    case ResursTypeEnum::woodBoard:
        return {&_rock, &_rockPoolList};
    case ResursTypeEnum::arcadeMoney:
        return {&_arcadeMoney, &_arcadeMoneyPoolList};
    case ResursTypeEnum::mainMoney:
        return {&_mainMoney, &_mainMoneyPoolList};
    case ResursTypeEnum::MoneyCoin:
        return {&_moneyCoin, &_monetCoinPoolList};
    case ResursTypeEnum::none:
        break;
    }
    return {};
}

engine::GameObject* ResursPartPools::makeCopy(const engine::PrefabRef& model) {
    const engine::Prefab* prefab = model.empty() ? nullptr : model.get();
    if (prefab == nullptr) {
        engine::Log::error("ResursPartPools: a pool has no template");
        return nullptr;
    }
    // Copies are parented to this object and handed out inactive, so the caller places and sets
    // them up before switching them on.
    engine::GameObject& copy = engine::instantiate(*prefab, &transform());
    copy.setActive(false);
    return &copy;
}

engine::GameObject* ResursPartPools::GetPoolPart(ResursTypeEnum type) {
    const Pool pool = poolFor(type);
    if (pool.free == nullptr) {
        return nullptr;
    }
    // Objects a scene change or a caller destroyed are gone from the pool for good.
    std::erase_if(*pool.free, [](const engine::Ref<engine::GameObject>& object) { return !object; });
    // An empty pool grows by one copy per request and has no upper limit; null is returned only if
    // the template is missing.
    if (pool.free->empty()) {
        engine::GameObject* copy = makeCopy(*pool.model);
        if (copy == nullptr) {
            return nullptr;
        }
        pool.free->emplace_back(*copy);
    }
    // Dead references were removed above, so the front entry is a live object. Returns go to the
    // back, so the object that has waited longest is used first.
    engine::GameObject* taken = pool.free->front().get();
    pool.free->erase(pool.free->begin());
    return taken;
}

void ResursPartPools::SetToPool(ResursTypeEnum type, engine::GameObject& val) {
    // Deactivation happens even for a kind without a pool, so the object disappears either way.
    // Return each object once: a second return would list it twice and hand it to two users.
    val.setActive(false);
    const Pool pool = poolFor(type);
    if (pool.free != nullptr) {
        pool.free->emplace_back(val);
    }
}

void ResursPartPools::describe(engine::ComponentDescriptor& d) {
    d.field("_startCountResursPart", &ResursPartPools::_startCountResursPart)
        .field("_wood", &ResursPartPools::_wood)
        .field("_rock", &ResursPartPools::_rock)
        .field("_arcadeMoney", &ResursPartPools::_arcadeMoney)
        .field("_mainMoney", &ResursPartPools::_mainMoney)
        .field("_moneyCoin", &ResursPartPools::_moneyCoin);
}

REGISTER_COMPONENT(ResursPartPools);

} // namespace game
