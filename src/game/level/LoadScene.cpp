/*
 * Runs the start-up chain from the progress file to the saved level. Start reads the save and
 * hands a callback to the consent manager; consentCompleted passes the answer on, marks the save
 * and starts the loading routine. The routine waits for the remote configuration before it
 * requests the scene, then feeds the load progress to the bar. _saveGame links the steps, so it
 * must be filled before consent is asked for.
 */
#include "game/level/LoadScene.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/level/MyDebug.h"
#include "game/level/StaticSetting.h"
#include "game/save/ProgressFile.h"
#include "game/services/ABConfig.h"
#include "game/services/AttributionObjectScriptMy.h"
#include "game/services/UserConsentManager.h"

#include <algorithm>
#include <cmath>

namespace game {

void LoadScene::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("scrolIm", &LoadScene::scrolIm).field("_maxLevel", &LoadScene::_maxLevel);
}

void LoadScene::Start() {
    // Overwrites whatever value the registered _maxLevel field held before.
    _maxLevel = StaticSetting::MaxLevel;
    engine::Platform::current().setTargetFrameRate(60);
    if (engine::Image* image = getComponent<engine::Image>()) {
        scrolIm = engine::Ref<engine::Image>(*image);
        image->setFillAmount(0.0f);
    }
    const std::filesystem::path file = ProgressFile::savePath(engine::Platform::current().dataFolder());
    ProgressFile::Loaded<Save> loaded = ProgressFile::read<Save>(file);
    if (loaded.status == ProgressFile::Status::MovedAside) {
        engine::Log::warning("Progress file could not be read (", loaded.reason, "); kept as ", loaded.movedTo.string(),
                             ", starting fresh");
    } else if (loaded.status == ProgressFile::Status::Kept) {
        engine::Log::warning("Progress file could not be read (", loaded.reason,
                             ") nor moved aside; it is left untouched, starting fresh");
    }
    // Moves the record out of loaded, so the status checks that need the rest of the result come
    // first.
    _saveGame = std::move(loaded.record);
    // The answer may come after this component is gone; the callback looks it up through the
    // reference and does nothing if it is.
    const engine::Ref<LoadScene> self(*this);
    UserConsentManager::Instance().HandleGdpr([self] {
        if (LoadScene* loader = self.get()) {
            loader->consentCompleted();
        }
    });
}

void LoadScene::consentCompleted() {
    // A second answer must not write the save again or start a second loading routine.
    if (consentDone_) {
        return;
    }
    consentDone_ = true;
    const bool consent = UserConsentManager::Instance().HasUserConsent();
    if (adConsentSink) {
        adConsentSink(consent, false);
    } else {
        MyDebug::Log(std::string("Ad consent: ") + (consent ? "given" : "not given") + ", not age-restricted");
    }
    _saveGame.setGDPR = true;
    (void)ProgressFile::write(ProgressFile::savePath(engine::Platform::current().dataFolder()), _saveGame);
    if (AttributionObjectScriptMy* attribution = AttributionObjectScriptMy::Instance.get()) {
        attribution->Init();
    }
    startRoutine(loading());
}

float LoadScene::fillFor(float progress) noexcept {
    const float fill = progress / 0.9f;
    // 0.45 gives 0.5 and 0.9 gives 1. NaN is caught first because std::clamp would pass it
    // through.
    return std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f);
}

int LoadScene::targetBuildIndex() const noexcept {
    return StaticSetting::sceneIndexForLevel(_saveGame.currLevel);
}

engine::Routine LoadScene::loading() {
    co_await engine::Wait{0.5f};
    // No remote-configuration object at all would never answer: go on with the defaults.
    while (ABConfig::Instance && !ABConfig::Instance->LoadingResult()) {
        co_await engine::EndOfFrame{};
    }
    operation_ = engine::SceneManager::loadSceneAsync(targetBuildIndex());
    // A null operation skips both the wait and the failure check.
    while (operation_ && !operation_->isDone()) {
        if (engine::Image* bar = scrolIm.get()) {
            bar->setFillAmount(fillFor(operation_->progress()));
        }
        co_await engine::NextFrame{};
    }
    if (operation_ && operation_->failed()) {
        engine::Log::error("Loader: the scene of level ", _saveGame.currLevel, " (build index ", targetBuildIndex(),
                           ") could not be loaded");
    }
}

} // namespace game

REGISTER_COMPONENT(game::LoadScene);
