#include "../hero/CameraRigFixture.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/hazards/EscapeZone.h"
#include "game/opponents/Human.h"

namespace {

using sagebrush::test::CameraRigFixture;

// The bundled escape level: at the alarm the target runs for the zone at the right of the street.
class EscapeZoneTest : public CameraRigFixture {
protected:
    static constexpr const char* kLevel = "level_25";

    void fireAt(const glm::vec3& point) {
        pressShotButton();
        engine->runSeconds(0.5f);
        aimAt(point);
        lift();
    }
    static game::EscapeZone* zone() {
        engine::GameObject* object = engine::GameObject::find("Level_stuff/Escape_Zone");
        return object != nullptr ? object->getComponent<game::EscapeZone>() : nullptr;
    }
};

TEST_F(EscapeZoneTest, TheTargetThatReachesTheZoneLosesTheLevelAndTheRigFollows) {
    loadLevel(kLevel);
    ASSERT_NE(zone(), nullptr);
    game::Human* bandit = human("bandit_1");
    game::Human* target = human("target");
    const glm::vec3 cameraStart = rig->MainCamera()->transform().position();
    fireAt(bandit->transform().position() + glm::vec3(0.0f, 1.7f, 0.0f));
    ASSERT_TRUE(bandit->IsDead());
    EXPECT_FALSE(zone()->EscapeUnderWay());

    engine->runSeconds(4.0f);
    EXPECT_TRUE(zone()->EscapeUnderWay());
    EXPECT_TRUE(target->TargetInEscape());
    engine->runSeconds(2.5f);
    EXPECT_TRUE(controller->LoseEscape());
    EXPECT_TRUE(ui->loseWindowsEscape->activeSelf());
    EXPECT_GT(rig->MainCamera()->transform().position().x, cameraStart.x + 1.0f)
        << "the camera glides toward the escape point";
}

TEST_F(EscapeZoneTest, ATargetShotWhileEscapingKeepsTheLevel) {
    loadLevel(kLevel);
    game::Human* target = human("target");
    fireAt(human("bandit_1")->transform().position() + glm::vec3(0.0f, 1.7f, 0.0f));
    engine->runSeconds(4.0f);
    ASSERT_TRUE(zone()->EscapeUnderWay());
    // Escaping, the target no longer takes rifle hits; only a blast or the skip reward could still stop it.
    target->addDamageExplosuv(true);
    engine->runSeconds(3.0f);
    EXPECT_FALSE(controller->LoseEscape());
}

// A civilian shot while the target runs has lost the level already; the escape must not lose it a second time.
TEST_F(EscapeZoneTest, AnEscapeAfterACiviliansDeathLeavesTheFirstLossAlone) {
    loadLevel(kLevel);
    fireAt(human("bandit_1")->transform().position() + glm::vec3(0.0f, 1.7f, 0.0f));
    engine->runSeconds(4.0f);
    ASSERT_TRUE(zone()->EscapeUnderWay());
    human("civil")->addDamageExplosuv(true);
    engine->runSeconds(zone()->waitToLose + 3.0f);
    EXPECT_TRUE(controller->CivilDead());
    EXPECT_FALSE(controller->LoseEscape()) << "lost once, by the civilian";
    EXPECT_FALSE(ui->loseWindowsEscape->activeSelf());
}

} // namespace
