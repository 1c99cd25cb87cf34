/*
 * Checks how authored JSON becomes component fields and asset entries. Curve gets its own
 * FieldCodec specialisation, Curved exposes a Curve through describe(), and loading a scene runs
 * the codec by way of the registered component type. Other tests call the quaternion, colour and
 * float readers directly with a FieldReadContext, where bad input ends in a ContentError, and look
 * assets up by kind and name.
 */
#include "EngineFixture.h"

#include "engine/AssetTable.h"
#include "engine/ComponentRegistry.h"
#include "engine/SceneManager.h"
#include <nlohmann/json.hpp>

namespace sagebrush::test {
struct Curve {
    std::vector<glm::vec2> keys;
};
} // namespace sagebrush::test

// Another engine part authors its own type by specialising the codec.
template <> struct engine::FieldCodec<sagebrush::test::Curve> : engine::PlainCopy<sagebrush::test::Curve> {
    static void read(const nlohmann::json& value, sagebrush::test::Curve& out, FieldReadContext& context) {
        // The code counts on fail() not returning: value is const, and operator[] on a const json
        // object with a missing key is undefined behaviour.
        if (!value.is_object() || !value.contains("keys")) {
            context.fail("a curve is {\"keys\": [[time, value]...]}");
        }
        // Passing the same context on lets the list codec report the position of a bad element. No
        // "keys" step is added to the path, so errors read "Curved.fall[1]".
        FieldCodec<std::vector<glm::vec2>>::read(value["keys"], out.keys, context);
    }
};

namespace sagebrush::test {
namespace {

class Curved : public engine::Component {
public:
    // The codec specialisation must be declared before this use of a Curve field, since a template
    // cannot be specialised once it has been instantiated for that type.
    static void describe(engine::ComponentDescriptor& d) { d.field("fall", &Curved::fall); }
    Curve fall;
};
REGISTER_COMPONENT(Curved);

using FieldCodecs = EngineTest;

TEST_F(FieldCodecs, ExtensionCodecReadsAndReportsLikeTheBuiltIns) {
    writeContent("scenes/Level.json", R"({"objects": [{"name": "c", "components": [
        {"type": "Curved", "fall": {"keys": [[0, 1], [1, 0]]}}]}]})");
    engine::SceneManager::loadScene("Level");
    const Curved* curved = engine::GameObject::find("c")->getComponent<Curved>();
    ASSERT_NE(curved, nullptr);
    EXPECT_EQ(curved->fall.keys, (std::vector<glm::vec2>{{0, 1}, {1, 0}}));

    writeContent("scenes/Other.json", R"({"objects": [{"name": "c", "components": [
        {"type": "Curved", "fall": {"keys": [[0, 1], [1]]}}]}]})");
    engine::Log::Capture log;
    engine::SceneManager::loadScene("Other");
    // The second key, [1], has one number where a vec2 needs two, hence index 1.
    EXPECT_TRUE(log.contains("field \"Curved.fall[1]\"")) << log.lines().back().text;
}

TEST_F(FieldCodecs, QuaternionsAndColoursInEveryAuthoredForm) {
    engine::FieldReadContext context;
    context.file = "f";
    glm::quat q;
    engine::readQuat(nlohmann::json::parse("[0, 90, 0]"), q, context);
    EXPECT_NEAR(engine::Transform::toEuler(q).y, 90.0f, 1e-3f);
    // Four numbers are x, y, z, w, whereas the glm constructor below takes w first. Dividing by
    // the length 2 gives w = 1, the identity. Four zeros have no length to divide by and are
    // refused, and two numbers fit neither the Euler nor the quaternion form.
    engine::readQuat(nlohmann::json::parse("[0, 0, 0, 2]"), q, context);
    EXPECT_EQ(q, glm::quat(1, 0, 0, 0)) << "normalised";
    EXPECT_THROW(engine::readQuat(nlohmann::json::parse("[0, 0, 0, 0]"), q, context), engine::ContentError);
    EXPECT_THROW(engine::readQuat(nlohmann::json::parse("[1, 2]"), q, context), engine::ContentError);

    engine::Color c;
    engine::readColor(nlohmann::json::parse("[0.5, 0.25, 0]"), c, context);
    // With three channels given, alpha becomes 1.
    EXPECT_EQ(c, (engine::Color{0.5f, 0.25f, 0.0f, 1.0f}));
    engine::readColor(nlohmann::json::parse("\"#00ff00\""), c, context);
    EXPECT_EQ(c, engine::Color::green());
    // Five digits are the wrong length; the next line has the right length but digits that are not
    // hexadecimal.
    EXPECT_THROW(engine::readColor(nlohmann::json::parse("\"#00ff0\""), c, context), engine::ContentError);
    EXPECT_THROW(engine::readColor(nlohmann::json::parse("\"#00gg00\""), c, context), engine::ContentError);
    float f = 0;
    // 1e300 is a valid double but far above the largest float, about 3.4e38, so it is refused
    // instead of turning into infinity.
    EXPECT_THROW(engine::readFloat(nlohmann::json::parse("1e300"), f, context), engine::ContentError);
    EXPECT_THROW(engine::readFloat(nlohmann::json::parse("true"), f, context), engine::ContentError);
}

TEST_F(FieldCodecs, AssetTableByKindAndName) {
    writeContent("assets.json", R"({"clips": {"shot": {"length": 0.4}}, "textures": {"sand": {}}})");
    // The running engine keeps the table it loaded at start, so the new file needs a restart to
    // show up in current().
    restart();
    const engine::AssetTable& assets = engine::AssetTable::current();
    ASSERT_NE(assets.find("clips", "shot"), nullptr);
    EXPECT_FLOAT_EQ(assets.find("clips", "shot")->at("length").get<float>(), 0.4f);
    EXPECT_TRUE(assets.has("textures", "sand"));
    EXPECT_FALSE(assets.has("textures", "shot"));
    EXPECT_FALSE(assets.has("meshes", "sand"));

    // A kind must map names to entries; a plain list of names is rejected.
    writeContent("assets.json", R"({"clips": ["shot"]})");
    EXPECT_THROW((void)engine::AssetTable::load(content_.path()), engine::ContentError);
}

} // namespace
} // namespace sagebrush::test
