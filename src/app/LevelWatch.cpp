/*
 * Turns the state of the live game controller, polled once a frame, into one report per try.
 * afterFrame() closes the try when the controller has gone or been replaced, opens one for a new
 * controller, then updates the running report. Shots come in between polls through the hero's
 * signal and are judged at the next poll, against the hit points stored at the end of the previous
 * one. stop() ends a try from outside, and both ways out go through finish(), which takes the
 * closing money from the progress file.
 */
#include "app/LevelWatch.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/hazards/Barrel_explosiv.h"
#include "game/hazards/BottleTrap.h"
#include "game/hazards/TrapsActivation.h"
#include "game/hero/CameraControll.h"
#include "game/hero/HeroController.h"
#include "game/hero/SlowmoBulletFlyController.h"
#include "game/level/GameController.h"
#include "game/opponents/GrenadeLogic.h"
#include "game/opponents/Human.h"
#include "game/save/ProgressFile.h"
#include "game/save/Save.h"
#include "game/ui/MainUI.h"
#include "game/weapons/CannonBullet.h"

#include <algorithm>

namespace app {

namespace {

const char* typeName(game::GameController::GameTypes type) {
    using Types = game::GameController::GameTypes;
    switch (type) {
    case Types::Sniper:
        return "Sniper";
    case Types::Bonus:
        return "Bonus";
    case Types::Gatling:
        return "Gatling";
    case Types::Cannon:
        return "Cannon";
    case Types::Pistol:
        return "Pistol";
    case Types::SlowBullet:
        return "SlowBullet";
    }
    return "Unknown";
}

bool shown(const engine::Ref<engine::GameObject>& window) {
    const engine::GameObject* object = window.get();
    return object != nullptr && object->activeInHierarchy();
}

} // namespace

std::optional<LevelReport> LevelWatch::afterFrame() {
    game::GameController* current = game::GameController::gameController.get();
    std::optional<LevelReport> ended;
    // The old try must be closed before begin() wipes its report and flags. When one controller
    // directly replaces another, a single call returns the old report and starts the new try.
    if (playing_ && (current == nullptr || engine::Ref<game::GameController>(current) != controller_)) {
        // A main level left for the curved-bullet level its start screen offered was neither lost nor restarted.
        const bool toCurvedLevel = current != nullptr &&
                                   current->gameType == game::GameController::GameTypes::SlowBullet &&
                                   report_.type != "SlowBullet";
        // A win outranks a loss. A continue clears lost_, so a try continued and then left counts
        // as a restart.
        ended = finish(won_ ? "win" : lost_ ? "lose" : toCurvedLevel ? "offer" : "restart");
    }
    if (current != nullptr) {
        if (!playing_) {
            begin(*current);
        }
        observe(*current);
    }
    return ended;
}

std::optional<LevelReport> LevelWatch::stop(const std::string& result, const std::string& cause) {
    if (!playing_) {
        return std::nullopt;
    }
    // Replaces whatever cause observe() had noted, even when the try was already lost.
    report_.cause = cause;
    return finish(result);
}

double LevelWatch::secondsInTry() const {
    return playing_ ? engine::Time::timeAsDouble() - startTime_ : 0.0;
}

std::optional<double> LevelWatch::secondsSinceOutcome() const {
    if (!playing_ || !outcomeTime_) {
        return std::nullopt;
    }
    return engine::Time::timeAsDouble() - *outcomeTime_;
}

void LevelWatch::begin(game::GameController& controller) {
    controller_ = engine::Ref<game::GameController>(controller);
    playing_ = true;
    report_ = LevelReport{};
    report_.level = controller.CurrLevel();
    report_.type = typeName(controller.gameType);
    report_.money = controller.Money();
    lastMoney_ = controller.Money();
    // Money and prize queue are baselines: only changes from here on are credited to the try.
    prizesAtStart_ = controller.QueueBandle();
    startTime_ = engine::Time::timeAsDouble();
    outcomeTime_.reset();
    won_ = false;
    lost_ = false;
    shooter_ = nullptr;
    // Forgetting the shooter and dropping its connection makes watchShots() subscribe afresh, even
    // if the hero is the same object.
    shotWatch_.disconnect();
    shotsThisFrame_ = 0;
    hitscanThisFrame_ = 0;
    ballsInFlight_.clear();
    hitPoints_.clear();
}

void LevelWatch::observe(game::GameController& controller) {
    const double now = engine::Time::timeAsDouble();
    // The first winning frame fixes the outcome time. After it the loss checks are skipped, so a
    // hero falling later can't undo the win.
    if (controller.LevelWIN() && !won_) {
        won_ = true;
        outcomeTime_ = now;
    }
    const game::HeroController* hero = controller.HeroController().get();
    const game::MainUI* ui = controller.MainUI().get();
    const bool heroFell = hero != nullptr && hero->IsDead();
    const bool escaped = controller.LoseEscape() || (ui != nullptr && shown(ui->loseWindowsEscape));
    const bool losing = heroFell || controller.CivilDead() || escaped || (ui != nullptr && shown(ui->loseWindows));
    if (!won_) {
        if (losing && !lost_) {
            outcomeTime_ = now;
            const bool curve = controller.gameType == game::GameController::GameTypes::SlowBullet;
            // Several loss signs can be up at once, so the order decides: a dead civilian outranks
            // an escape, which outranks a fallen hero. In a curved-bullet level any loss is put
            // down to the bullets. "unknown" remains when only the general lose window shows.
            report_.cause = curve                    ? "out_of_bullets"
                            : controller.CivilDead() ? "civilian_shot"
                            : escaped                ? "target_escaped"
                            : heroFell               ? "hero_fell"
                                                     : "unknown";
        } else if (!losing && lost_) {
            outcomeTime_.reset(); // continued through an ad: the level is open again
            ++report_.continues;
            report_.cause = "none";
        }
        // Holds the previous frame's state, so the branches above act on changes only: a hero down
        // for 200 frames gives one outcome time, and getting up gives one continue.
        lost_ = losing;
    }

    report_.kills = controller.CountKillEnemy();
    report_.headShots = controller.HeadShotCount();
    countMoney(controller.Money());
    // Must run before hitPoints_ is rebuilt below, or the comparison would find no loss.
    countShots();
    watchShots(controller);
    const game::CameraControll* rig = controller.CameraController().get();
    if (controller.gameType == game::GameController::GameTypes::SlowBullet) {
        const game::SlowmoBulletFlyController* flight = rig != nullptr ? rig->SlowBulletMod() : nullptr;
        // With no flight controller the full load counts as left, so bullets becomes 0 rather than
        // -1 and is printed.
        const int left = flight != nullptr ? flight->BulletCount() : game::SlowmoBulletFlyController::BulletsPerLevel;
        report_.bullets = std::max(game::SlowmoBulletFlyController::BulletsPerLevel - left, 0);
    }
    constexpr int kLookupEveryFrames = 30;
    const int scene = engine::SceneManager::activeScene().handle;
    // Searching the scene for objects is kept to a scene change or every 30th frame, so newcomers
    // and set-off hazards may be noticed that much late.
    if (scene != humansScene_ || ++framesSinceLookup_ >= kLookupEveryFrames) {
        countThings();
        humans_.clear();
        for (game::Human* human : engine::findObjectsOfType<game::Human>(true)) {
            humans_.emplace_back(human);
        }
        humansScene_ = scene;
        framesSinceLookup_ = 0;
    }
    // The baseline for the next frame's countShots(). A killing shot still registers, because its
    // victim was alive when the entry was made.
    hitPoints_.clear();
    for (const engine::Ref<game::Human>& ref : humans_) {
        if (const game::Human* human = ref.get(); human != nullptr && !human->IsDead()) {
            hitPoints_.emplace_back(ref, human->CurrHP());
        }
    }
}

void LevelWatch::watchShots(const game::GameController& controller) {
    game::HeroController* hero = controller.HeroController().get();
    // Polled every frame, so a hero already connected is skipped; a second subscription would
    // count shots twice.
    if (hero == nullptr || engine::Ref<game::HeroController>(hero) == shooter_) {
        return;
    }
    shooter_ = engine::Ref<game::HeroController>(hero);
    // The callback captures this, so the watch must stay at the same address while connected.
    shotWatch_ = hero->onShot().connectScoped([this](engine::GameObject* projectile) {
        ++shotsThisFrame_;
        if (projectile != nullptr) {
            // A projectile does its damage later, so it is remembered until it bursts; a shot
            // without one is judged in the coming poll.
            ballsInFlight_.emplace_back(*projectile);
        } else {
            ++hitscanThisFrame_;
        }
    });
}

bool LevelWatch::someoneLostHitPoints() const {
    return std::any_of(hitPoints_.begin(), hitPoints_.end(), [](const auto& entry) {
        const game::Human* person = entry.first.get();
        return person != nullptr && person->CurrHP() < entry.second;
    });
}

void LevelWatch::countShots() {
    // A shot hit when some opponent lost hit points in the frame it was fired, a ball in the frame it burst.
    const bool lost = someoneLostHitPoints();
    int landed = 0;
    // A burst ball is removed as it is counted, so it lands once. One that is destroyed, or has no
    // CannonBullet, is dropped without landing.
    std::erase_if(ballsInFlight_, [&landed](const engine::Ref<engine::GameObject>& ball) {
        const engine::GameObject* object = ball.get();
        const game::CannonBullet* flight = object != nullptr ? object->getComponent<game::CannonBullet>() : nullptr;
        if (flight != nullptr && flight->IsHit()) {
            ++landed;
            return true;
        }
        return flight == nullptr;
    });
    report_.shots += shotsThisFrame_;
    // At most one hit per frame: three shots that all wound in one frame add 3 to shots and 1 to
    // hits. Hit points lost with no shot landing add nothing.
    if (lost && (hitscanThisFrame_ > 0 || landed > 0)) {
        ++report_.hits;
    }
    shotsThisFrame_ = 0;
    hitscanThisFrame_ = 0;
}

void LevelWatch::countThings() {
    // Records the thing as it asks, so callers test the state first; an intact barrel passed in
    // here would never be counted when it exploded later.
    const auto once = [this](engine::GameObject& thing) {
        const engine::Ref<engine::GameObject> ref(thing);
        if (std::find(countedThings_.begin(), countedThings_.end(), ref) != countedThings_.end()) {
            return false;
        }
        countedThings_.push_back(ref);
        return true;
    };
    for (game::GrenadeLogic* grenade : engine::findObjectsOfType<game::GrenadeLogic>(true)) {
        if (grenade->ShotDown() && once(grenade->gameObject())) {
            ++report_.grenadesShot;
        }
    }
    for (game::Barrel_explosiv* barrel : engine::findObjectsOfType<game::Barrel_explosiv>(true)) {
        if (barrel->HasExploded() && once(barrel->gameObject())) {
            ++report_.hazards;
        }
    }
    for (game::TrapsActivation* trap : engine::findObjectsOfType<game::TrapsActivation>(true)) {
        if (trap->IsSprung() && once(trap->gameObject())) {
            ++report_.hazards;
        }
    }
    for (game::BottleTrap* bottle : engine::findObjectsOfType<game::BottleTrap>(true)) {
        if (bottle->HasBurst() && once(bottle->gameObject())) {
            ++report_.hazards;
        }
    }
    // A destroyed thing can't be found again, so its entry is no longer needed and the list stays
    // short.
    std::erase_if(countedThings_, [](const engine::Ref<engine::GameObject>& ref) { return !ref; });
}

void LevelWatch::countMoney(int money) {
    // Sums rises and falls separately: 100, 150, 120 gives reward 50, spent 30, money 120. Changes
    // between two polls merge into their net amount.
    if (money > lastMoney_) {
        report_.reward += money - lastMoney_;
    } else {
        report_.spent += lastMoney_ - money;
    }
    lastMoney_ = money;
    report_.money = money;
}

LevelReport LevelWatch::finish(const std::string& result) {
    LevelReport report = report_;
    report.result = result;
    // Time stops at the win or loss, not when the level is left, so waiting in the closing windows
    // isn't included.
    const double end = outcomeTime_.value_or(engine::Time::timeAsDouble());
    report.seconds = end - startTime_;
    // The claim's money may reach the file after the controller was last seen.
    const auto loaded = game::ProgressFile::read<game::Save>(game::ProgressFile::savePath(dataFolder_));
    // If the file can't be read, the last figures seen from the controller stand and no prize is
    // reported.
    if (loaded.status == game::ProgressFile::Status::Read) {
        countMoney(loaded.record.money);
        // The gift box hands out the head of its queue; a queue one shorter than at the start is a prize taken.
        const std::vector<std::string>& prizes =
            loaded.record.queueBandle ? *loaded.record.queueBandle : std::vector<std::string>{};
        if (!prizesAtStart_.empty() && prizes.size() + 1 == prizesAtStart_.size()) {
            report.prize = prizesAtStart_.front();
        }
    }
    // countMoney() updated report_ after the copy was made, so the money fields are copied again.
    report.reward = report_.reward;
    report.spent = report_.spent;
    report.money = report_.money;
    // The next afterFrame() then begins a new try, even on the same controller after stop().
    playing_ = false;
    controller_ = nullptr;
    hitPoints_.clear();
    return report;
}

} // namespace app
