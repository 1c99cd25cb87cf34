#include "engine/BuildList.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/RecentRecords.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioRecord.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerActions.h"
#include "game/hero/CameraControll.h"
#include "game/hero/CameraControllFps.h"
#include "game/level/GameController.h"
#include "game/level/StaticSetting.h"
#include "game/opponents/Human.h"
#include "game/opponents/Human_v2.h"
#include "game/services/TimerForAds.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
// Test names and failure lines show the level by its build index and scene file.
void PrintTo(const BuildScene& scene, std::ostream* out) {
    *out << scene.name << " (" << scene.file << ")";
}
} // namespace engine

namespace {

using Kind = game::Human::HumanBanditType;
using Variant = game::Human_v2::TypeNewEnemyEnum;

// The bandit animator's clips: the whole shot clip, and the reload that a rifleman plays before his next shot.
constexpr float kShotClip = 0.6f;
constexpr float kReloadClip = 1.6f;
// Every step of a route holds the figure's arrival check for a second.
constexpr float kStepLock = 1.0f;
constexpr float kSlack = 1.0f;
// Shots heard from a figure before the next wave is called by killing one of the current figures.
constexpr std::size_t kShotsToWatch = 3;
// The sniper's shot clip, and the horseman's arm going down or up between two series.
constexpr float kSniperClip = 0.8f;
constexpr float kArmFade = 0.2f;

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

float flatDistance(glm::vec3 a, glm::vec3 b) {
    a.y = 0.0f;
    b.y = 0.0f;
    return glm::length(a - b);
}

const game::Human_v2* variantOf(const game::Human& human) {
    return dynamic_cast<const game::Human_v2*>(&human);
}

// Figures of the newer route logic fire at points named "s<N>" and at their route's end, and know no hide points.
bool newRoute(const game::Human& human) {
    const game::Human_v2* variant = variantOf(human);
    return variant != nullptr && variant->NewLogicEnemy;
}

bool isVariant(const game::Human& human, Variant kind) {
    const game::Human_v2* variant = variantOf(human);
    return variant != nullptr && variant->NewLogicEnemy && variant->TypeNewEnemy == kind;
}

bool firesAt(const engine::Transform& point) {
    return game::Human_v2::shotCountOf(point.gameObject().name()).has_value();
}

bool isHidePoint(const engine::Transform& point) {
    return contains(lower(point.gameObject().name()), "_h");
}

// The attack route up to its end or its first hide point (for the newer logic, its first firing point).
std::vector<const engine::Transform*> routeOf(const game::Human& human) {
    std::vector<const engine::Transform*> route;
    const bool counted = newRoute(human);
    for (const engine::Ref<engine::Transform>& point : human.wayPointsBandit) {
        if (const engine::Transform* live = point.get()) {
            route.push_back(live);
            if (counted ? firesAt(*live) : isHidePoint(*live) && human.humanBanditType != Kind::boss) {
                break;
            }
        }
    }
    return route;
}

bool usesRoute(const game::Human& human) {
    return human.humanBanditType != Kind::idleShot && human.humanBanditType != Kind::idleNOTSHOT &&
           !human.wayPointsBandit.empty();
}

// One armed opponent as the player meets it: when it joined the fight and the shots heard from it.
struct Shooter {
    engine::Ref<game::Human> human;
    std::string name;
    bool boss = false;
    bool rifleman = false;
    bool runsARoute = false;
    glm::vec3 routeEnd{0.0f};
    bool poses = false; // a poser, or a figure whose route ends at a hide point: it never fires
    double joinedAt = -1.0;
    float firstShotWithin = 0.0f;
    float gapWithin = 0.0f;
    std::vector<double> shots;
    std::vector<std::string> clips;
    glm::vec3 atFirstShot{0.0f};
    bool killedWhileHeld = false;
};

// Seconds from the alarm to the first shot: the run along the route, the stands at its points, and for a patrol
// that was standing when the alarm came, the rest of that stand.
float firstShotWithin(const game::Human& human, glm::vec3 from) {
    if (isVariant(human, Variant::sniper)) {
        return static_cast<const game::Human_v2&>(human).coverShot + kSniperClip + kSlack;
    }
    if (isVariant(human, Variant::horseMan)) {
        const auto& rider = static_cast<const game::Human_v2&>(human);
        return rider.HorseRestAfterSeries() + kArmFade + rider.HorseSeriesGap() + kSlack;
    }
    if (!usesRoute(human)) {
        return kSlack;
    }
    const float speed = std::max(human.speedWhenGoToShot, 0.01f);
    const std::vector<const engine::Transform*> route = routeOf(human);
    if (human.humanBanditType == Kind::boss) {
        return std::max(flatDistance(from, route.front()->position()) / speed, kStepLock) + kSlack;
    }
    // The newer route logic makes no stands at its points.
    const bool stands =
        !newRoute(human) && human.humanBanditType != Kind::runNonStop && human.stayWaitSecondBandit != 0.0f;
    float seconds = human.humanType == game::Human::HumanType::walkAndStop ? human.stayWaitSecond : 0.0f;
    glm::vec3 at = from;
    for (std::size_t i = 0; i < route.size(); ++i) {
        seconds += std::max(flatDistance(at, route[i]->position()) / speed, kStepLock);
        if (stands && i + 1 < route.size()) {
            seconds += human.stayWaitSecondBandit;
        }
        at = route[i]->position();
    }
    return seconds + kSlack;
}

// The longest quiet spell between two shots: the pause (its mean plus 15 %), the clip, a rifleman's reload, and for
// a boss the second after a volley and the run to its next point.
float gapWithin(const game::Human& human, bool rifleman) {
    if (isVariant(human, Variant::sniper)) {
        return static_cast<const game::Human_v2&>(human).coverShot + kSniperClip + 0.25f;
    }
    if (isVariant(human, Variant::horseMan)) {
        const auto& rider = static_cast<const game::Human_v2&>(human);
        return rider.HorseRestAfterSeries() + 2.0f * kArmFade + rider.HorseSeriesGap() + 0.25f;
    }
    float seconds = human.shotWait * 1.15f + kShotClip + (rifleman ? kReloadClip : 0.0f);
    if (newRoute(human)) {
        // Between the last shot at one firing point and the first at the next: the run, a second's arrival lock
        // at every point on the way.
        const float speed = std::max(human.speedWhenGoToShot, 0.01f);
        float leg = 0.0f;
        float longest = 0.0f;
        for (std::size_t i = 1; i < human.wayPointsBandit.size(); ++i) {
            const engine::Transform* from = human.wayPointsBandit[i - 1].get();
            const engine::Transform* to = human.wayPointsBandit[i].get();
            if (from == nullptr || to == nullptr) {
                continue;
            }
            leg += std::max(flatDistance(from->position(), to->position()) / speed, kStepLock);
            if (firesAt(*to) || i + 1 == human.wayPointsBandit.size()) {
                longest = std::max(longest, leg);
                leg = 0.0f;
            }
        }
        seconds = std::max(seconds, longest + kShotClip + kReloadClip);
    }
    if (human.humanBanditType == Kind::boss) {
        const std::vector<const engine::Transform*> route = routeOf(human);
        const float speed = std::max(human.speedWhenGoToShot, 0.01f);
        float longestLeg = 0.0f;
        for (std::size_t i = 0; i < route.size(); ++i) {
            const engine::Transform* next = route[(i + 1) % route.size()];
            longestLeg = std::max(longestLeg, flatDistance(route[i]->position(), next->position()) / speed);
        }
        seconds = std::max(seconds, 1.0f + std::max(longestLeg, kStepLock) + kShotClip + kReloadClip);
    }
    return seconds + 0.25f;
}

// Each scene file of the level list once, under the first level that plays it.
std::vector<engine::BuildScene> distinctLevelScenes() {
    std::vector<engine::BuildScene> levels;
    std::set<std::string> files;
    for (engine::BuildScene& scene : engine::BuildList::load(sagebrush::test::contentDir()).scenes()) {
        if (scene.index >= 1 && scene.index <= game::StaticSetting::MaxLevel && files.insert(scene.file).second) {
            levels.push_back(std::move(scene));
        }
    }
    return levels;
}

std::string testNameOf(const ::testing::TestParamInfo<engine::BuildScene>& level) {
    const std::string& file = level.param.file;
    const std::size_t slash = file.rfind('/');
    std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
    name = name.substr(0, name.rfind('.'));
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

class LevelScenesFireTest : public ::testing::TestWithParam<engine::BuildScene> {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::EngineConfig config;
        config.contentFolder = sagebrush::test::contentDir();
        config.dataFolder = data.path();
        engine = std::make_unique<engine::Engine>(config);
        engine::installUi(*engine);
    }
    void TearDown() override { engine.reset(); }

    sagebrush::test::TempDir data;
    std::unique_ptr<engine::Engine> engine;
};

// After the hero's first shot every armed opponent joins the fight: at once where it stands, or at the end of its
// attack route, and from then on it fires again within its pause. Waves join as earlier figures fall. Posers and
// figures that run for a hide point hold their pose and stay silent. A rifleman sounds like one.
TEST_P(LevelScenesFireTest, EveryArmedOpponentFiresWithinItsPauseAfterTheAlarm) {
    engine::SceneManager::loadScene(GetParam().index);
    engine->runFrames(3);
    game::GameController* controller = game::GameController::gameController.get();
    ASSERT_NE(controller, nullptr);

    // Shots are told apart by the figure they are heard from, so every figure has a name of its own.
    std::vector<Shooter> shooters;
    std::set<std::string> names;
    std::map<std::string, std::size_t> armed;
    for (game::Human* human : engine::findObjectsOfType<game::Human>(true)) {
        const std::string& name = human->gameObject().name();
        ASSERT_TRUE(names.insert(name).second) << "two opponents named " << name;
        const engine::ParticleSystem* muzzle = human->effectShot.get();
        if (muzzle == nullptr || human->humanBanditType == Kind::civil) {
            continue;
        }
        Shooter shooter;
        shooter.human = engine::Ref<game::Human>(human);
        shooter.name = name;
        shooter.boss = human->humanBanditType == Kind::boss;
        shooter.rifleman = contains(muzzle->gameObject().name(), "Riffle");
        shooter.runsARoute = usesRoute(*human);
        if (shooter.runsARoute) {
            const std::vector<const engine::Transform*> route = routeOf(*human);
            ASSERT_FALSE(route.empty()) << name << " has a route of missing points";
            shooter.routeEnd = route.back()->position();
            shooter.poses = !shooter.boss && isHidePoint(*route.back());
        }
        shooter.poses = shooter.poses || human->humanBanditType == Kind::idleNOTSHOT;
        armed[name] = shooters.size();
        shooters.push_back(shooter);
    }
    ASSERT_FALSE(shooters.empty());

    engine::AudioRecord::clear();
    controller->AttamptEnemy(); // what the hero's first shot calls
    const double deadline = engine::Time::timeAsDouble() + 300.0;
    bool stuck = false;
    while (engine::Time::timeAsDouble() < deadline) {
        engine->step();
        const double now = engine::Time::timeAsDouble();
        // The sound record keeps only its latest entries, so each frame's sounds are taken and the record emptied.
        // Once it has dropped its older half it holds more than half its bound: a frame within that bound lost none.
        const std::vector<engine::AudioPlay>& plays = engine::AudioRecord::plays();
        ASSERT_LE(plays.size(), engine::RecentSoundLimit / 2) << "more sounds in one frame than the record keeps";
        for (const engine::AudioPlay& play : plays) {
            if (play.clip.rfind("sound/Enemy_", 0) != 0) {
                continue;
            }
            const auto found = armed.find(play.object);
            ASSERT_TRUE(found != armed.end()) << "an enemy shot from " << play.object << ", who is no armed opponent";
            Shooter& shooter = shooters[found->second];
            if (shooter.shots.empty()) {
                shooter.atFirstShot = play.position;
            }
            shooter.shots.push_back(play.time);
            shooter.clips.push_back(play.clip);
        }
        engine::AudioRecord::clear();

        bool watching = false;
        for (Shooter& shooter : shooters) {
            const game::Human* human = shooter.human.get();
            if (human == nullptr || human->IsDead()) {
                continue;
            }
            const game::Human_v2* variant = variantOf(*human);
            const bool inTheFight =
                isVariant(*human, Variant::horseMan) ? variant->HorseShootingEnabled() : human->IsAttempt();
            // A late starter about to start: its delay runs, or the figure it waits for has fallen.
            if (variant != nullptr && shooter.joinedAt < 0.0 && !inTheFight) {
                const engine::GameObject* awaitedFigure = variant->deadHumanWait.get();
                const game::Human* other =
                    awaitedFigure != nullptr ? awaitedFigure->getComponent<game::Human>() : nullptr;
                watching = watching || variant->waitForStart > 0.0f ||
                           (variant->deadHumanWait && (other == nullptr || other->IsDead()));
            }
            if (shooter.joinedAt < 0.0 && human->gameObject().activeInHierarchy() && !human->waitPack && inTheFight) {
                shooter.joinedAt = now;
                shooter.firstShotWithin = firstShotWithin(*human, human->transform().position());
                shooter.gapWithin = gapWithin(*human, shooter.rifleman);
            }
            // A poser is seen once it holds its pose (at once, or at its hide point); a shooter after a few shots.
            const double since = now - shooter.joinedAt;
            const bool seenEnough = shooter.poses
                                        ? human->IsShotting() || !shooter.runsARoute || since > shooter.firstShotWithin
                                        : shooter.shots.size() >= kShotsToWatch ||
                                              since > shooter.firstShotWithin + 3.0f * shooter.gapWithin;
            watching = watching || (shooter.joinedAt >= 0.0 && !seenEnough);
        }
        if (watching) {
            continue;
        }
        // Everyone in the fight has been heard: one of the wave figures in sight falls, which calls the next.
        Shooter* victim = nullptr;
        bool held = false;
        std::set<const engine::GameObject*> awaited;
        for (const Shooter& shooter : shooters) {
            const game::Human* human = shooter.human.get();
            const game::Human_v2* variant = human != nullptr ? variantOf(*human) : nullptr;
            if (variant != nullptr && !human->IsDead() && variant->deadHumanWait) {
                awaited.insert(variant->deadHumanWait.get());
            }
        }
        for (Shooter& shooter : shooters) {
            game::Human* human = shooter.human.get();
            if (human == nullptr || human->IsDead() ||
                (human->waveManager.empty() && awaited.count(&human->gameObject()) == 0)) {
                continue;
            }
            held = held || human->waitPack;
            if (victim == nullptr && human->gameObject().activeInHierarchy()) {
                victim = &shooter;
            }
        }
        if (victim == nullptr) {
            stuck = held;
            break;
        }
        victim->killedWhileHeld = victim->human->waitPack;
        victim->human->addDamageExplosuv(true);
    }
    EXPECT_FALSE(stuck) << "figures held back by a wave were never released";
    EXPECT_FALSE(controller->LevelWIN()) << "the target and the figures outside the waves were left alive";

    for (const Shooter& shooter : shooters) {
        SCOPED_TRACE(shooter.name);
        EXPECT_EQ(shooter.rifleman, shooter.boss || contains(shooter.name, "rifl"))
            << "a rifleman's name holds \"rifl\", so his shots sound like a rifle";
        for (const std::string& clip : shooter.clips) {
            EXPECT_EQ(clip.rfind(shooter.rifleman ? "sound/Enemy_riffle/" : "sound/Enemy_pistol/", 0), 0u) << clip;
        }
        if (shooter.killedWhileHeld) {
            continue;
        }
        if (const game::Human* human = shooter.human.get();
            human != nullptr && human->humanBanditType == game::Human::HumanBanditType::target &&
            (human->TargetInEscape() || controller->LoseEscape())) {
            continue; // a target that runs for its escape zone flees instead of fighting
        }
        ASSERT_GE(shooter.joinedAt, 0.0) << "never joined the fight";
        if (shooter.poses) {
            EXPECT_TRUE(shooter.shots.empty()) << "a poser, or at a hide point, yet it fired";
            const game::Human* human = shooter.human.get();
            if (shooter.runsARoute && human != nullptr && !human->IsDead()) {
                EXPECT_TRUE(human->IsShotting()) << "holds its pose";
                EXPECT_LT(flatDistance(human->transform().position(), shooter.routeEnd), 1.0f)
                    << "reached its hide point";
            }
            continue;
        }
        ASSERT_FALSE(shooter.shots.empty()) << "never fired";
        EXPECT_LE(shooter.shots.front() - shooter.joinedAt, shooter.firstShotWithin) << "first shot late";
        for (std::size_t i = 1; i < shooter.shots.size(); ++i) {
            EXPECT_LE(shooter.shots[i] - shooter.shots[i - 1], shooter.gapWithin) << "quiet too long before shot " << i;
        }
        if (shooter.runsARoute && !shooter.boss) {
            EXPECT_LT(flatDistance(shooter.atFirstShot, shooter.routeEnd), 1.0f)
                << "fires from the end of its route, or its first firing point";
        }
    }
}

// The hero aims by dragging from the shot button, starting where the last aim left the view, and a lifted finger
// fires: so one drag must be able to bring every opponent's head into the crosshair from wherever another one was
// shot. Sideways the view turns at the screen's edge up to the rig's limits; downwards it goes only as far as the
// finger can travel below the button. Every place an armed opponent or the target stands (its start, patrol and
// attack points) keeps to that.
TEST_P(LevelScenesFireTest, EveryOpponentStaysWithinOneDragOfTheOthers) {
    engine::SceneManager::loadScene(GetParam().index);
    engine->runFrames(2);
    const game::CameraControll* rig = engine::findObjectOfType<game::CameraControll>();
    if (rig == nullptr && engine::findObjectOfType<game::CameraControllFps>() != nullptr) {
        GTEST_SKIP() << "first person: a drag starts anywhere on the screen, there is no shot button to drag from";
    }
    ASSERT_NE(rig, nullptr);
    const engine::GameObject* head = rig->OperatorObject();
    const engine::Camera* camera = rig->MainCamera();
    ASSERT_TRUE(head != nullptr && camera != nullptr && head->transform().parent() != nullptr);
    const std::optional<glm::vec2> button = engine::ui::screenPoint("UI/Canvas/Shot_Button");
    ASSERT_TRUE(button.has_value());
    const float screenHeight = static_cast<float>(engine::Platform::current().screenHeight());
    // Degrees the view can drop in one drag, less a little for the finger that stops short of the edge.
    const float dropInOneDrag = button->y / screenHeight * rig->cameraSpeed - 0.5f;
    const float sideways = std::min(rig->_limitAngleXPlus, -rig->_limitAngleXMinus) - 1.0f;
    const glm::vec3 eye = camera->transform().position();

    struct Spot {
        std::string where;
        float upward = 0.0f;
    };
    std::vector<Spot> spots;
    for (const game::Human* human : engine::findObjectsOfType<game::Human>(true)) {
        if (human->humanBanditType == Kind::civil || human->effectShot.get() == nullptr) {
            continue;
        }
        const engine::Transform* headPart = human->transform().find("head");
        const engine::Transform* riderHead = human->transform().find("rider/head");
        const float headHeight = headPart != nullptr    ? headPart->localPosition().y
                                 : riderHead != nullptr ? riderHead->position().y - human->transform().position().y
                                                        : 1.7f;
        std::vector<glm::vec3> places{human->transform().position()};
        if (const game::Human_v2* variant = variantOf(*human)) {
            for (const engine::Transform* point : variant->RidingPoints()) {
                places.push_back(point->position());
            }
        }
        for (const auto* route : {&human->wayPoints, &human->wayPointsBandit}) {
            for (const engine::Ref<engine::Transform>& point : *route) {
                if (const engine::Transform* live = point.get()) {
                    places.push_back(live->position());
                }
            }
        }
        for (const glm::vec3& place : places) {
            const glm::vec3 toward =
                head->transform().parent()->inverseTransformDirection(place + glm::vec3(0.0f, headHeight, 0.0f) - eye);
            const float flat = std::sqrt(toward.x * toward.x + toward.z * toward.z);
            const float yaw = glm::degrees(std::atan2(toward.x, toward.z));
            std::ostringstream where;
            where << human->gameObject().name() << " at (" << place.x << ", " << place.y << ", " << place.z << ")";
            EXPECT_LE(std::abs(yaw), sideways) << where.str() << " is beyond the turn of the view";
            spots.push_back({where.str(), glm::degrees(std::atan2(toward.y, flat))});
        }
    }
    ASSERT_FALSE(spots.empty());
    const auto [lowest, highest] = std::minmax_element(
        spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.upward < b.upward; });
    EXPECT_LE(highest->upward - lowest->upward, dropInOneDrag)
        << "after a shot at " << highest->where << " the view cannot come down to " << lowest->where;
}

INSTANTIATE_TEST_SUITE_P(BundledLevels, LevelScenesFireTest, ::testing::ValuesIn(distinctLevelScenes()), testNameOf);

} // namespace
