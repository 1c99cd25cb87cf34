/*
 * Starts and ends the engine a test plays on, installs the local ad services, and damages
 * opponents until they fall. The adsInstalled_ flag ties the two ends together: installLocalAds
 * sets it, and stopEngine uninstalls the services only when it is set.
 */
#include "support/GameFixture.h"

#include "game/level/GameController.h"
#include "game/opponents/Human.h"
#include "game/services/TimerForAds.h"

#include "support/HeadlessEngine.h"

#include <glm/glm.hpp>

namespace sagebrush::test {

void GameFixture::startEngine() {
    // Ends the old engine before the next is built; assignment alone would have both alive at once
    // on one data folder.
    engine.reset();
    engine = startHeadlessEngine(contentDir(), data.path(), true);
}

void GameFixture::stopEngine() {
    engine.reset();
    if (adsInstalled_) {
        sdk::LocalAdServices::uninstall();
        adsInstalled_ = false;
    }
}

void GameFixture::installLocalAds(sdk::AdBehaviour behaviour) {
    const sdk::ServiceSettings::Loaded loaded =
        sdk::ServiceSettings::load(contentDir() / sdk::ServiceSettings::FileName);
    // A failed check returns here with adsInstalled_ still false, so stopEngine has nothing to
    // uninstall.
    ASSERT_TRUE(loaded.settings) << loaded.error;
    settings = *loaded.settings;
    services = sdk::LocalAdServices::install(settings, behaviour);
    adsInstalled_ = true;
}

void GameFixture::kill(game::Human& human) {
    human.addDamage(nullptr, glm::vec3(0.0f), 100000);
}

void GameFixture::killOpponents() {
    const game::GameController* controller = game::GameController::gameController.get();
    ASSERT_NE(controller, nullptr) << "no level is running";
    for (const engine::Ref<game::Human>& human : controller->AllEnemy()) {
        if (human && human->humanBanditType != game::Human::HumanBanditType::civil) {
            kill(*human);
        }
    }
}

} // namespace sagebrush::test
