/*
 * Checks the data side of rendering: named assets, materials, meshes, renderer bounds, particle
 * counts and records of blits. A fixture writes a small asset table and restarts the engine before
 * each test, and the tests look assets up by name and compare their values. Assets found by name
 * are shared objects, so several tests check whether a change reaches other users of the same
 * asset or stays in a copy. No picture is inspected; the results are the values that the engine
 * keeps.
 */
#include "../EngineFixture.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace sagebrush::test {
namespace {

using engine::GameObject;
using engine::Material;
using engine::Mesh;

class RenderDataTest : public EngineTest {
protected:
    // The restart has to follow the write so that the engine starts with this table. The body mesh
    // gives just a vertex count, and the broken one has a vertex with two numbers instead of
    // three.
    RenderDataTest() {
        writeContent("assets.json", R"({
            "textures": {"skin_red": {"width": 256, "height": 128}, "boss": {}},
            "materials": {"Bandit": {"shader": "Mobile/Diffuse", "floats": {"_Glossiness": 0.2},
                                     "colors": {"_Color": [1, 0, 0]}, "textures": {"_MainTex": "boss"}}},
            "meshes": {"quad": {"vertices": [[0,0,0],[1,0,0],[1,1,0],[0,1,0]], "triangles": [0,1,2, 0,2,3]},
                       "body": {"vertexCount": 30000},
                       "broken": {"vertices": [[0, 0]]}}})");
        restart();
    }
};

TEST_F(RenderDataTest, AssetsByNameAreSharedAndMissingOnesLogged) {
    // The capture has to exist before the failing lookups, since it is what their error messages
    // are checked against.
    engine::Log::Capture capture;
    const auto texture = engine::Texture::find("skin_red");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 256);
    EXPECT_EQ(engine::Texture::find("skin_red"), texture);
    EXPECT_EQ(engine::Texture::find("nope"), nullptr);
    const auto material = Material::find("Bandit");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shader(), "Mobile/Diffuse");
    EXPECT_FLOAT_EQ(material->getFloat("_Glossiness"), 0.2f);
    EXPECT_EQ(material->color(), engine::Color::red());
    EXPECT_EQ(material->mainTexture(), engine::Texture::find("boss"));
    EXPECT_EQ(Mesh::find("body")->vertexCount(), 30000);
    // A malformed entry gives null like a missing one, but its log message says that the entry
    // exists and cannot be read.
    EXPECT_EQ(Mesh::find("broken"), nullptr);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "\"broken\" in the asset table is malformed"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "Texture \"nope\""));
}

TEST_F(RenderDataTest, RendererMaterialIsAnOwnCopyAndPropertyBlocksStayApart) {
    GameObject& a = GameObject::create("a");
    GameObject& b = GameObject::create("b");
    auto& first = a.addComponent<engine::MeshRenderer>();
    auto& second = b.addComponent<engine::MeshRenderer>();
    const auto shared = Material::find("Bandit");
    first.setSharedMaterial(shared);
    second.setSharedMaterial(shared);
    // The first call to material() makes a copy for this renderer, and later calls return the same
    // copy. Writing to it leaves the shared material and the other renderer as they were, whereas
    // a write to the shared one would reach every renderer using it.
    const auto own = first.material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(first.material(), own); // copied once
    own->setTexture("_MainTex", engine::Texture::find("skin_red"));
    EXPECT_EQ(shared->mainTexture(), engine::Texture::find("boss"));
    EXPECT_EQ(second.sharedMaterial(), shared);
    EXPECT_EQ(own->name(), "Bandit (Instance)");

    engine::MaterialPropertyBlock block;
    block.setVector("_MainTex_ST", {1.0f, 1.0f, 0.0f, -0.25f});
    first.setPropertyBlock(block);
    engine::MaterialPropertyBlock read;
    first.getPropertyBlock(read);
    EXPECT_EQ(read.getVector("_MainTex_ST"), glm::vec4(1.0f, 1.0f, 0.0f, -0.25f));
    // The block still holds the first renderer's values at this point. Reading from a renderer
    // without a block has to empty it, or old values would appear to belong to the second.
    second.getPropertyBlock(read);
    EXPECT_TRUE(read.isEmpty());
}

TEST_F(RenderDataTest, CombiningCarriesVerticesIntoWorldAndOffsetsIndices) {
    const auto quad = Mesh::find("quad");
    Mesh combined("Renderer");
    combined.combineMeshes(
        {{quad, glm::mat4(1.0f)}, {quad, glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 0.0f, 0.0f))}});
    EXPECT_EQ(combined.vertexCount(), 8);
    // Vertex 5 is the second quad's vertex 1, so (1, 0, 0) moved by 10 becomes (11, 0, 0). That
    // quad's indices rise by the first one's four vertices, turning 0, 1, 2 into 4, 5, 6.
    EXPECT_EQ(combined.vertices()[5], glm::vec3(11.0f, 0.0f, 0.0f));
    const std::vector<int> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(combined.triangles(), expected);
    EXPECT_EQ(combined.bounds().max(), glm::vec3(11.0f, 1.0f, 0.0f));
    EXPECT_EQ(combined.indexFormat(), engine::IndexFormat::UInt16);

    Mesh separate("parts");
    // Passing false keeps one submesh per part, but the vertices still share one list, so the
    // second part's first index is 4 and not 0.
    separate.combineMeshes({{quad, glm::mat4(1.0f)}, {quad, glm::mat4(1.0f)}}, false);
    EXPECT_EQ(separate.subMeshCount(), 2);
    EXPECT_EQ(separate.triangles(1).front(), 4);

    engine::Log::Capture capture;
    const auto body = Mesh::find("body");
    Mesh big("big");
    // Three times 30000 vertices is 90000, more than the 65536 that 16-bit indices can address.
    big.combineMeshes({{body}, {body}, {body}});
    EXPECT_EQ(big.vertexCount(), 90000);
    EXPECT_EQ(big.indexFormat(), engine::IndexFormat::UInt32); // never wrapped 16-bit indices
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "32-bit"));

    Mesh bad("bad");
    bad.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // With three vertices the highest valid index is 2. A single bad index causes the whole list
    // to be refused, not just the part beyond the end.
    bad.setTriangles({0, 1, 7});
    EXPECT_TRUE(bad.triangles().empty());
}

// The quad's own centre (0.5, 0.5, 0) moves with the object to z = 5. The skinned renderer has no
// mesh here and uses the local bounds it was given, moved by 2 along x.
TEST_F(RenderDataTest, RendererBoundsFollowTheirMeshAndTransform) {
    GameObject& object = GameObject::create("body");
    object.transform().setPosition({0.0f, 0.0f, 5.0f});
    object.addComponent<engine::MeshFilter>().setSharedMesh(Mesh::find("quad"));
    auto& renderer = object.addComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer.bounds().center, glm::vec3(0.5f, 0.5f, 5.0f));

    auto& skinned = GameObject::create("skin").addComponent<engine::SkinnedMeshRenderer>();
    skinned.transform().setPosition({2.0f, 0.0f, 0.0f});
    skinned.setLocalBounds({{0.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 0.5f}});
    EXPECT_EQ(skinned.bounds().center, glm::vec3(2.0f, 1.0f, 0.0f));
}

TEST_F(RenderDataTest, ParticleSystemCountsEmissionsAndEndsAfterItsDuration) {
    GameObject& object = GameObject::create("muzzle");
    auto& particles = object.addComponent<engine::ParticleSystem>();
    EXPECT_TRUE(particles.isPlaying()); // plays on awake
    // The system is already playing from its creation, so it is stopped and cleared before being
    // set up. That first start still counts, which is why playCount is 2 at the end.
    particles.stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    particles.loop = false;
    particles.duration = 0.5f;
    particles.startLifetime = 0.25f;
    particles.rateOverTime = 0.0f;
    particles.burstCount = 5;
    particles.play();
    EXPECT_EQ(particles.particleCount(), 5);
    particles.emit(3);
    EXPECT_EQ(particles.totalEmitted(), 8);
    EXPECT_EQ(particles.emissions(), (std::vector<int>{5, 3}));
    // After 20 frames the particles have outlived their 0.25 seconds but the system's 0.5 have not
    // passed, and after 35 frames they have. This holds for a frame time between about 0.0143 and
    // 0.025 seconds, so a change to the default step affects these counts.
    engine().runFrames(20);
    EXPECT_EQ(particles.particleCount(), 0);
    EXPECT_TRUE(particles.isPlaying());
    engine().runFrames(15);
    EXPECT_FALSE(particles.isPlaying());
    EXPECT_EQ(particles.playCount(), 2);
}

TEST_F(RenderDataTest, QualityAndBlitRecords) {
    // Values outside the supported settings are brought to a usable one instead of being refused:
    // level 9 becomes 2, and 5 samples become 4.
    engine::QualitySettings::setQualityLevel(9);
    EXPECT_EQ(engine::QualitySettings::qualityLevel(), 2);
    engine::QualitySettings::setAntiAliasing(5);
    EXPECT_EQ(engine::QualitySettings::antiAliasing(), 4);
    auto source = std::make_shared<engine::RenderTexture>(540, 960, 24);
    auto target = std::make_shared<engine::RenderTexture>(270, 480);
    auto blur = std::make_shared<Material>("Blur");
    blur->setFloat("_BlurSize", 1.0f);
    engine::Graphics::blit(source, target, blur);
    // The same material is changed between the two blits. Each record has to keep its own copy of
    // the values, or both would show 2.
    blur->setFloat("_BlurSize", 2.0f);
    engine::Graphics::blit(target, nullptr, blur);
    const auto& blits = engine::Graphics::blits();
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0].floats.front().second, 1.0f); // the value at the time of the blit
    EXPECT_EQ(blits[1].floats.front().second, 2.0f);
    EXPECT_EQ(blits[1].destination, nullptr);
}

} // namespace
} // namespace sagebrush::test
