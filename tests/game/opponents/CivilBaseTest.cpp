/*
 * Drives bystanders made from their prefab through shots, a blast, walking routes, the alarm, a
 * pause and destruction, then checks animator state, agent speed, hat and level outcome. A test
 * first makes its route points, then spawns the figure, whose callback fills in fields before a
 * frame runs, and only then steps the engine and reads the result. The alarm and the pause reach
 * the figure through the level's controller, which the fixture keeps next to the folder for route
 * points. The last test uses no bystander: it puts bare opponents on two animator controllers and
 * checks which relax state they end up in.
 */
#include "game/level/LevelFixture.h"

#include "engine/Resources.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/opponents/CivilBase.h"
#include "game/opponents/RagdollController.h"

#include <glm/glm.hpp>

#include <string>

namespace {

using game::CivilBase;
using sagebrush::test::LevelFixture;
using Relax = CivilBase::CivilRelaxTypeEnum;
using Attempt = CivilBase::CivilAttemptTypeEnum;

// Bystanders from their content template in a level built in code, with route points in the open.
class CivilBaseTest : public LevelFixture {
protected:
    // One test also calls this by hand to get a fresh level per case, so both pointers are
    // assigned again here and must not be kept across such a restart.
    void SetUp() override {
        LevelFixture::SetUp();
        controller = &makeLevel();
        points = &engine::GameObject::create("points").transform();
    }

    // Places the figure at the origin inside the opponents' folder with known timings: a 0.5
    // second stand, strolling at 4 and fleeing at 6 units per second. The timings used in the
    // tests are worked out from these numbers.
    CivilBase& spawn(const std::string& name, Relax relax, Attempt attempt,
                     const std::function<void(CivilBase&)>& configure = {}) {
        const engine::Prefab* prefab = engine::Resources::load("prebaf/Civilians/Bystander");
        EXPECT_NE(prefab, nullptr);
        engine::GameObject& object = engine::instantiate(*prefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), humans);
        object.setName(name);
        CivilBase& civil = *object.getComponent<CivilBase>();
        civil.CivilRelaxType = relax;
        civil.CivilAttemptType = attempt;
        civil.stayWaitSecond = 0.5f;
        civil.speedRelax = 4.0f;
        civil.speedWhenGoToAttempt = 6.0f;
        // The callback runs last, so it can override the values above, and it still runs before
        // the test steps a frame, so routes and poses are in place when the figure takes its first
        // update.
        if (configure) {
            configure(civil);
        }
        return civil;
    }

    engine::Ref<engine::Transform> point(const glm::vec3& position) {
        engine::GameObject& object = engine::GameObject::create("p", points);
        object.transform().setPosition(position);
        return engine::Ref<engine::Transform>(object.transform());
    }

    static std::string state(const CivilBase& civil) {
        return civil.getComponent<engine::Animator>()->getCurrentStateInfo(0).name;
    }
    // Horizontal distance only: the height is copied from the target before subtracting. A figure
    // at (3, 1, 3) is therefore at distance 0 from the point (3, 0, 3), and the height of its
    // pivot cannot spoil an arrival check.
    static float distance(const CivilBase& civil, const glm::vec3& to) {
        glm::vec3 at = civil.transform().position();
        at.y = to.y;
        return glm::length(at - to);
    }
    // Fills in a hit by hand instead of casting a ray, so a test decides exactly which part is
    // struck. The part is a path below the figure's root and has to exist, because the result of
    // the lookup is dereferenced at once.
    static engine::RaycastHit hitOn(CivilBase& civil, const std::string& part) {
        engine::GameObject& object = civil.transform().find(part)->gameObject();
        engine::RaycastHit hit;
        hit.gameObject = engine::Ref<engine::GameObject>(object);
        hit.collider = engine::Ref<engine::Collider>(object.getComponent<engine::Collider>());
        hit.rigidbody = engine::Ref<engine::Rigidbody>(object.getComponent<engine::Rigidbody>());
        hit.point = object.transform().position();
        return hit;
    }

    game::GameController* controller = nullptr;
    engine::Transform* points = nullptr;
};

TEST_F(CivilBaseTest, ShotBystanderNeverLosesTheLevelAndAHeadOrHatHitCountsAsAHeadShot) {
    struct Case {
        const char* part;
        int headShots;
    };
    for (const Case c : {Case{"hips", 0}, Case{"head", 1}, Case{"Hat_Mesh", 1}}) {
        SCOPED_TRACE(c.part);
        // The framework has already run SetUp once, so each case starts by tearing down the
        // current level and building a new one. The last case leaves its level standing for the
        // framework's own TearDown, which keeps the calls paired.
        TearDown();
        SetUp();
        CivilBase& civil = spawn("civil", Relax::civil_idle, Attempt::idle);
        engine->runFrames(2);
        // Taken before the shot because the checks at the end follow this same object after it has
        // left the figure.
        engine::GameObject* hat = civil.HatToThrow.get();
        ASSERT_NE(hat, nullptr);

        // One hit is delivered twice. If the second counted, a head case would report 2 head shots
        // instead of 1.
        const engine::RaycastHit hit = hitOn(civil, c.part);
        civil.AddDamage(hit, glm::vec3(0.0f, 1.6f, -20.0f));
        civil.AddDamage(hit, glm::vec3(0.0f, 1.6f, -20.0f)); // a second hit is ignored
        engine->runFrames(5);
        EXPECT_TRUE(civil.IsDead());
        EXPECT_EQ(controller->HeadShotCount(), c.headShots);
        EXPECT_FALSE(controller->CivilDead());
        // Runs 0.1 seconds past the controller's delay before a loss, so a loss that was merely
        // scheduled would have shown its window by now.
        engine->runSeconds(controller->waitToLose + 0.1f);
        EXPECT_FALSE(ui->loseWindows->activeSelf()) << "a bystander's death never loses the level";
        EXPECT_TRUE(civil.getComponent<game::RagdollController>()->physicsEnabled());
        EXPECT_FALSE(civil.getComponent<engine::NavMeshAgent>()->enabled());
        // Sharing the figure's parent means the hat has become its sibling in the opponents'
        // folder, no longer carried along by the body.
        EXPECT_EQ(hat->transform().parent(), civil.transform().parent()) << "the hat falls off";
        EXPECT_EQ(hat->tag(), "Untagged");
        EXPECT_FALSE(hat->getComponent<engine::Rigidbody>()->isKinematic());
    }
}

// Unlike a shot, a blast leaves the hat attached directly to the figure's root. No frame runs
// between the blast and the checks, so death has to take effect inside the call itself.
TEST_F(CivilBaseTest, BlastRagdollsAndKeepsTheHat) {
    CivilBase& civil = spawn("civil", Relax::civil_idle, Attempt::idle);
    engine->runFrames(2);
    civil.addDamageExplosuv();
    civil.addDamageExplosuv(); // harmless again
    EXPECT_TRUE(civil.IsDead());
    EXPECT_EQ(civil.HatToThrow->transform().parent(), &civil.transform());
    EXPECT_FALSE(controller->CivilDead());
}

TEST_F(CivilBaseTest, WalkAndStopWalksTheRouteOnceAndStandsAtTheEnd) {
    const auto first = point({0, 0, 3});
    const auto last = point({3, 0, 3});
    CivilBase& civil = spawn("walker", Relax::civil_walk_and_stop, Attempt::idle, [&](CivilBase& c) {
        c.wayPointsRelax = {first, last};
    });
    engine->runFrames(2);
    EXPECT_EQ(state(civil), "Walk") << "a strolling type walks from its first frame";
    // The route is 3 + 3 = 6 units, 1.5 seconds at speed 4, so four seconds leave room for
    // half-second stands as well.
    engine->runSeconds(4.0f);
    EXPECT_TRUE(civil.IsIdle());
    EXPECT_EQ(state(civil), "idle");
    EXPECT_LT(distance(civil, last->position()), CivilBase::kArrivalDistance);
    // Three seconds are far longer than the 0.5 second stand, so a timer that sent the figure off
    // again would show here.
    engine->runSeconds(3.0f);
    EXPECT_TRUE(civil.IsIdle()) << "it stays at the end";
    EXPECT_LT(distance(civil, last->position()), CivilBase::kArrivalDistance);
}

TEST_F(CivilBaseTest, WalkLoopStandsAtTheEndThenWalksAgainFromTheFirstPoint) {
    const auto first = point({0, 0, 3});
    const auto last = point({0, 0, 6});
    CivilBase& civil = spawn("looper", Relax::civil_walk_loop, Attempt::idle, [&](CivilBase& c) {
        c.wayPointsRelax = {first, last};
    });
    engine->runFrames(2);
    bool stood = false;
    bool walkedAgain = false;
    // The frame limit ends the loop when the figure does not set off again, and the assertion
    // after it then fails instead of the test hanging.
    for (int frame = 0; frame < 600 && !walkedAgain; ++frame) {
        engine->step();
        stood |= civil.IsIdle();
        // Walking counts only once a stand has been seen, otherwise the way out to the first point
        // would already satisfy it. The loop stops on the first such frame, while the route index
        // still shows where the new round begins.
        walkedAgain = stood && !civil.IsIdle();
    }
    ASSERT_TRUE(walkedAgain);
    EXPECT_EQ(civil.WayPointRelaxInner(), 0) << "again from the first point";
    // One more frame gives the animator time to follow the figure's change from standing to
    // walking.
    engine->step();
    EXPECT_EQ(state(civil), "Walk");
}

TEST_F(CivilBaseTest, RunnerFleesOnlyAfterItsFearAndNeverStrollsAgain) {
    const auto stroll = point({0, 0, 4});
    const auto escape1 = point({-4, 0, 0});
    const auto escape2 = point({-8, 0, 0});
    CivilBase& civil = spawn("runner", Relax::civil_walk_loop, Attempt::run, [&](CivilBase& c) {
        c.wayPointsRelax = {stroll};
        c.wayPointsAttempt = {escape1, escape2};
    });
    engine->runFrames(2);
    // The alarm is raised twice in a row on purpose: the checks below expect one fear and one
    // flight all the same.
    controller->AttamptEnemy();
    controller->AttamptEnemy();
    EXPECT_TRUE(civil.IsAttempt());
    engine->runFrames(2);
    EXPECT_EQ(state(civil), "fear_start");
    const glm::vec3 at = civil.transform().position();
    engine->runSeconds(0.8f); // the fear clip is still playing
    EXPECT_LT(glm::length(civil.transform().position() - at), 0.01f) << "no flight before the fear ends";

    // Both escape legs together are about 8 units, some 1.3 seconds at speed 6, which leaves the
    // rest of the four seconds for the fear clip to end.
    engine->runSeconds(4.0f);
    // With two escape points the index finishes at 2, one past the last valid entry, so code that
    // reads the list by this index has to check it first.
    EXPECT_EQ(civil.WayPointAttemptInner(), 2) << "ran past both escape points";
    EXPECT_TRUE(civil.IsIdle());
    EXPECT_EQ(state(civil), "fear");
    EXPECT_LT(distance(civil, escape2->position()), CivilBase::kArrivalDistance);
    // The stroll point lies almost 9 units from the second escape point, so a figure that went
    // back to strolling would clearly fail the distance check.
    engine->runSeconds(3.0f);
    EXPECT_LT(distance(civil, escape2->position()), CivilBase::kArrivalDistance) << "no return to the stroll";
}

TEST_F(CivilBaseTest, StandingBystanderPlaysItsPoseAndStaysInFearAfterTheAlarm) {
    CivilBase& civil = spawn("fan", Relax::civil_idle, Attempt::idle,
                             [](CivilBase& c) { c.IdleType = CivilBase::IdleTypeEnum::talk; });
    engine->runFrames(2);
    EXPECT_EQ(state(civil), "Talk");
    controller->AttamptEnemy();
    engine->runSeconds(2.0f);
    // After two seconds the start clip is over and the lasting fear state has taken its place.
    // With an idle attempt type there is no flight, hence the agent speed of 0.
    EXPECT_EQ(state(civil), "fear");
    EXPECT_FLOAT_EQ(civil.getComponent<engine::NavMeshAgent>()->speed, 0.0f);
}

TEST_F(CivilBaseTest, PauseHoldsTheAgentAndTheAnimatorAndRestoresThem) {
    // At speed 4 the 30 units take 7.5 seconds, so the figure is still on its way when the pause
    // comes and when it ends.
    const auto far = point({0, 0, 30});
    CivilBase& civil =
        spawn("walker", Relax::civil_walk_and_stop, Attempt::idle, [&](CivilBase& c) { c.wayPointsRelax = {far}; });
    engine->runFrames(2);
    auto& agent = *civil.getComponent<engine::NavMeshAgent>();
    controller->pause = true;
    engine->step();
    // Sampled after the frame that applies the pause, so a last bit of movement within that frame
    // is not held against it.
    const glm::vec3 at = civil.transform().position();
    engine->runSeconds(1.0f);
    EXPECT_FLOAT_EQ(agent.speed, 0.0f);
    EXPECT_FLOAT_EQ(civil.getComponent<engine::Animator>()->speed, 0.0f);
    EXPECT_LT(glm::length(civil.transform().position() - at), 0.01f);
    controller->pause = false;
    engine->step();
    // The agent gets back the strolling speed given in spawn, not a default.
    EXPECT_FLOAT_EQ(agent.speed, 4.0f);
    EXPECT_FLOAT_EQ(civil.getComponent<engine::Animator>()->speed, 1.0f);
}

TEST_F(CivilBaseTest, DestroyedBystanderIsNoLongerCalledByTheAlarm) {
    CivilBase& civil = spawn("civil", Relax::civil_idle, Attempt::idle);
    engine->runFrames(2);
    engine::destroy(civil.gameObject());
    // These frames let the destruction finish before the alarm goes out.
    engine->runFrames(2);
    controller->AttamptEnemy(); // would reach a destroyed component if the subscription stayed
    engine->step();
    EXPECT_TRUE(controller->IsAttempt());
}

// The opponents' relax poses: the behaviours on the entry and walk states of the relax animator.
TEST_F(CivilBaseTest, OpponentRelaxPosesFollowTheFigureBeforeTheAlarm) {
    using Pose = game::Human::HumanRelaxIdleTypeEnum;
    // The type, pose and alarm flag go into the figure, enterState is the state the test plays,
    // and expected is where the animator must be a few frames later. When the flag is set, the
    // figure stays in the state it entered: aim with the alarm remains in idle.
    struct Case {
        game::Human::HumanType type;
        Pose pose;
        bool alarmed;
        const char* enterState;
        const char* expected;
    };
    const Case cases[] = {
        {game::Human::HumanType::idle, Pose::behindShelter, false, "idle", "behind_shelter"},
        {game::Human::HumanType::idle, Pose::aim, false, "idle", "aim"},
        {game::Human::HumanType::idle, Pose::standart, false, "idle", "idle"},
        {game::Human::HumanType::idle, Pose::aim, true, "idle", "idle"},
        {game::Human::HumanType::runLoop, Pose::standart, false, "walk", "run_loop"},
        {game::Human::HumanType::walkNonStop, Pose::standart, false, "walk", "walk"},
        {game::Human::HumanType::runLoop, Pose::standart, true, "walk", "walk"},
    };
    // The opponents' own animator carries the same poses, so authored opponents relax too.
    for (const char* controllerName : {"Human_relax", "Human_bandit"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(controllerName) + ": " + c.enterState + " -> " + c.expected);
            engine::GameObject& object = engine::GameObject::create("figure");
            // Assembled while inactive, so the controller, type, pose and alarm flag are all set
            // before activation brings the figure to life.
            object.setActive(false);
            engine::Animator& animator = object.addComponent<engine::Animator>();
            animator.setController(controllerName);
            game::Human& human = object.addComponent<game::Human>();
            human.humanType = c.type;
            human.relaxIdleType = c.pose;
            human.IsAttempt(c.alarmed);
            object.setActive(true);
            animator.play(c.enterState, 0, 0.0f);
            // A redirect from the entered state needs some frames to show, so the state is not
            // read straight after play.
            engine->runFrames(3);
            EXPECT_EQ(animator.getCurrentStateInfo(0).name, c.expected);
            engine::destroy(object);
            // Lets the destroyed figure go before the next case builds its own.
            engine->step();
        }
    }
}

} // namespace
