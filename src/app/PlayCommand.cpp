#include "app/PlayCommand.h"

#include "app/ArcadeVisit.h"
#include "app/Autopilot.h"
#include "app/LevelWatch.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/level/LoadScene.h"
#include "game/level/LoadSceneBoot.h"
#include "game/level/StaticSetting.h"
#include "game/save/ProgressFile.h"
#include "game/save/Save.h"
#include "game/save/SaveArcade.h"
#include "game/services/ABConfig.h"
#include "game/services/AttributionObjectScriptMy.h"
#include "game/services/SocialManager.h"
#include "game/services/TimerForAds.h"
#include "game/services/UserConsentManager.h"
#include "sdk/AdBehaviour.h"
#include "sdk/AnalyticsDependencies.h"
#include "sdk/AttributionSdk.h"
#include "sdk/ConsentPlatform.h"
#include "sdk/LocalAdMediation.h"
#include "sdk/LocalAnalytics.h"
#include "sdk/LocalServices.h"
#include "sdk/NetworkProbe.h"
#include "sdk/RemoteConfig.h"
#include "sdk/ServiceSettings.h"
#include "sdk/Services.h"
#include "sdk/SocialSdk.h"

#include <chrono>
#include <memory>
#include <optional>
#include <system_error>

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr int kPlayed = 0;
constexpr int kStuck = 1;
constexpr int kBadArguments = 2;
constexpr int kFramesPerSecond = 60;
// The loader shows its splash and may wait for consent; a level must be in play well within this.
constexpr double kBootSeconds = 120.0;
// After a win or a loss the game moves on within seconds (window delay, count-up, an ad); beyond this it is stuck.
constexpr double kAfterOutcomeSeconds = 90.0;
// The claim of the last level with a scene is written within this (the window's delay and count-up, an ad).
constexpr double kAfterLastWinSeconds = 15.0;
// A script that has run out gets this long for the level it left to end.
constexpr double kAfterScriptSeconds = 15.0;

fs::path contentFolder() {
    return fs::path(SAGEBRUSH_CONTENT_DIR);
}

// The local SDK stand-ins for one run, installed where game code finds them and removed again afterwards, so a
// second run in the same process (the tests) starts as a fresh launch does.
class LocalServices {
public:
    LocalServices(const fs::path& dataFolder, const sdk::AdBehaviour& ads, sdk::ServiceSettings settings) {
        sdk::Services::setAnalytics(std::make_shared<sdk::LocalAnalytics>(dataFolder));
        mediation_ = sdk::LocalAdServices::install(std::move(settings), ads).mediation;
        sdk::RemoteConfig::install(std::make_shared<sdk::RemoteConfig>());
        sdk::ConsentPlatform::install(std::make_shared<sdk::ConsentPlatform>());
        sdk::NetworkProbe::install(std::make_shared<sdk::NetworkProbe>());
        sdk::AnalyticsDependencies::install(dependencies_);
        sdk::AttributionSdk::install(std::make_shared<sdk::AttributionSdk>());
        sdk::SocialSdk::install(std::make_shared<sdk::SocialSdk>());
        // The loader hands the consent answer to the ad SDK.
        game::LoadScene::adConsentSink = [mediation = mediation_](bool consent, bool ageRestricted) {
            mediation->setHasUserConsent(consent);
            mediation->setIsAgeRestrictedUser(ageRestricted);
        };
        resetGameStatics();
    }
    ~LocalServices() {
        dependencies_->waitForWorkers();
        resetGameStatics();
        game::LoadScene::adConsentSink = {};
        sdk::RemoteConfig::install(nullptr);
        sdk::ConsentPlatform::install(nullptr);
        sdk::NetworkProbe::install(nullptr);
        sdk::AnalyticsDependencies::install(nullptr);
        sdk::AttributionSdk::install(nullptr);
        sdk::SocialSdk::install(nullptr);
        sdk::LocalAdServices::uninstall();
        sdk::Services::setAnalytics(nullptr);
    }
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    // Joins the analytics check's worker before the engine that would run its answer goes.
    void settle() { dependencies_->waitForWorkers(); }

private:
    // What a fresh process starts with: the persistent singletons of the previous run are gone.
    static void resetGameStatics() {
        game::TimerForAds::resetForTests();
        game::UserConsentManager::resetInstance();
        game::ABConfig::Instance = {};
        game::AttributionObjectScriptMy::Instance = {};
        game::SocialManager::instanse = {};
    }

    std::shared_ptr<sdk::LocalAdMediation> mediation_;
    std::shared_ptr<sdk::AnalyticsDependencies> dependencies_ = std::make_shared<sdk::AnalyticsDependencies>();
};

// Reads a progress file once before the game does, so an unreadable one is reported here in one line (the
// store moves it aside and the game starts from the defaults). False when it is in the way and cannot be moved.
template <class T> bool checkProgress(const fs::path& file, std::ostream& err) {
    const auto loaded = game::ProgressFile::read<T>(file);
    switch (loaded.status) {
    case game::ProgressFile::Status::Read:
    case game::ProgressFile::Status::Missing:
        return true;
    case game::ProgressFile::Status::MovedAside:
        err << "sagebrush play: " << file.string() << " could not be read (" << loaded.reason << "); kept as "
            << loaded.movedTo.filename().string() << ", starting from a fresh record\n";
        return true;
    case game::ProgressFile::Status::Kept:
        err << "sagebrush play: " << file.string() << " could not be read (" << loaded.reason
            << ") and could not be moved aside; not starting so it is not overwritten\n";
        return false;
    }
    return false;
}

// --level N: the record says N, so the level scene, its reward and the next level are N's.
bool startAtLevel(const fs::path& saveFile, int level, std::ostream& err) {
    auto loaded = game::ProgressFile::read<game::Save>(saveFile);
    loaded.record.currLevel = level;
    if (const std::string error = game::ProgressFile::write(saveFile, loaded.record); !error.empty()) {
        err << "sagebrush play: " << error << "\n";
        return false;
    }
    return true;
}

} // namespace

int runPlay(std::span<const std::string> args, std::ostream& out, std::ostream& err,
            const PlayOptions::Environment& environment) {
    const PlayOptions::Parse parsed = PlayOptions::parse(args, environment);
    if (!parsed.ok()) {
        err << parsed.error << "\n";
        return kBadArguments;
    }
    return play(*parsed.options, out, err);
}

int play(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    // Everything that can be refused is checked before anything is written.
    const engine::BuildList builds = engine::BuildList::load(contentFolder());
    int sceneIndex = -1;
    if (options.level) {
        sceneIndex = game::StaticSetting::sceneIndexForLevel(*options.level);
        if (builds.byIndex(sceneIndex) == nullptr) {
            err << "sagebrush play: level " << *options.level << " has no scene in this build (scene index "
                << sceneIndex << ")\n";
            return kBadArguments;
        }
    }
    std::optional<engine::InputScript> script;
    if (options.script) {
        engine::InputScriptParse loaded = engine::InputScript::load(*options.script);
        if (!loaded.ok()) {
            err << "sagebrush play: --script: " << loaded.error << "\n";
            return kBadArguments;
        }
        script = std::move(loaded.script);
    }
    const sdk::ServiceSettings::Loaded settings =
        sdk::ServiceSettings::load(contentFolder() / sdk::ServiceSettings::FileName);
    if (!settings.settings) {
        err << "sagebrush play: " << settings.error << "\n";
        return kStuck;
    }
    const std::string adsName = options.ads.value_or(settings.settings->adBehaviour);
    std::string adsError;
    const std::optional<sdk::AdBehaviour> ads = sdk::AdBehaviour::parse(adsName, &adsError);
    if (!ads) {
        err << "sagebrush play: " << adsError << "\n";
        return kStuck;
    }
    std::error_code ec;
    fs::create_directories(options.dataDir, ec);
    if (!fs::is_directory(options.dataDir, ec)) {
        err << "sagebrush play: --data-dir " << options.dataDir.string() << " is not a folder that can be used\n";
        return kBadArguments;
    }
    const fs::path saveFile = game::ProgressFile::savePath(options.dataDir);
    if (!checkProgress<game::Save>(saveFile, err) ||
        !checkProgress<game::SaveArcade>(game::ProgressFile::arcadePath(options.dataDir), err)) {
        return kStuck;
    }
    if (options.level && !startAtLevel(saveFile, *options.level, err)) {
        return kStuck;
    }

    LocalServices services(options.dataDir, *ads, *settings.settings);
    int code = kPlayed;
    {
        engine::EngineConfig config;
        config.contentFolder = contentFolder();
        config.dataFolder = options.dataDir;
        config.seed = options.seed;
        engine::Engine engine(config);

        if (options.level) {
            engine::installUi(engine);
            engine::SceneManager::loadScene(sceneIndex);
        } else if (!game::bootFromLoader(engine)) {
            err << "sagebrush play: the loader scene could not be loaded\n";
            return kStuck;
        }
        engine::InputSystem* input = engine::InputSystem::current();
        std::optional<Autopilot> pilot;
        if (script) {
            input->play(*script);
        } else {
            pilot.emplace(Autopilot::Style{options.careless, options.standOpen});
        }

        LevelWatch watch(options.dataDir);
        std::optional<ArcadeVisit> visits;
        if (pilot && options.arcadeEvery) {
            visits.emplace(options.dataDir, *options.arcadeEvery);
        }
        const auto wallStart = std::chrono::steady_clock::now();
        int played = 0;
        int framesWithoutLevel = 0;
        std::optional<double> scriptEnded;
        auto report = [&](const LevelReport& line) {
            out << line.line() << "\n";
            out.flush();
            ++played;
            if (visits && line.result == "win") {
                visits->noteWin();
            }
        };
        while (played < options.levels) {
            const bool visiting = visits && visits->act();
            if (pilot && !visiting) {
                pilot->act();
            }
            engine.step();
            if (visits) {
                if (const std::optional<std::string> visitLine = visits->afterFrame()) {
                    out << *visitLine << "\n";
                    out.flush();
                    if (visits->stuck()) {
                        err << "sagebrush play: the arcade visit did not come back to a level\n";
                        code = kStuck;
                        break;
                    }
                }
            }
            if (const std::optional<LevelReport> ended = watch.afterFrame()) {
                // A try left for the arcade is not over: the level is played again on the way back.
                if (!(visits && visits->away())) {
                    report(*ended);
                }
                continue;
            }
            if (visits && visits->away()) {
                framesWithoutLevel = 0;
                continue;
            }
            if (!watch.playing()) {
                if (++framesWithoutLevel > kBootSeconds * kFramesPerSecond) {
                    err << "sagebrush play: no level came into play within " << kBootSeconds << " s\n";
                    code = kStuck;
                    break;
                }
                continue;
            }
            framesWithoutLevel = 0;
            if (script && !input->hasPending() && !scriptEnded) {
                scriptEnded = engine::Time::timeAsDouble();
            }
            const std::optional<double> sinceOutcome = watch.secondsSinceOutcome();
            if (!sinceOutcome && watch.secondsInTry() > options.maxSeconds) {
                report(*watch.stop("timeout"));
                err << "sagebrush play: the try passed the limit of " << options.maxSeconds << " game seconds\n";
                code = kStuck;
                break;
            }
            if (scriptEnded && !sinceOutcome && engine::Time::timeAsDouble() - *scriptEnded > kAfterScriptSeconds) {
                report(*watch.stop("unfinished"));
                break; // the recorded input is over
            }
            const bool lastScene =
                builds.byIndex(game::StaticSetting::sceneIndexForLevel(watch.level() + 1)) == nullptr;
            if (sinceOutcome && (*sinceOutcome > kAfterOutcomeSeconds ||
                                 (watch.won() && lastScene && *sinceOutcome > kAfterLastWinSeconds))) {
                const bool won = watch.won();
                const LevelReport line = *watch.stop(won ? "win" : "lose");
                report(line);
                if (won && lastScene) {
                    err << "sagebrush play: level " << line.level + 1
                        << " has no scene in this build; the run ends here\n";
                } else {
                    err << "sagebrush play: the game did not move on after level " << line.level << " ended\n";
                    code = kStuck;
                }
                break;
            }
        }
        if (pilot) {
            pilot->liftFinger();
        }
        if (visits) {
            visits->liftFinger();
        }
        if (options.stats) {
            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
            const double simulated = engine::Time::unscaledTimeAsDouble();
            err << "sagebrush play: " << played << " tries, " << simulated << " game seconds simulated in "
                << wall.count() << " wall seconds (" << (wall.count() > 0 ? simulated / wall.count() : 0.0)
                << " per wall second)\n";
        }
        services.settle();
    }
    return code;
}

} // namespace app
