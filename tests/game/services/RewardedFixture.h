#pragma once

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/level/StaticSetting.h"
#include "game/opponents/Human.h"
#include "game/services/MaxAds.h"
#include "game/services/TimerForAds.h"
#include "game/ui/MainUI.h"

#include "support/GameFixture.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sagebrush::test {

// A bundled rifle level played headless through the frame loop over the local ad SDKs (every load fills unless a
// test scripts otherwise), with the level's own controller, screen, upgrade window and ad manager.
class RewardedFixture : public GameFixture {
protected:
    using Texts = std::vector<std::pair<std::string, std::string>>;

    void SetUp() override {
        installLocalAds();
        GameFixture::SetUp();
    }
    void TearDown() override { GameFixture::TearDown(); }

    // Loads the level and plays until a rewarded ad is loaded; the start's events are dropped.
    void loadLevel(std::string_view scene = "level_1") {
        engine::SceneManager::loadScene(scene);
        engine->runFrames(2);
        ASSERT_NE(game::GameController::gameController.get(), nullptr);
        ASSERT_NE(game::EntitiesLocator::Instance().maxAds.get(), nullptr);
        ASSERT_TRUE(runUntil([this] { return rewardedReady(); }, 3.0f)) << "no rewarded ad loaded";
        // The bundled level names its music source without a clip; give it one so pauses can be seen.
        engine::AudioSource* music = controller().backGraundMusic.get();
        ASSERT_NE(music, nullptr);
        music->setClip(std::make_shared<engine::AudioClip>("sound/music", 600.0f));
        music->play();
        analytics.clear();
    }

    [[nodiscard]] static game::GameController& controller() { return *game::GameController::gameController.get(); }
    [[nodiscard]] static game::MaxAds& ads() { return *game::EntitiesLocator::Instance().maxAds.get(); }
    [[nodiscard]] static game::MainUI& screen() { return *controller().MainUI().get(); }
    [[nodiscard]] bool rewardedReady() const {
        return services.mediation->isRewardedAdReady(settings.rewardedAdUnitId);
    }
    [[nodiscard]] static bool musicPlaying() {
        const engine::AudioSource* music = controller().backGraundMusic.get();
        return music != nullptr && music->isPlaying();
    }
    [[nodiscard]] int rewardedLoads() const { return services.mediation->loadRequests(sdk::AdFormat::Rewarded); }

    [[nodiscard]] std::vector<Texts> all(std::string_view event) const {
        std::vector<Texts> found;
        for (const sdk::AnalyticsEvent& e : analytics.named(event)) {
            found.push_back(RecordingAnalytics::texts(e));
        }
        return found;
    }
    [[nodiscard]] static Texts adFields(const std::string& placement, const char* result) {
        return {{"ad_type", "rewarded"}, {"placement", placement}, {"result", result}, {"connection", "1"}};
    }
    // What "video_ads_watch" carries after the four ad fields, read from the level as it is now.
    [[nodiscard]] static Texts watchFields(const std::string& placement, const char* result, int levelNumber) {
        Texts fields = adFields(placement, result);
        const game::GameController& gc = controller();
        fields.insert(fields.end(), {{"level_number", std::to_string(levelNumber)},
                                     {"level_name", gc.levelName()},
                                     {"level_count", std::to_string(gc.LevelCountForAds())},
                                     {"level_loop", std::to_string(game::StaticSetting::getLoopCount(gc.CurrLevel()))},
                                     {"level_type", gc.levelType()}});
        return fields;
    }
};

} // namespace sagebrush::test
