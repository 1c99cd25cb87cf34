#include "app/PlayCommand.h"

#include "app/ArcadeVisit.h"
#include "app/Autopilot.h"
#include "app/DataFolderLock.h"
#include "app/InputRecorder.h"
#include "app/LevelWatch.h"
#include "app/LogRoute.h"
#include "app/RunTally.h"
#include "app/ScriptPlayer.h"
#include "engine/DataFile.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/level/LevelNumber.h"
#include "game/level/LoadScene.h"
#include "game/level/LoadSceneBoot.h"
#include "game/level/StaticSetting.h"
#include "game/save/ProgressFile.h"
#include "game/save/ProgressWrites.h"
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
#include <ctime>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <unistd.h>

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

// Tells this run's analytics lines from those of earlier runs in the same folder: the start in UTC and the process.
std::string newRunId() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    static int runsInProcess = 0;
    return std::string(stamp) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++runsInProcess);
}

// The local SDK stand-ins for one run, installed where game code finds them and removed again afterwards, so a
// second run in the same process (the tests) starts as a fresh launch does.
class LocalServices {
public:
    LocalServices(const fs::path& dataFolder, const sdk::AdBehaviour& ads, sdk::ServiceSettings settings) {
        sdk::Services::setAnalytics(std::make_shared<sdk::LocalAnalytics>(
            dataFolder,
            sdk::LocalAnalytics::RunStamp{newRunId(), [] { return engine::Time::unscaledTimeAsDouble(); }}));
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
        game::UserConsentManager::resetInstance();
        game::ABConfig::Instance = {};
        game::AttributionObjectScriptMy::Instance = {};
        game::SocialManager::instanse = {};
    }

    std::shared_ptr<sdk::LocalAdMediation> mediation_;
    std::shared_ptr<sdk::AnalyticsDependencies> dependencies_ = std::make_shared<sdk::AnalyticsDependencies>();
};

// Hears of every progress write that failed while it lives, so the run can stop and say so.
class SaveFailureWatch {
public:
    SaveFailureWatch() {
        game::ProgressFile::setWriteFailureListener([this](const std::string&) { failed_ = true; });
    }
    ~SaveFailureWatch() { game::ProgressFile::setWriteFailureListener({}); }
    SaveFailureWatch(const SaveFailureWatch&) = delete;
    SaveFailureWatch& operator=(const SaveFailureWatch&) = delete;

    [[nodiscard]] bool failed() const noexcept { return failed_; }

private:
    bool failed_ = false;
};

// --- Checks before anything is started ---------------------------------------------------------------------------

// What play() checked before anything was started.
struct Prepared {
    engine::BuildList builds;
    int sceneIndex = -1;
    std::optional<engine::InputScript> script;
    std::optional<sdk::ServiceSettings> settings;
    std::optional<sdk::AdBehaviour> ads;
    std::optional<DataFolderLock> lock;
    int savedMoney = 0;
};

// Each check writes its one line and gives the exit code when the run cannot start; nothing when it can.
using Refusal = std::optional<int>;

Refusal findLevelScene(const PlayOptions& options, Prepared& prepared, std::ostream& err) {
    prepared.builds = engine::BuildList::load(contentFolder());
    if (!options.level) {
        return std::nullopt;
    }
    prepared.sceneIndex = game::StaticSetting::sceneIndexForLevel(*options.level);
    if (prepared.builds.byIndex(prepared.sceneIndex) == nullptr) {
        err << "sagebrush play: level " << *options.level << " has no scene in this build (scene index "
            << prepared.sceneIndex << ")\n";
        return kBadArguments;
    }
    return std::nullopt;
}

Refusal loadScript(const PlayOptions& options, Prepared& prepared, std::ostream& err) {
    if (!options.script) {
        return std::nullopt;
    }
    engine::InputScriptParse loaded = engine::InputScript::load(*options.script);
    if (!loaded.ok()) {
        err << "sagebrush play: --script: " << loaded.error << "\n";
        return kBadArguments;
    }
    prepared.script = std::move(loaded.script);
    return std::nullopt;
}

Refusal loadServiceSettings(const PlayOptions& options, Prepared& prepared, std::ostream& err) {
    sdk::ServiceSettings::Loaded settings =
        sdk::ServiceSettings::load(contentFolder() / sdk::ServiceSettings::FileName);
    if (!settings.settings) {
        err << "sagebrush play: " << settings.error << "\n";
        return kStuck;
    }
    const std::string adsName = options.ads.value_or(settings.settings->adBehaviour);
    std::string adsError;
    prepared.ads = sdk::AdBehaviour::parse(adsName, &adsError);
    if (!prepared.ads) {
        err << "sagebrush play: " << adsError << "\n";
        return kStuck;
    }
    prepared.settings = std::move(*settings.settings);
    return std::nullopt;
}

// The data folder exists, is this run's alone, and takes files.
Refusal takeDataFolder(const PlayOptions& options, Prepared& prepared, std::ostream& err) {
    const std::string folder = options.dataDir.string();
    std::error_code ec;
    fs::create_directories(options.dataDir, ec);
    if (!fs::is_directory(options.dataDir, ec)) {
        err << "sagebrush play: --data-dir " << folder << " is not a folder that can be used\n";
        return kBadArguments;
    }
    DataFolderLock::Taken taken = DataFolderLock::take(options.dataDir);
    if (!taken.lock) {
        if (taken.busy) {
            err << "sagebrush play: the data folder " << folder << " is " << taken.error
                << "; wait for it to end or pass another --data-dir\n";
        } else {
            err << "sagebrush play: the data folder " << folder << " cannot be used: " << taken.error << "\n";
        }
        return kBadArguments;
    }
    prepared.lock = std::move(taken.lock);
    if (const std::string why = engine::DataFile::checkWritable(options.dataDir); !why.empty()) {
        err << "sagebrush play: progress cannot be saved in " << folder << ": " << why << "\n";
        return kBadArguments;
    }
    return std::nullopt;
}

Refusal checkRecordTarget(const PlayOptions& options, Prepared&, std::ostream& err) {
    if (!options.record) {
        return std::nullopt;
    }
    const fs::path& file = *options.record;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_symlink(status)) {
        err << "sagebrush play: --record " << file.string() << " is not a file that can be written\n";
        return kBadArguments;
    }
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (const std::string why = engine::DataFile::checkWritable(folder); !why.empty()) {
        err << "sagebrush play: --record " << file.string() << " cannot be written: " << why << "\n";
        return kBadArguments;
    }
    return std::nullopt;
}

// Reads a progress file once before the game does. An unreadable one is moved aside by the store, whose log line
// is the report; one that is in the way and cannot be moved stops the run so it is not overwritten.
template <class T> Refusal checkProgress(const fs::path& file, std::ostream& err, T& record) {
    auto loaded = game::ProgressFile::read<T>(file);
    if (loaded.status == game::ProgressFile::Status::Kept) {
        err << "sagebrush play: not starting, so that " << file.string() << " is not overwritten\n";
        return kStuck;
    }
    record = std::move(loaded.record);
    return std::nullopt;
}

// --level N: the record says N, so the level scene, its reward and the next level are N's, and progress goes on
// from N. A profile further on is told it is being set back.
Refusal startAtLevel(const PlayOptions& options, Prepared&, std::ostream& err) {
    if (!options.level) {
        return std::nullopt;
    }
    const fs::path saveFile = game::ProgressFile::savePath(options.dataDir);
    auto loaded = game::ProgressFile::read<game::Save>(saveFile);
    if (loaded.status == game::ProgressFile::Status::Read && loaded.record.currLevel > *options.level) {
        err << "sagebrush play: the saved progress was at level " << loaded.record.currLevel
            << "; it goes on from level " << *options.level << " now\n";
    }
    loaded.record.currLevel = *options.level;
    if (const std::string error = game::ProgressFile::write(saveFile, loaded.record); !error.empty()) {
        return kStuck; // the store's log line said why
    }
    return std::nullopt;
}

Refusal checkProgressFiles(const PlayOptions& options, Prepared& prepared, std::ostream& err) {
    game::Save save;
    if (const Refusal refused = checkProgress(game::ProgressFile::savePath(options.dataDir), err, save)) {
        return refused;
    }
    prepared.savedMoney = save.money;
    game::SaveArcade arcade;
    return checkProgress(game::ProgressFile::arcadePath(options.dataDir), err, arcade);
}

Refusal prepare(const PlayOptions& options, Prepared& prepared, std::ostream& err) {
    using Check = Refusal (*)(const PlayOptions&, Prepared&, std::ostream&);
    // In this order: nothing is written before the data folder is taken, nothing in it before it is checked.
    for (const Check check : {findLevelScene, loadScript, loadServiceSettings, checkRecordTarget, takeDataFolder,
                              checkProgressFiles, startAtLevel}) {
        if (const Refusal refused = check(options, prepared, err)) {
            return refused;
        }
    }
    return std::nullopt;
}

// --- The run -----------------------------------------------------------------------------------------------------

// One run from boot to its last try: the frame loop and the lines it prints.
class Run {
public:
    Run(const PlayOptions& options, const Prepared& prepared, std::ostream& out, std::ostream& err, LogRoute& log)
        : options_(options), prepared_(prepared), out_(out), err_(err), log_(log), watch_(options.dataDir) {
        tally_.startingMoney(prepared.savedMoney);
    }

    int play() {
        LocalServices services(options_.dataDir, *prepared_.ads, *prepared_.settings);
        SaveFailureWatch saves;
        int code = kPlayed;
        {
            engine::EngineConfig config;
            config.contentFolder = contentFolder();
            config.dataFolder = options_.dataDir;
            config.seed = options_.seed;
            engine::Engine engine(config);
            game::StaticSetting::runTime().DevMenuEnable = options_.dev;
            if (!boot(engine)) {
                err_ << "sagebrush play: the loader scene could not be loaded\n";
                return kStuck;
            }
            startInput();
            const auto wallStart = std::chrono::steady_clock::now();
            code = playTries(engine, saves);
            if (pilot_) {
                pilot_->liftFinger();
                pilot_.reset();
            }
            if (visits_) {
                visits_->liftFinger();
                visits_.reset();
            }
            if (options_.stats) {
                printStats(std::chrono::steady_clock::now() - wallStart);
            }
            services.settle();
            log_.flush();
        }
        if (saves.failed() && code == kPlayed) {
            err_ << "sagebrush play: progress could not be saved; the run's progress is not kept\n";
            code = kStuck;
        }
        out_ << tally_.line() << "\n";
        out_.flush();
        return writeRecording(code);
    }

private:
    bool boot(engine::Engine& engine) const {
        if (options_.level) {
            engine::installUi(engine);
            engine::SceneManager::loadScene(prepared_.sceneIndex);
            return true;
        }
        return game::bootFromLoader(engine);
    }

    void startInput() {
        if (prepared_.script) {
            scriptPlayer_.emplace(*prepared_.script);
            return;
        }
        if (options_.record) {
            recorder_.emplace();
        }
        pilot_.emplace(Autopilot::Style{options_.careless, options_.standOpen}, recorder_ ? &*recorder_ : nullptr);
        if (options_.arcadeEvery) {
            visits_.emplace(options_.dataDir, *options_.arcadeEvery);
        }
    }

    // Frames until the tries are played or the run cannot go on; the exit code.
    int playTries(engine::Engine& engine, const SaveFailureWatch& saves) {
        while (tally_.tries() < options_.levels) {
            {
                // The taps handed over before a frame save once, as a frame's input does.
                const game::ProgressWrites::Batch taps;
                const bool visiting = visits_ && visits_->act();
                if (pilot_ && !visiting) {
                    pilot_->act();
                }
                if (scriptPlayer_) {
                    scriptPlayer_->act();
                }
            }
            engine.step();
            log_.flush();
            if (visits_) {
                if (const std::optional<std::string> visitLine = visits_->afterFrame()) {
                    out_ << *visitLine << "\n";
                    out_.flush();
                    if (visits_->stuck()) {
                        err_ << "sagebrush play: the arcade visit did not come back to a level\n";
                        return kStuck;
                    }
                }
            }
            if (const std::optional<LevelReport> ended = watch_.afterFrame()) {
                // A try left for the arcade is not over: the level is played again on the way back.
                if (!(visits_ && visits_->away())) {
                    report(*ended);
                }
                if (saves.failed()) {
                    err_ << "sagebrush play: progress could not be saved; the run stops here\n";
                    return kStuck;
                }
                continue;
            }
            if (visits_ && visits_->away()) {
                framesWithoutLevel_ = 0;
                continue;
            }
            if (const std::optional<int> stop = judgeFrame()) {
                return *stop;
            }
        }
        return kPlayed;
    }

    // After a frame that ended no try: whether the run stops here (and with which exit code).
    std::optional<int> judgeFrame() {
        if (!watch_.playing()) {
            if (++framesWithoutLevel_ > kBootSeconds * kFramesPerSecond) {
                err_ << "sagebrush play: no level came into play within " << kBootSeconds << " s\n";
                return kStuck;
            }
            return std::nullopt;
        }
        framesWithoutLevel_ = 0;
        if (scriptPlayer_ && scriptPlayer_->finished() && !scriptEnded_) {
            scriptEnded_ = engine::Time::timeAsDouble();
        }
        const std::optional<double> sinceOutcome = watch_.secondsSinceOutcome();
        if (!sinceOutcome && watch_.secondsInTry() > options_.maxSeconds) {
            report(*watch_.stop("timeout", "time_limit"));
            err_ << "sagebrush play: the try passed the limit of " << options_.maxSeconds << " game seconds\n";
            return kStuck;
        }
        if (scriptEnded_ && !sinceOutcome && engine::Time::timeAsDouble() - *scriptEnded_ > kAfterScriptSeconds) {
            report(*watch_.stop("unfinished"));
            return kPlayed; // the recorded input is over
        }
        const bool lastScene = prepared_.builds.byIndex(game::StaticSetting::sceneIndexForLevel(
                                   game::LevelNumber::next(watch_.level()))) == nullptr;
        if (sinceOutcome && (*sinceOutcome > kAfterOutcomeSeconds ||
                             (watch_.won() && lastScene && *sinceOutcome > kAfterLastWinSeconds))) {
            const bool won = watch_.won();
            const LevelReport line = *watch_.stop(won ? "win" : "lose");
            report(line);
            if (won && lastScene) {
                err_ << "sagebrush play: level " << game::LevelNumber::next(line.level)
                     << " has no scene in this build; the run ends here\n";
                return kPlayed;
            }
            err_ << "sagebrush play: the game did not move on after level " << line.level << " ended\n";
            return kStuck;
        }
        return std::nullopt;
    }

    void report(const LevelReport& line) {
        out_ << line.line() << "\n";
        out_.flush();
        tally_.add(line);
        if (visits_ && line.result == "win") {
            visits_->noteWin();
        }
    }

    void printStats(std::chrono::duration<double> wall) const {
        const double simulated = engine::Time::unscaledTimeAsDouble();
        std::ostringstream text;
        text << std::fixed << std::setprecision(1) << "sagebrush play: " << tally_.tries()
             << (tally_.tries() == 1 ? " try, " : " tries, ") << simulated << " game seconds in "
             << std::setprecision(2) << wall.count() << " wall seconds (" << std::setprecision(0)
             << (wall.count() > 0 ? simulated / wall.count() : 0.0) << " game seconds per wall second)\n";
        err_ << text.str();
    }

    // The replay needs what made the run: its options, and the data folder as it was when the run began.
    int writeRecording(int code) const {
        if (!recorder_) {
            return code;
        }
        std::ostringstream text;
        text << "# sagebrush play --record: the input of one run, for sagebrush play --script.\n"
             << "# Play it back with the same options, from a data folder as it was when the run began:\n"
             << "#   sagebrush play --script " << options_.record->filename().string() << replayOptions() << "\n"
             << recorder_->script().text();
        if (const std::string why = engine::DataFile::write(*options_.record, text.str()); !why.empty()) {
            err_ << "sagebrush play: --record " << options_.record->string() << " was not written: " << why << "\n";
            return code == kPlayed ? kStuck : code;
        }
        return code;
    }

    [[nodiscard]] std::string replayOptions() const {
        std::string text;
        if (options_.level) {
            text += " --level " + std::to_string(*options_.level);
        }
        text += " --levels " + std::to_string(options_.levels) + " --seed " + std::to_string(options_.seed);
        text += " --ads " + options_.ads.value_or(prepared_.settings->adBehaviour);
        if (options_.maxSeconds != PlayOptions::kDefaultMaxSeconds) {
            std::ostringstream seconds;
            seconds << options_.maxSeconds;
            text += " --max-seconds " + seconds.str();
        }
        return text;
    }

    const PlayOptions& options_;
    const Prepared& prepared_;
    std::ostream& out_;
    std::ostream& err_;
    LogRoute& log_;
    LevelWatch watch_;
    RunTally tally_;
    std::optional<InputRecorder> recorder_;
    std::optional<Autopilot> pilot_;
    std::optional<ArcadeVisit> visits_;
    std::optional<ScriptPlayer> scriptPlayer_;
    int framesWithoutLevel_ = 0;
    std::optional<double> scriptEnded_;
};

} // namespace

int runPlay(std::span<const std::string> args, std::ostream& out, std::ostream& err,
            const PlayOptions::Environment& environment) {
    const PlayOptions::Parse parsed = PlayOptions::parse(args, environment);
    if (parsed.help) {
        out << PlayOptions::help();
        return kPlayed;
    }
    if (!parsed.ok()) {
        err << parsed.error << "\n";
        return kBadArguments;
    }
    return play(*parsed.options, out, err);
}

int play(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    LogRoute log(err, options.verbose);
    // Everything that can be refused is checked before the game starts.
    Prepared prepared;
    if (const Refusal refused = prepare(options, prepared, err)) {
        return *refused;
    }
    Run run(options, prepared, out, err, log);
    return run.play();
}

} // namespace app
