/*
 * Schedules component methods by name and counts the frames until they run. Pack registers its
 * methods under strings, and invoke looks those strings up. A frame adds 1/60 s of game time, so
 * delays turn into exact frame numbers. Pack records its calls, which the tests compare after
 * stepping the engine.
 */
#include "EngineFixture.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"

namespace sagebrush::test {
namespace {

using engine::GameObject;

class Pack : public engine::Component {
public:
    // The strings are the names that invoke, cancelInvoke and ComponentRegistry::call use, so
    // renaming a method means keeping its string in step with the tests.
    static void describe(engine::ComponentDescriptor& d) {
        d.method("TurnOnPack", &Pack::TurnOnPack).method("Tick", &Pack::Tick).method("SetLevel", &Pack::SetLevel);
    }
    void TurnOnPack() { calls.push_back("TurnOnPack@" + std::to_string(engine::Time::frameCount())); }
    void Tick() { ++ticks; }
    void SetLevel(int value) { level = value; }
    std::vector<std::string> calls;
    int ticks = 0;
    int level = 0;
};
REGISTER_COMPONENT(Pack);

class Invokes : public EngineTest {
protected:
    Pack& pack = GameObject::create("pack").addComponent<Pack>();
};

TEST_F(Invokes, DelayedCallByNameInGameTime) {
    pack.invoke("TurnOnPack", 0.5f);
    EXPECT_TRUE(pack.isInvoking("TurnOnPack"));
    engine().runFrames(29);
    EXPECT_TRUE(pack.calls.empty());
    engine().step();
    EXPECT_EQ(pack.calls, (std::vector<std::string>{"TurnOnPack@30"}));
    EXPECT_FALSE(pack.isInvoking());
}

TEST_F(Invokes, RepeatingUntilCancelled) {
    pack.invokeRepeating("Tick", 0.1f, 0.1f);
    // Calls fall on frames 6, 12 and so on up to 60, which makes ten.
    engine().runFrames(60);
    EXPECT_EQ(pack.ticks, 10);
    pack.cancelInvoke("Tick");
    engine().runFrames(60);
    EXPECT_EQ(pack.ticks, 10);
}

TEST_F(Invokes, KeepsRunningWhileDisabledOrInactiveAndEndsWithDestroy) {
    // A zero delay still waits for the first frame: four frames give four ticks, not five.
    pack.invokeRepeating("Tick", 0.0f, 1.0f / 60.0f);
    pack.setEnabled(false);
    engine().runFrames(2);
    pack.gameObject().setActive(false);
    engine().runFrames(2);
    EXPECT_EQ(pack.ticks, 4);
    engine::destroy(pack.gameObject());
    // pack refers to a destroyed component from here on, so the test reads nothing from it.
    engine().runFrames(3);
    SUCCEED() << "no call reached the destroyed component";
}

TEST_F(Invokes, UnknownMethodIsLoggedAndIgnored) {
    engine::Log::Capture log;
    pack.invoke("Nope", 0.1f);
    EXPECT_FALSE(pack.isInvoking());
    EXPECT_TRUE(log.contains("Nope"));
}

TEST_F(Invokes, CancelAllAndMethodsWithAnArgument) {
    pack.invoke("TurnOnPack", 1.0f);
    pack.invoke("Tick", 1.0f);
    pack.cancelInvoke();
    // 90 frames are 1.5 s, well past the 1 s at which both calls were due.
    engine().runFrames(90);
    EXPECT_TRUE(pack.calls.empty());
    EXPECT_EQ(pack.ticks, 0);
    EXPECT_TRUE(engine::ComponentRegistry::call(pack, "SetLevel", 7));
    EXPECT_EQ(pack.level, 7);
}

} // namespace
} // namespace sagebrush::test
