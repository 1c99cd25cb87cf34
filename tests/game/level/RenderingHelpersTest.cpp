/*
 * Runs the rendering helpers through whole engine frames and checks what they leave behind: camera
 * draws, blits, property blocks, rotations and merged meshes. Most setups that need fields filled
 * first keep their object inactive, fill the fields, then activate it and step the engine. The
 * batcher tests share two lists: prop() fills them, batcher() hands them over and runs one frame,
 * and merged() then finds the results in the scene by name.
 */
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderState.h"
#include "engine/render/RenderTexture.h"
#include "game/level/BlurCameraEffect.h"
#include "game/level/DiableFog.h"
#include "game/level/GPUInstColor.h"
#include "game/level/InstancedProgressBar.h"
#include "game/level/RotatObject.h"
#include "game/level/RotationBehaviour.h"
#include "game/level/RuntimeStaticBatcher.h"

#include "support/GameFixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using sagebrush::test::GameFixture;

class RenderingHelpersTest : public GameFixture {};

TEST_F(RenderingHelpersTest, BlurDrawsOffScreenAndBlursInThreePassesEveryFrame) {
    engine::GameObject& object = engine::GameObject::create("BlurCamera");
    // Inactive until its fields are filled, so that activation already finds the material, the
    // dividers and the blur sizes in place.
    object.setActive(false);
    object.addComponent<engine::Camera>();
    auto& blur = object.addComponent<game::BlurCameraEffect>();
    blur.postEffectmat = std::make_shared<engine::Material>("Hidden/Blur", "Blur");
    blur.resDividerMain = 2;
    blur.resDividerEffect = 0; // read as 1, not a division by zero
    blur.blurSizes = {1.0f, 2.0f, 3.0f};
    object.setActive(true);
    // Earlier blits would spoil the counts below. The record is cleared just this once, so it
    // keeps growing over the later frames.
    engine::Graphics::clearRecord();
    engine->step();

    const std::vector<engine::CameraDraw>& draws = engine::Camera::lastFrameDraws();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_NE(draws[0].target, nullptr) << "the camera draws into the off-screen target";
    const engine::Platform& platform = engine::Platform::current();
    // The two dividers are told apart by width: the camera's target is half the screen because of
    // resDividerMain 2, while the blur target below has full width because the divider 0 counts as
    // 1.
    EXPECT_EQ(draws[0].target->width(), platform.screenWidth() / 2);
    EXPECT_EQ(draws[0].target->depth(), 24);
    EXPECT_EQ(object.getComponent<engine::Camera>()->targetTexture(), nullptr) << "back to the screen afterwards";

    const std::vector<engine::BlitRecord>& blits = engine::Graphics::blits();
    ASSERT_EQ(blits.size(), 4u);
    // A blit without _BlurSize yields -1, which matches none of the expected sizes, so a pass that
    // forgot to set the value fails the comparison.
    const auto size = [](const engine::BlitRecord& blit) {
        for (const auto& [name, value] : blit.floats) {
            if (name == "_BlurSize") {
                return value;
            }
        }
        return -1.0f;
    };
    EXPECT_EQ(blits[0].destination->width(), platform.screenWidth());
    EXPECT_FLOAT_EQ(size(blits[0]), 1.0f);
    EXPECT_FLOAT_EQ(size(blits[1]), 2.0f);
    EXPECT_FLOAT_EQ(size(blits[2]), 3.0f);
    // The fourth blit is the plain copy to the screen: a null destination stands for the screen
    // and a null material for no effect.
    EXPECT_EQ(blits[3].destination, nullptr);
    EXPECT_EQ(blits[3].material, nullptr);

    // Four blits a frame over three frames, the one stepped above and these two, make 12. The
    // effect therefore neither stops after its first frame nor adds passes.
    engine->runFrames(2);
    EXPECT_EQ(engine::Graphics::blits().size(), 12u);
}

TEST_F(RenderingHelpersTest, ProgressBarSlidesItsTextureAndColourBlockKeepsTheSharedMaterial) {
    engine::GameObject& bar = engine::GameObject::create("Bar");
    auto& renderer = bar.addComponent<engine::MeshRenderer>();
    auto& progress = bar.addComponent<game::InstancedProgressBar>();
    progress.renderer = engine::Ref<engine::MeshRenderer>(renderer);
    // The offset is -0.5 plus half of the value held to 0..1: 0.5 gives -0.25, while 2 counts as 1
    // and gives 0. GetValue still returns the number that was passed in, so the limit applies to
    // the drawing and not to the stored value.
    for (const auto& [value, offset] : std::vector<std::pair<float, float>>{
             {0.0f, -0.5f}, {0.5f, -0.25f}, {1.0f, 0.0f}, {2.0f, 0.0f}, {-1.0f, -0.5f}}) {
        progress.SetValue(value);
        engine::MaterialPropertyBlock block;
        renderer.getPropertyBlock(block);
        EXPECT_FLOAT_EQ(block.getVector("_MainTex_ST").w, offset) << "value " << value;
        EXPECT_FLOAT_EQ(progress.GetValue(), value);
    }

    // Second half: a colour set through a property block belongs to one renderer. Green is 0 in
    // the crate's block but still 1 in the shared material, so other objects using that material
    // keep their colour. The pointer check rules out a private copy of the material, which would
    // also leave the shared one unchanged.
    const auto shared = std::make_shared<engine::Material>();
    engine::GameObject& crate = engine::GameObject::create("Crate");
    crate.setActive(false);
    auto& crateRenderer = crate.addComponent<engine::MeshRenderer>();
    crateRenderer.setSharedMaterial(shared);
    crate.addComponent<game::GPUInstColor>().color = engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    crate.setActive(true);
    engine->step();
    engine::MaterialPropertyBlock block;
    crateRenderer.getPropertyBlock(block);
    EXPECT_FLOAT_EQ(block.getColor("_Color").g, 0.0f);
    EXPECT_EQ(crateRenderer.sharedMaterial(), shared);
    EXPECT_FLOAT_EQ(shared->color().g, 1.0f);
}

TEST_F(RenderingHelpersTest, FoglessCameraDrawsWithoutFogAndLeavesTheSettingAsItWas) {
    engine::GameObject& scope = engine::GameObject::create("ScopeCamera");
    // The deeper camera is created first on purpose. MainCamera still comes out as draw 0, so the
    // order comes from depth and not from creation.
    scope.addComponent<engine::Camera>().setDepth(1.0f);
    scope.addComponent<game::DiableFog>();
    engine::GameObject::create("MainCamera").addComponent<engine::Camera>();

    // Both settings are needed: a helper that simply switched fog on again after its camera would
    // pass with true and fail with false.
    for (const bool fog : {true, false}) {
        engine::RenderSettings::setFog(fog);
        engine->step();
        const std::vector<engine::CameraDraw>& draws = engine::Camera::lastFrameDraws();
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].cameraName, "MainCamera") << "cameras draw by depth";
        EXPECT_EQ(draws[0].fog, fog);
        EXPECT_FALSE(draws[1].fog);
        EXPECT_EQ(engine::RenderSettings::fog(), fog) << "a scene " << (fog ? "with" : "without") << " fog keeps it";
    }
}

TEST_F(RenderingHelpersTest, PropsTurnPerFrameAndPerSecond) {
    engine::GameObject& wheel = engine::GameObject::create("Wheel");
    auto& turn = wheel.addComponent<game::RotatObject>();
    turn.directionRotation = game::RotatObject::DirectionRotation::left;
    turn._speedRotation = 2.0f;
    turn.axis = game::RotatObject::Axis::y;
    engine::GameObject& vane = engine::GameObject::create("Vane");
    vane.addComponent<game::RotationBehaviour>().speed = {0.0f, 0.0f, 30.0f};
    // The wheel turns by a fixed 2 degrees a frame, so ten frames give 20 whatever the frame time
    // is. The vane turns by 30 degrees a second, so ten frames of 1/60 s give 5.
    engine->runFrames(10);
    EXPECT_NEAR(wheel.transform().localEulerAngles().y, 20.0f, 0.01f);
    EXPECT_NEAR(vane.transform().localEulerAngles().z, 30.0f * 10.0f / 60.0f, 0.05f);
}

// Meshes placed by hand for the batcher: each is a run of vertices at one point of its own local space.
class StaticBatcherTest : public GameFixture {
protected:
    // Adds the filter and the renderer at the same index of the two lists, so entry i of both
    // describes one object. Call it before batcher(), which takes the lists as they stand at that
    // moment.
    engine::MeshRenderer& prop(const std::string& name, const glm::vec3& position, int vertices,
                               const std::shared_ptr<engine::Material>& material,
                               engine::ShadowCastingMode casting = engine::ShadowCastingMode::On, bool receive = true) {
        engine::GameObject& object = engine::GameObject::create(name);
        object.transform().setPosition(position);
        auto mesh = std::make_shared<engine::Mesh>(name);
        // With every vertex at the local origin the mesh has no extent, so the object's position
        // alone decides which cell it falls into and the vertex count alone identifies it in a
        // merged mesh.
        mesh->setVertices(std::vector<glm::vec3>(static_cast<std::size_t>(vertices), glm::vec3(0.0f)));
        auto& filter = object.addComponent<engine::MeshFilter>();
        filter.setSharedMesh(mesh);
        auto& renderer = object.addComponent<engine::MeshRenderer>();
        renderer.setSharedMaterial(material);
        renderer.setShadowCastingMode(casting);
        renderer.setReceiveShadows(receive);
        filters.emplace_back(filter);
        renderers.emplace_back(renderer);
        return renderer;
    }

    // The box is centred on the object at the origin, so size 20 along x spans -10 to 10, and step
    // is the size of one cell. One frame is run before returning, so the merge has already
    // happened or been refused when the caller looks.
    game::RuntimeStaticBatcher& batcher(const glm::vec3& size, const glm::vec3& step) {
        engine::GameObject& object = engine::GameObject::create("Batcher");
        object.setActive(false);
        auto& box = object.addComponent<engine::BoxCollider>();
        box.setSize(size);
        // The collider serves only as a description of the volume, and the batcher has to read its
        // bounds although it is disabled.
        box.setEnabled(false);
        auto& batch = object.addComponent<game::RuntimeStaticBatcher>();
        batch.boundsCollider = engine::Ref<engine::BoxCollider>(box);
        batch.stepSize = step;
        batch.meshFilters = filters;
        batch.meshRenderers = renderers;
        object.setActive(true);
        engine->step();
        return batch;
    }

    // The merged objects the batcher left in the scene, with their vertex counts.
    static std::vector<engine::MeshRenderer*> merged() {
        // Merged objects are recognised by the name "Renderer" alone, so no prop in these tests
        // may carry that name.
        std::vector<engine::MeshRenderer*> found;
        for (engine::MeshRenderer* renderer : engine::findObjectsOfType<engine::MeshRenderer>()) {
            if (renderer->gameObject().name() == "Renderer") {
                found.push_back(renderer);
            }
        }
        return found;
    }
    static int vertices(const engine::MeshRenderer& renderer) {
        // Expects a filter with a mesh on the same object, which holds for the merged objects and
        // for those built by prop().
        return renderer.gameObject().getComponent<engine::MeshFilter>()->sharedMesh()->vertexCount();
    }

    std::vector<engine::Ref<engine::MeshFilter>> filters;
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
};

TEST_F(StaticBatcherTest, ThreeLargeMeshesOfOneMaterialStayUnderTheVertexLimit) {
    const auto wood = std::make_shared<engine::Material>();
    prop("a", {1, 0, 1}, 30000, wood);
    prop("b", {2, 0, 1}, 30000, wood);
    prop("c", {3, 0, 1}, 30000, wood);
    // One cell covers the whole volume, so only the vertex limit can split the batch: a and b make
    // 60000, and c would raise that to 90000, so it starts a second mesh.
    batcher({10, 10, 10}, {10, 10, 10});
    const std::vector<engine::MeshRenderer*> made = merged();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(vertices(*made[0]), 60000);
    EXPECT_EQ(vertices(*made[1]), 30000);
    EXPECT_EQ(made[0]->sharedMaterial(), wood);
    EXPECT_EQ(made[0]->gameObject().transform().parent(), nullptr);
    for (const auto& source : renderers) {
        EXPECT_FALSE(source->enabled()) << "a merged source draws no more";
    }
}

TEST_F(StaticBatcherTest, MeshesMergeOnlyWithTheirOwnMaterialAndShadowSettings) {
    const auto wood = std::make_shared<engine::Material>();
    const auto metal = std::make_shared<engine::Material>();
    prop("wood_1", {1, 0, 1}, 100, wood);
    prop("wood_2", {2, 0, 1}, 100, wood);
    prop("metal", {3, 0, 1}, 100, metal);
    prop("no_receive", {4, 0, 1}, 100, wood, engine::ShadowCastingMode::On, false);
    prop("shadow_only", {5, 0, 1}, 100, wood, engine::ShadowCastingMode::ShadowsOnly);
    // Again a single cell, so material and shadow settings are all that can separate the five
    // props. They end up as four meshes: 200 vertices for the two wood props and 100 for each of
    // the others.
    batcher({10, 10, 10}, {10, 10, 10});
    std::map<std::pair<int, bool>, std::vector<int>> byShadows;
    for (const engine::MeshRenderer* made : merged()) {
        // Wood and metal share their shadow settings and so land under one key, in the order the
        // meshes are found. A missing key reads as an empty list and fails the comparison.
        byShadows[{static_cast<int>(made->shadowCastingMode()), made->receiveShadows()}].push_back(vertices(*made));
    }
    const int on = static_cast<int>(engine::ShadowCastingMode::On);
    EXPECT_EQ(byShadows[std::make_pair(on, true)], (std::vector<int>{200, 100})) << "wood together, metal apart";
    EXPECT_EQ(byShadows[std::make_pair(on, false)], (std::vector<int>{100}));
    EXPECT_EQ(byShadows[std::make_pair(static_cast<int>(engine::ShadowCastingMode::ShadowsOnly), true)],
              (std::vector<int>{100}));
}

TEST_F(StaticBatcherTest, EveryVertexLandsInExactlyOneMergedMesh) {
    const auto wood = std::make_shared<engine::Material>();
    // Cells of 5 along x from -10: x = 0 and x = 5 lie on faces two cells share.
    prop("left", {-7, 0, 0}, 10, wood);
    prop("on_face", {0, 0, 0}, 20, wood);
    prop("also_on_face", {5, 0, 0}, 40, wood);
    prop("huge", {8, 0, 0}, 70000, wood);
    prop("outside", {30, 0, 0}, 80, wood);
    // 20 / 5 gives four cells along x and one along each other axis. The prop at x = 0 touches the
    // second and third cells, the one at x = 5 the third and fourth.
    auto& batch = batcher({20, 2, 2}, {5, 2, 2});
    EXPECT_EQ(batch.cells().size(), 4u);
    int total = 0;
    for (const engine::MeshRenderer* made : merged()) {
        total += vertices(*made);
    }
    // The counts 10, 20, 40 and 80 are chosen so that a wrong total tells which prop was lost or
    // merged twice: 70090, for example, means on_face was counted again.
    EXPECT_EQ(total, 10 + 20 + 40 + 70000) << "objects on shared faces are merged once; the one outside stays";
    // The last prop added is "outside" at x = 30, beyond the edge at 10. It was not merged, so it
    // must go on drawing itself.
    EXPECT_TRUE(renderers.back()->enabled());
    const auto made = merged();
    EXPECT_TRUE(std::any_of(made.begin(), made.end(), [](const auto* r) { return vertices(*r) == 70000; }))
        << "a mesh past the limit is kept whole in a batch of its own";
}

TEST_F(StaticBatcherTest, ANonPositiveStepIsRefusedInsteadOfLoopingForever) {
    const auto wood = std::make_shared<engine::Material>();
    prop("a", {1, 0, 1}, 10, wood);
    // One step has a zero and the other a negative part, on different axes, so each axis has to be
    // checked by itself. The same prop is offered twice, which works because a refusal leaves its
    // renderer enabled.
    for (const glm::vec3 step : {glm::vec3(0, 1, 1), glm::vec3(1, -1, 1)}) {
        batcher({10, 10, 10}, step);
        EXPECT_TRUE(merged().empty());
        EXPECT_TRUE(renderers.front()->enabled());
    }
    EXPECT_TRUE(log.contains("stepSize must be positive"));
}

TEST_F(StaticBatcherTest, TheSaloonFenceIsMergedWhenTheLevelStarts) {
    engine::SceneManager::loadScene(5); // level 5 plays the saloon scene
    engine->runFrames(2);
    const std::vector<engine::MeshRenderer*> made = merged();
    ASSERT_FALSE(made.empty());
    int total = 0;
    for (const engine::MeshRenderer* renderer : made) {
        total += vertices(*renderer);
        EXPECT_LE(vertices(*renderer), game::RuntimeStaticBatcher::kVertexLimit);
    }
    // 21600 + 3600 = 25200 vertices. A post left out would lower the sum and a post merged twice
    // would raise it.
    EXPECT_EQ(total, 9 * 2400 + 2 * 1800);
    engine::GameObject* fence = engine::GameObject::find("Fence");
    ASSERT_NE(fence, nullptr);
    // The originals have to stop drawing, or the fence would be drawn twice in the same place.
    for (const engine::Transform* post : fence->transform().children()) {
        EXPECT_FALSE(post->gameObject().getComponent<engine::MeshRenderer>()->enabled()) << post->gameObject().name();
    }
}

} // namespace
