/*
 * Checks how held opponents are let out wave by wave, driving the real controller, figures and
 * frame loop instead of calling the release code directly. A test creates its figures, groups them
 * into packs through manager(), and usually steps one frame before firstShot() or a death sets
 * things moving. From there each death should bring out what is next: Died_to_died hands out
 * single figures, running on across pack borders, while Died_go hands out a whole pack once the
 * previous one has no living figure. When a manager runs out, its linked successor starts.
 */
#include "game/level/LevelFixture.h"

#include "engine/Log.h"
#include "game/opponents/WaveManager.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using game::GameController;
using game::Human;
using game::WaveManager;
using sagebrush::test::LevelFixture;
using Waves = WaveManager::WavesTypes;

// Figures in the level's opponent folder, held by managers built in code; the hero's first shot is the
// controller's alarm, and every release is observed through the frame loop.
class WaveManagerTest : public LevelFixture {
protected:
    // Tests that loop over cases call this again by hand, so the controller pointer has to be
    // taken anew from each level; one kept from the previous round would point into a level
    // already torn down.
    void SetUp() override {
        LevelFixture::SetUp();
        controller = &makeLevel();
    }

    // A manager over packs of figures; configure runs before its creation does (fields as a scene sets them).
    WaveManager& manager(const std::string& name, Waves type, const std::vector<std::vector<Human*>>& packs,
                         const std::function<void(WaveManager&)>& configure = {}) {
        engine::GameObject& object = engine::GameObject::create(name);
        // Switched off before the component is added, so that the manager comes to life only at
        // setActive(true) and finds its type, packs and flags already filled in.
        object.setActive(false);
        WaveManager& waves = object.addComponent<WaveManager>();
        waves.waveType = type;
        for (const std::vector<Human*>& pack : packs) {
            WaveManager::PacksGameObj entry;
            for (Human* human : pack) {
                // A null figure still takes a slot, as an empty reference, which lets a test put a
                // hole into a pack.
                entry.enemyGameObject.emplace_back(human != nullptr ? &human->gameObject() : nullptr);
            }
            waves.enemyPacks.push_back(entry);
        }
        // Runs last, so it can override the type or packs set above. It has finished by the time
        // manager() returns, so lambdas may capture the test's locals by reference.
        if (configure) {
            configure(waves);
        }
        object.setActive(true);
        return waves;
    }

    Human& bandit(const std::string& name) { return addHuman(name, Kind::idleShot); }

    static bool shown(const Human& human) { return human.gameObject().activeSelf(); }
    // Released with the alarm: visible, no longer held, and already firing.
    static bool releasedAlarmed(const Human& human) { return shown(human) && !human.waitPack && human.IsAttempt(); }

    // The shot goes to the controller and not to a manager, so free figures hear the same alarm.
    // Packs must be built beforehand.
    void firstShot() {
        controller->AttamptEnemy();
        engine->step(); // the start delay ends on the next frame
    }

    // Not owned; valid from SetUp() until the level is torn down.
    GameController* controller = nullptr;
};

TEST_F(WaveManagerTest, OneAtATimeReleasesEachOnThePreviousDeathThenStartsTheSuccessor) {
    Human& a = bandit("a");
    Human& b = bandit("b");
    Human& c = bandit("c");
    Human& d = bandit("d");
    // Built before the first manager, whose configure step needs a reference to it.
    WaveManager& second = manager("second", Waves::Died_go, {{&d}}, [](WaveManager& m) { m.hideEnemy = true; });
    manager("first", Waves::Died_to_died, {{&a, &b}, {&c}}, [&](WaveManager& m) {
        m.hideEnemy = true;
        m.nextWaveManager = engine::Ref<WaveManager>(second);
    });
    // Two managers are counted, not their three packs, and they are known to the controller before
    // any frame has run.
    ASSERT_EQ(controller->EnemiesPacks().size(), 2u);
    EXPECT_TRUE(second.WaitStartFromWaveManager());
    engine->step();
    EXPECT_FALSE(shown(a) || shown(b) || shown(c) || shown(d)) << "every held figure is hidden";

    firstShot();
    EXPECT_TRUE(releasedAlarmed(a));
    EXPECT_FALSE(shown(b));
    // Extra frames give a wrongly delivered alarm time to bring d out, so the check after them
    // means something.
    engine->runFrames(3);
    EXPECT_FALSE(shown(d)) << "a manager with a predecessor ignores the level's alarm";

    kill(a);
    EXPECT_TRUE(releasedAlarmed(b));
    EXPECT_FALSE(shown(c));
    kill(b);
    EXPECT_TRUE(releasedAlarmed(c)) << "the next pack's figure follows";
    EXPECT_FALSE(shown(d));
    kill(c);
    EXPECT_FALSE(second.WaitStartFromWaveManager());
    // Releases inside one manager are visible right after the kill; the successor's first figure
    // is checked a frame later, although its waiting flag has already dropped.
    engine->step();
    EXPECT_TRUE(releasedAlarmed(d)) << "the successor starts once this manager ran out";
}

TEST_F(WaveManagerTest, FirstFigureStartsTheManagerWhenEnabledByEnemy) {
    for (const Waves type : {Waves::Died_to_died, Waves::Died_go}) {
        SCOPED_TRACE(static_cast<int>(type));
        // The framework has already run SetUp() for the first round, so each round tears down
        // first; the framework's closing TearDown() then matches the last SetUp().
        TearDown();
        SetUp();
        Human& sentry = bandit("sentry");
        Human& next = bandit("next");
        const bool perFigure = type == Waves::Died_to_died;
        // The packs are shaped so that the sentry's death alone must free the next figure in both
        // modes: one pack of two when figures go singly, two packs of one when packs go whole.
        WaveManager& waves = manager("waves", type,
                                     perFigure ? std::vector<std::vector<Human*>>{{&sentry, &next}}
                                               : std::vector<std::vector<Human*>>{{&sentry}, {&next}},
                                     [](WaveManager& m) {
                                         m.hideEnemy = true;
                                         // Moves the start from the alarm to the first figure's
                                         // death, and keeps that figure in view despite hideEnemy.
                                         m.enableByEnemy = true;
                                     });
        engine->step();
        EXPECT_TRUE(shown(sentry)) << "the first stands visible";
        EXPECT_TRUE(sentry.waitPack);
        EXPECT_FALSE(shown(next));

        firstShot();
        engine->runFrames(2);
        EXPECT_FALSE(sentry.IsAttempt()) << "held: the alarm does not reach it";
        EXPECT_FALSE(shown(next)) << "the alarm does not start this manager";

        kill(sentry);
        EXPECT_TRUE(waves.IsPackOn());
        EXPECT_TRUE(releasedAlarmed(next));
    }
}

TEST_F(WaveManagerTest, ShownFirstPackTakesTheLevelAlarmAndTheSecondComesWhenAllOfItAreDead) {
    Human& a = bandit("a");
    Human& b = bandit("b");
    Human& c = bandit("c");
    manager("waves", Waves::Died_go, {{&a, &b}, {&c}}, [](WaveManager& m) {
        m.hideEnemy = true;
        // Unlike enableByEnemy, this leaves the first pack free as well as visible, so the
        // ordinary alarm reaches it.
        m.showFirstWave = true;
    });
    engine->step();
    EXPECT_TRUE(shown(a) && shown(b));
    EXPECT_FALSE(a.waitPack || b.waitPack);
    EXPECT_FALSE(a.IsAttempt()) << "shown without the alarm";
    EXPECT_FALSE(shown(c));

    firstShot();
    EXPECT_TRUE(a.IsAttempt() && b.IsAttempt()) << "the hero's first shot alarms them like any free figure";
    EXPECT_FALSE(shown(c)) << "the start finds the first pack out already";
    // One of two is dead, so the pack still counts as out; only the second death brings c.
    kill(a);
    EXPECT_FALSE(shown(c));
    kill(b);
    EXPECT_TRUE(releasedAlarmed(c));
}

TEST_F(WaveManagerTest, KillingAVisibleHeldFigureReleasesTheFrontPackAtOnce) {
    Human& a = bandit("a");
    Human& b = bandit("b");
    Human& c = bandit("c");
    manager("waves", Waves::Died_go, {{&a, &b}, {&c}});
    engine->step();
    EXPECT_TRUE(shown(a) && shown(c)) << "not hidden";
    EXPECT_TRUE(a.waitPack && c.waitPack);

    // No firstShot() here: the death itself has to start the manager, and b is out before another
    // frame runs.
    a.addDamageExplosuv(false); // a barrel, before any shot
    EXPECT_TRUE(releasedAlarmed(b)) << "the front pack goes out, its dead member skipped";
    EXPECT_TRUE(c.waitPack);
    kill(b);
    EXPECT_TRUE(releasedAlarmed(c));
}

// A pack whose figures all died while held used to leave the manager waiting for a death that could not come:
// the following packs stayed hidden and the level could not be won.
TEST_F(WaveManagerTest, PackAllDeadBeforeItsReleaseIsPassedOver) {
    // Without a successor d belongs to no manager, so its state is checked only in the second
    // round.
    for (const bool withSuccessor : {false, true}) {
        SCOPED_TRACE(withSuccessor);
        TearDown();
        SetUp();
        Human& a = bandit("a");
        Human& b = bandit("b");
        Human& c = bandit("c");
        Human& d = bandit("d");
        WaveManager* second = nullptr;
        if (withSuccessor) {
            second = &manager("second", Waves::Died_go, {{&d}}, [](WaveManager& m) { m.hideEnemy = true; });
        }
        manager("first", Waves::Died_go, {{&a}, {&b}, {&c}}, [&](WaveManager& m) {
            if (second != nullptr) {
                m.nextWaveManager = engine::Ref<WaveManager>(*second);
            }
        });
        engine->step();
        firstShot();
        ASSERT_TRUE(releasedAlarmed(a));

        // The death of b must not count as the end of the pack that is out, because a is still
        // alive. Once a falls, the queue holds {b} and {c}; {b} has nobody left to release, so c
        // comes at once.
        b.addDamageExplosuv(false); // dies visible and held
        EXPECT_TRUE(c.waitPack) << "a living figure of the released pack is still up";
        kill(a);
        EXPECT_TRUE(releasedAlarmed(c)) << "the dead pack is passed over, not waited on";
        // Gives a successor started too early the frame it would need to show itself.
        engine->step();
        if (withSuccessor) {
            EXPECT_FALSE(shown(d)) << "the successor waits until this manager has run out";
        }
        kill(c);
        engine->step();
        if (withSuccessor) {
            EXPECT_TRUE(releasedAlarmed(d));
        }
    }
}

TEST_F(WaveManagerTest, FigureKilledWhileHeldIsSkippedInTurn) {
    Human& a = bandit("a");
    Human& b = bandit("b");
    Human& c = bandit("c");
    manager("waves", Waves::Died_to_died, {{&a, &b, &c}});
    engine->step();
    firstShot();
    // Same case inside a single pack: with a still up, the death of b releases nobody, and the
    // later death of a steps over b to c.
    b.addDamageExplosuv(false);
    EXPECT_TRUE(c.waitPack);
    kill(a);
    EXPECT_TRUE(releasedAlarmed(c));
}

// The scene may list the manager on the figure and the manager registers itself as well: one death must release
// one step, not two.
TEST_F(WaveManagerTest, FigureListingTheManagerTwiceReleasesOneStepPerDeath) {
    Human& a = bandit("a");
    Human& b = bandit("b");
    Human& c = bandit("c");
    WaveManager& waves =
        manager("waves", Waves::Died_go, {{&a}, {&b}, {&c}}, [](WaveManager& m) { m.hideEnemy = true; });
    // Added after the manager was created, so it stands beside the manager's own registration.
    // With one figure per pack, a notice counted twice would bring out both b and c.
    a.waveManager.emplace_back(waves); // the scene's own entry
    engine->step();
    firstShot();
    kill(a);
    EXPECT_TRUE(releasedAlarmed(b));
    EXPECT_FALSE(shown(c)) << "the duplicate notice released a second pack";
}

TEST_F(WaveManagerTest, NullEntriesAndFiguresWithoutAnOpponentAreSkipped) {
    Human& a = bandit("a");
    Human& b = bandit("b");
    engine::GameObject& prop = engine::GameObject::create("crate", humans);
    WaveManager& waves = manager("waves", Waves::Died_go, {{nullptr, &a}, {}, {&b}});
    // The front pack is now a null, a, and a crate with no opponent on it. The death of a alone
    // must finish that pack, so neither of the others may count as living.
    waves.enemyPacks.front().enemyGameObject.emplace_back(prop);
    engine->step();
    firstShot();
    EXPECT_TRUE(releasedAlarmed(a));
    kill(a);
    EXPECT_TRUE(releasedAlarmed(b)) << "the empty pack in between is dropped";
}

TEST_F(WaveManagerTest, SecondStartChangesNothing) {
    Human& a = bandit("a");
    Human& b = bandit("b");
    WaveManager& waves = manager("waves", Waves::Died_to_died, {{&a, &b}}, [](WaveManager& m) { m.hideEnemy = true; });
    engine->step();
    firstShot();
    // Both ways of starting are tried on a manager already running. A restart would let b out
    // while a is alive, or change the figure last sent.
    waves.FirstShoot();
    waves.TurnOnPackFromAnotherManager();
    engine->runFrames(2);
    EXPECT_FALSE(shown(b));
    EXPECT_EQ(waves.LastSendEnemy(), &a);
}

// The skip-level reward kills the active opponents; the figures still held back must fall too, or the kill count
// never reaches the level's enemy count and a skipped level is not won.
TEST_F(WaveManagerTest, SkipRewardFinishesHeldFiguresSoTheLevelIsWon) {
    Human& target = addHuman("target", Kind::target);
    Human& a = bandit("a");
    Human& b = bandit("b");
    Human& c = bandit("c");
    Human& civil = addHuman("civil", Kind::civil);
    manager("first", Waves::Died_go, {{&a}, {&b, &civil}}, [](WaveManager& m) { m.hideEnemy = true; });
    manager("other", Waves::Died_to_died, {{&c}}, [](WaveManager& m) {
        m.hideEnemy = true;
        m.enableByEnemy = true;
    });
    engine->runFrames(2);
    firstShot();
    // The figures a, b and c count as enemies; the target and the civilian do not.
    ASSERT_EQ(controller->CountEnemy(), 3);

    // What the reward does to the figures in play.
    for (Human* human : engine::findObjectsOfType<Human>()) {
        if (human->humanBanditType != Kind::civil) {
            // The list of figures is fetched once, before the first death, so one brought out by a
            // death during the loop is not visited.
            human->addDamageExplosuv(true);
        }
    }
    EXPECT_LT(controller->CountKillEnemy(), 3) << "the held pack is out of reach of the active-figure sweep";
    // Called once on the class, it has to cover the packs of both managers.
    WaveManager::FinishAllHeldFigures(*controller);
    EXPECT_TRUE(b.IsDead() && c.IsDead() && target.IsDead());
    EXPECT_FALSE(civil.IsDead()) << "a civilian would lose the level";
    EXPECT_EQ(controller->CountKillEnemy(), 3);
    // The win is read after one more frame, once the kill count is complete.
    engine->step();
    EXPECT_TRUE(controller->LevelWIN());
    EXPECT_FALSE(controller->CivilDead());
}

TEST_F(WaveManagerTest, DuplicateCheckNamesBothManagersAndTheFigure) {
    Human& a = bandit("a");
    Human& b = bandit("b");
    WaveManager& first = manager("first", Waves::Died_go, {{&a, &b}});
    manager("second", Waves::Died_go, {{&b}});
    // Emptied so that the checks below see only what this call writes.
    log.clear();
    // Only the first manager is asked, yet the clash lies in the second, so the search has to span
    // the scene's managers. The message names the other manager before the one asked.
    first.DuplicateCheck();
    EXPECT_TRUE(log.contains("Duplicates found 1"));
    EXPECT_TRUE(log.contains("Duplicate in second and first, duplicate:b"));

    log.clear();
    engine::GameObject& lonely = engine::GameObject::create("lonely");
    // This manager has no packs of its own, and still must not report a clean scene while b sits
    // in two others.
    lonely.addComponent<WaveManager>().DuplicateCheck();
    EXPECT_FALSE(log.contains("No duplicates")) << "the scene still holds the duplicate";
}

} // namespace
