/*
 * Carries one scene change from cover to uncover. Either LoadNewScrene stores the target and
 * starts the cover clip, whose event FadeEqual_1 starts the load routine. That routine waits for
 * the load, then plays the closing clip, whose event FadeEnd destroys the object. Without an
 * animator the same steps are called directly.
 */
#include "game/ui/FadeLoadScreen.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/anim/Animator.h"

namespace game {

void FadeLoadScreen::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("_anim", &FadeLoadScreen::_anim)
        .method("FadeEqual_1", &FadeLoadScreen::FadeEqual_1)
        .method("FadeEnd", &FadeLoadScreen::FadeEnd);
}

void FadeLoadScreen::Awake() {
    if (!_anim) {
        if (engine::Animator* own = getComponent<engine::Animator>()) {
            _anim = engine::Ref<engine::Animator>(*own);
        }
    }
}

void FadeLoadScreen::LoadNewScrene(const std::string& val) {
    _name = val;
    // Each overload resets the other's field, so load() does not pick up an earlier target.
    _id = -1;
    begin();
}

void FadeLoadScreen::LoadNewScrene(int val) {
    _id = val;
    _name.clear();
    begin();
}

void FadeLoadScreen::begin() {
    // The fader must outlive the scene it was made in, since the load routine runs on it.
    engine::dontDestroyOnLoad(gameObject());
    if (engine::Animator* animator = _anim.get()) {
        animator->play("FadeStart", -1, 0.0f);
    } else {
        FadeEqual_1(); // no animation to wait for: the cover is as good as full
    }
}

void FadeLoadScreen::FadeEqual_1() {
    if (loading_) {
        return; // the event fires once per cover; a replayed clip must not load twice
    }
    loading_ = true;
    startRoutine(load());
}

engine::Routine FadeLoadScreen::load() {
    const auto operation = _id > 0 && _name.empty() ? engine::SceneManager::loadSceneAsync(_id)
                                                    : engine::SceneManager::loadSceneAsync(_name);
    // When no operation came back there is nothing to wait for, and the cover still goes away
    // after the delay.
    while (operation && !operation->isDone()) {
        co_await engine::NextFrame{};
    }
    co_await engine::Wait{UncoverDelaySeconds};
    if (engine::Animator* animator = _anim.get()) {
        animator->play("FadeEnd", -1, 0.0f);
    } else {
        FadeEnd();
    }
}

void FadeLoadScreen::FadeEnd() {
    engine::destroy(gameObject());
}

} // namespace game

REGISTER_COMPONENT(game::FadeLoadScreen);
