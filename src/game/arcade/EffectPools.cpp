/*
 * Reuses effect objects for wood, rock and main money instead of creating one for each hit. Awake
 * fills a list per kind with inactive copies; PlayEffectResurs picks the list and template, and
 * Play takes a copy out, places it and starts it. The giveBack routine waits for the effect's
 * duration, then switches the copy off and returns it to the same list. A list therefore holds
 * only idle copies.
 */
#include "game/arcade/EffectPools.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void EffectPools::Awake() {
    instance = engine::Ref<EffectPools>(this);
    // With the default count of 2 and all three templates set, this makes six copies, two per
    // kind. A kind without a template logs an error on each pass and its list stays empty.
    for (int i = 0; i < _startCountEffect; ++i) {
        for (auto [model, list] : {std::pair{&_effectWood, &_effectWoodList}, std::pair{&_effectRock, &_effectRockList},
                                   std::pair{&_effectMainMoney, &_effectMainMoneyList}}) {
            if (engine::GameObject* copy = makeCopy(*model)) {
                list->emplace_back(*copy);
            }
        }
    }
}

engine::GameObject* EffectPools::makeCopy(const engine::PrefabRef& model) {
    const engine::Prefab* prefab = model.empty() ? nullptr : model.get();
    if (prefab == nullptr) {
        engine::Log::error("EffectPools: an effect has no template");
        return nullptr;
    }
    engine::GameObject& copy = engine::instantiate(*prefab, &transform());
    copy.setActive(false);
    return &copy;
}

void EffectPools::PlayEffectResurs(ResursTypeEnum type, const glm::vec3& pos) {
    switch (type) {
    case ResursTypeEnum::wood:
        Play(_effectWoodList, _effectWood, pos);
        break;
    case ResursTypeEnum::rock:
        Play(_effectRockList, _effectRock, pos);
        break;
    case ResursTypeEnum::mainMoney:
        Play(_effectMainMoneyList, _effectMainMoney, pos);
        break;
    default:
        break;
    }
}

void EffectPools::Play(std::vector<engine::Ref<engine::GameObject>>& list, const engine::PrefabRef& model,
                       const glm::vec3& pos) {
    // A copy destroyed while idle leaves an empty reference behind; dropping those first means the
    // front entry used below is a live object.
    std::erase_if(list, [](const engine::Ref<engine::GameObject>& object) { return !object; });
    if (list.empty()) {
        engine::GameObject* copy = makeCopy(model);
        if (copy == nullptr) {
            return;
        }
        list.emplace_back(*copy);
    }
    engine::GameObject* effect = list.front().get();
    // Taking the copy out keeps a second hit from restarting an effect that still runs. If both
    // starting copies are busy, a third is made, and the list later holds three.
    list.erase(list.begin());
    effect->transform().setPosition(pos);
    effect->setActive(true);
    // Without a particle system the wait is zero seconds, so the copy goes back almost at once.
    float seconds = 0.0f;
    if (auto* particles = effect->getComponentInChildren<engine::ParticleSystem>()) {
        particles->play();
        seconds = particles->duration;
    }
    startRoutine(giveBack(engine::Ref<engine::GameObject>(*effect), &list, seconds));
}

// The list is kept by address during the wait, so a list passed to Play must outlive it; the
// pool's own lists are members and qualify. A copy destroyed meanwhile is not returned.
engine::Routine EffectPools::giveBack(engine::Ref<engine::GameObject> effect,
                                      std::vector<engine::Ref<engine::GameObject>>* list, float seconds) {
    co_await engine::Wait{seconds};
    if (engine::GameObject* object = effect.get()) {
        if (auto* particles = object->getComponentInChildren<engine::ParticleSystem>()) {
            particles->stop();
        }
        object->setActive(false);
        list->push_back(effect);
    }
}

void EffectPools::describe(engine::ComponentDescriptor& d) {
    d.field("_startCountEffect", &EffectPools::_startCountEffect)
        .field("_effectWood", &EffectPools::_effectWood)
        .field("_effectRock", &EffectPools::_effectRock)
        .field("_effectMainMoney", &EffectPools::_effectMainMoney);
}

REGISTER_COMPONENT(EffectPools);

} // namespace game
