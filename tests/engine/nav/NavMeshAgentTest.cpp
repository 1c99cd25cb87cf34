/*
 * Checks how an agent walks to a destination, when it holds still, and where in the frame it
 * moves. The tests create an agent at the origin, set a destination and run a counted number of
 * frames at 60 to the second, so an expected position is speed times frames over 60. A new path is
 * pending until the next frame has run. Movement falls between Update and LateUpdate, which the
 * last test shows with a second component.
 */
#include "../EngineFixture.h"

#include "engine/nav/NavMeshAgent.h"

namespace sagebrush::test {
namespace {

using engine::GameObject;
using engine::NavMeshAgent;

class NavMeshAgentTest : public EngineTest {
protected:
    NavMeshAgent& makeAgent(float speed) {
        GameObject& object = GameObject::create("walker");
        NavMeshAgent& agent = object.addComponent<NavMeshAgent>();
        agent.speed = speed;
        return agent;
    }
};

TEST_F(NavMeshAgentTest, WalksStraightAtSpeedOnItsOwnHeightAndArrives) {
    NavMeshAgent& agent = makeAgent(2.0f);
    // The target lies 5 units higher, but the agent stays on its own height, so the path measures
    // 10 and not the slanted 11.18.
    ASSERT_TRUE(agent.setDestination({10.0f, 5.0f, 0.0f}));
    EXPECT_TRUE(agent.pathPending());
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 10.0f); // already the new path's length, on the agent's height
    engine().runFrames(1);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    engine().runFrames(149); // 2.5 s in all
    EXPECT_NEAR(agent.transform().position().x, 5.0f, 1e-3f);
    EXPECT_EQ(agent.transform().position().y, 0.0f);
    EXPECT_NEAR(agent.remainingDistance(), 5.0f, 1e-3f);
    EXPECT_NEAR(glm::length(agent.velocity()), 2.0f, 1e-3f);
    // It has turned to face where it goes.
    EXPECT_NEAR(glm::dot(agent.transform().forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 1.0f, 1e-3f);
    // The walk takes 10 / 2 = 5 s, or 300 frames; this makes 301, one to spare. The position is
    // then compared exactly, because arriving must put the agent on the target itself.
    engine().runFrames(151);
    EXPECT_EQ(agent.transform().position(), glm::vec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(agent.reachedDestination());
}

TEST_F(NavMeshAgentTest, StoppingDistanceStopsAndSpeedZeroHolds) {
    NavMeshAgent& agent = makeAgent(5.0f);
    agent.stoppingDistance = 1.0f;
    agent.setDestination({0.0f, 0.0f, 4.0f});
    // Two seconds at speed 5 would cover 10 units, so it is the stopping distance that holds the
    // agent at 4 - 1 = 3.
    engine().runFrames(120);
    EXPECT_NEAR(agent.transform().position().z, 3.0f, 1e-4f);
    agent.setDestination({0.0f, 0.0f, 10.0f});
    agent.speed = 0.0f; // how the game halts a figure
    engine().runFrames(30);
    EXPECT_NEAR(agent.transform().position().z, 3.0f, 1e-4f);
    // The speed is restored first, so that in the next 30 frames only the stopped flag can hold
    // the agent.
    agent.speed = 5.0f;
    agent.setStopped(true);
    engine().runFrames(30);
    EXPECT_NEAR(agent.transform().position().z, 3.0f, 1e-4f);
}

TEST_F(NavMeshAgentTest, DisabledAgentNeitherMovesNorTakesDestinations) {
    engine::Log::Capture capture;
    NavMeshAgent& agent = makeAgent(3.0f);
    agent.setDestination({6.0f, 0.0f, 0.0f});
    engine().runFrames(30);
    agent.setEnabled(false);
    // Taken after disabling and before more frames run, so any later movement would show as a
    // difference.
    const glm::vec3 held = agent.transform().position();
    engine().runFrames(30);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_FALSE(agent.setDestination({0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "active, enabled agent"));
    agent.setEnabled(true);
    // A warp drops the path, so the agent stays at the new place instead of walking on to its
    // earlier destination.
    agent.warp({-2.0f, 0.0f, 0.0f});
    EXPECT_FALSE(agent.hasPath());
    engine().runFrames(10);
    EXPECT_EQ(agent.transform().position(), glm::vec3(-2.0f, 0.0f, 0.0f));
}

// Reads the agent's position in Update and LateUpdate of the same frame.
class Watcher : public engine::Component {
public:
    // Has to be set before the first frame runs, since both callbacks dereference it.
    NavMeshAgent* agent = nullptr;
    float inUpdate = 0.0f;
    float inLate = 0.0f;
    void Update() override { inUpdate = agent->transform().position().x; }
    void LateUpdate() override { inLate = agent->transform().position().x; }
};

TEST_F(NavMeshAgentTest, MovesAfterTheUpdatesAndBeforeTheLateUpdates) {
    NavMeshAgent& agent = makeAgent(6.0f);
    Watcher& watcher = GameObject::create("watcher").addComponent<Watcher>();
    watcher.agent = &agent;
    agent.setDestination({100.0f, 0.0f, 0.0f});
    engine().runFrames(3);
    // One frame at speed 6 covers 6 / 60 = 0.1. Had the agent moved before Update or after
    // LateUpdate, both readings would agree and the difference would be 0. The far destination
    // keeps it walking at full speed throughout.
    EXPECT_NEAR(watcher.inLate - watcher.inUpdate, 0.1f, 1e-4f);
}

} // namespace
} // namespace sagebrush::test
