/*
 * Checks the helper shapes that level objects draw for designers by reading the shapes recorded
 * for the last frame. A test switches the drawing on, loads a level by build index, runs frames
 * and filters the recorded shapes by kind and by part of the owner's name. Sizes, colours and
 * positions are then compared with the objects the shapes belong to. Drawing has to be on before
 * the frame whose shapes are read.
 */
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Gizmos.h"
#include "game/hazards/Barrel_explosiv.h"
#include "game/level/GizmoDrow.h"
#include "game/level/RuntimeStaticBatcher.h"
#include "game/opponents/WaveManager.h"

#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sagebrush::test {
namespace {

using Kind = engine::GizmoShape::Kind;

// The designers' aids of the bundled levels, drawn into the frame's render data while they are shown.
class DesignerAidsTest : public GameFixture {
protected:
    // Two frames pass after the load so that the new scene is in place and has been drawn once
    // before its shapes are read.
    void play(int buildIndex) {
        engine::SceneManager::loadScene(buildIndex);
        engine->runFrames(2);
    }
    // Matches a fragment of the owner's name, so one call gathers the shapes of several objects,
    // such as the whole set of barrels. The shapes keep the order in which they were drawn, which
    // the wave test relies on.
    static std::vector<engine::GizmoShape> shapes(Kind kind, const std::string& ownerPart) {
        std::vector<engine::GizmoShape> found;
        for (const engine::GizmoShape& shape : engine::Gizmos::lastFrame()) {
            if (shape.kind == kind && shape.owner.find(ownerPart) != std::string::npos) {
                found.push_back(shape);
            }
        }
        return found;
    }
};

TEST_F(DesignerAidsTest, APlayersRunDrawsNoAidsAndHidingThemClearsTheFrame) {
    play(21);
    EXPECT_FALSE(engine::Gizmos::shown());
    EXPECT_TRUE(engine::Gizmos::lastFrame().empty());
    engine::Gizmos::setShown(true);
    engine->step();
    EXPECT_FALSE(engine::Gizmos::lastFrame().empty());
    engine::Gizmos::setShown(false);
    // The recorded shapes belong to the last frame drawn, so the switch shows in them after
    // another step.
    engine->step();
    EXPECT_TRUE(engine::Gizmos::lastFrame().empty());
}

TEST_F(DesignerAidsTest, BarrelsShowTheirBlastAndTheBatcherItsCells) {
    engine::Gizmos::setShown(true);
    play(21); // the barrels level
    const std::vector<game::Barrel_explosiv*> barrels = engine::findObjectsOfType<game::Barrel_explosiv>();
    // Without a barrel the counts below would match at zero and the loop would check nothing.
    ASSERT_FALSE(barrels.empty());
    const std::vector<engine::GizmoShape> blasts = shapes(Kind::Sphere, "hazards/barrel");
    ASSERT_EQ(blasts.size(), barrels.size());
    for (const engine::GizmoShape& blast : blasts) {
        EXPECT_EQ(blast.size, glm::vec3(4.0f)) << blast.owner;
        EXPECT_EQ(blast.color, (engine::Color{1.0f, 1.0f, 1.0f, 0.5f}));
    }

    play(5); // the saloon, whose fence is merged by cells
    const auto* batcher = engine::findObjectOfType<game::RuntimeStaticBatcher>();
    ASSERT_NE(batcher, nullptr);
    const std::vector<engine::GizmoShape> cells = shapes(Kind::WireBox, "Fence_batcher");
    ASSERT_EQ(cells.size(), batcher->cells().size());
    ASSERT_FALSE(cells.empty());
    // A box is recorded by its centre, not by a corner.
    EXPECT_EQ(cells.front().from, batcher->cells().front().center);
    EXPECT_EQ(cells.front().size, glm::vec3(12.0f, 4.0f, 4.0f));
    EXPECT_EQ(cells.front().color, engine::Color::red());
    EXPECT_TRUE(shapes(Kind::Sphere, "hazards/barrel").empty()) << "the old scene's aids are gone with it";
}

TEST_F(DesignerAidsTest, AWaveMarksEveryFigureItListsWhenAskedAndAPointerLineShowsWhereAPropFaces) {
    engine::Gizmos::setShown(true);
    play(4); // the waves level
    EXPECT_TRUE(shapes(Kind::Sphere, "WaveManager").empty()) << "drawGizmo is off in the scene";
    // Filled in the order of waves, packs and figures, because the marks are later compared with
    // it index by index.
    std::vector<glm::vec3> heads;
    for (game::WaveManager* wave : engine::findObjectsOfType<game::WaveManager>(true)) {
        wave->drawGizmo = true;
        wave->gizmoColor = engine::Color::yellow();
        for (const game::WaveManager::PacksGameObj& pack : wave->enemyPacks) {
            for (const engine::Ref<engine::GameObject>& figure : pack.enemyGameObject) {
                // The mark is expected 2.5 units above the figure's origin: a figure at height 0
                // gets its sphere at 2.5.
                heads.push_back(figure->transform().position() + glm::vec3(0.0f, 2.5f, 0.0f));
            }
        }
    }
    ASSERT_FALSE(heads.empty());
    engine::GameObject& prop = engine::GameObject::create("Signpost");
    prop.transform().setPosition({1.0f, 0.0f, 2.0f});
    prop.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    prop.addComponent<game::GizmoDrow>();
    engine->step();

    const std::vector<engine::GizmoShape> marks = shapes(Kind::Sphere, "WaveManager");
    // Asserted first, since the loop reads both lists with the same index.
    ASSERT_EQ(marks.size(), heads.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        EXPECT_NEAR(glm::distance(marks[i].from, heads[i]), 0.0f, 1e-4f) << marks[i].owner;
        EXPECT_EQ(marks[i].size, glm::vec3(0.3f));
        EXPECT_EQ(marks[i].color, engine::Color::yellow());
    }
    const std::vector<engine::GizmoShape> pointer = shapes(Kind::Line, "Signpost");
    ASSERT_EQ(pointer.size(), 1u);
    EXPECT_EQ(pointer[0].from, glm::vec3(1.0f, 0.0f, 2.0f));
    // The start is the prop's own position and compares exactly; the end depends on the 90 degree
    // turn, so it gets a small tolerance for rounding.
    EXPECT_NEAR(glm::distance(pointer[0].to, glm::vec3(190.0f, 0.0f, 0.0f)), 0.0f, 1e-3f);
    EXPECT_EQ(pointer[0].color, engine::Color::blue());
}

} // namespace
} // namespace sagebrush::test
