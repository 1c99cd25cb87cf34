/*
 * Checks how JSON content becomes live objects: tests write scenes, templates or a build list into
 * the content folder, have the engine load them and compare the result field by field. A test
 * component lists its members in a descriptor, and that list drives loading, the names in error
 * messages, copying and calls by name. Scene and template failures are read from a log capture,
 * while a bad build list throws. A scene that fails to load must leave the earlier scene and the
 * number of live objects as they were.
 */
#include "EngineFixture.h"

#include "engine/Color.h"
#include "engine/ComponentRegistry.h"
#include "engine/Prefab.h"
#include "engine/PrefabRef.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sagebrush::test {
namespace {

using engine::GameObject;
using engine::Ref;

// JSON gives a mood as its number, so 2 is read as Scared. The explicit values are therefore part
// of the file format and cannot be reordered freely.
enum class Mood { Calm = 0, Angry = 1, Scared = 2 };

// Members listed in describe can be set from JSON and are carried over to a copy. The counter
// pings is not listed, so a copy starts it at 0 again.
class Authored : public engine::Component {
public:
    static void describe(engine::ComponentDescriptor& d) {
        // These strings are the keys in JSON and also appear in errors as Authored.count and the
        // like. They are independent of the C++ names, so renaming a member is harmless but
        // renaming a string breaks the content that uses it.
        d.field("flag", &Authored::flag)
            .field("count", &Authored::count)
            .field("speed", &Authored::speed)
            .field("label", &Authored::label)
            .field("mood", &Authored::mood)
            .field("offset", &Authored::offset)
            .field("turn", &Authored::turn)
            .field("tint", &Authored::tint)
            .field("waits", &Authored::waits)
            .field("target", &Authored::target)
            .field("partner", &Authored::partner)
            .field("crowd", &Authored::crowd)
            .field("spawn", &Authored::spawn)
            .method("Ping", &Authored::Ping);
    }
    void Ping() { ++pings; }

    bool flag = false;
    int count = 7; // constructor defaults stay where the file is silent
    float speed = 1.5f;
    std::string label = "default";
    Mood mood = Mood::Calm;
    glm::vec3 offset{0.0f};
    // The glm constructor takes w first, so this is the identity rotation.
    glm::quat turn{1, 0, 0, 0};
    engine::Color tint;
    std::vector<float> waits;
    // In a scene file this is a path of object names from the root, such as
    // Level_stuff/human/bandit.
    Ref<GameObject> target;
    // JSON names an object here too, and the component is then looked up on it. An object that
    // exists but has no Authored is an error, as the case with partner b shows.
    Ref<Authored> partner;
    std::vector<Ref<GameObject>> crowd;
    // Keeps the path text of a template. A path such as ../secret is already refused while the
    // scene is read.
    engine::PrefabRef spawn;
    int pings = 0;
};
// Makes the type known under the name that component entries in JSON give as their type.
REGISTER_COMPONENT(Authored);

class Contents : public EngineTest {
protected:
    // Nothing is returned, so a test sees a failed load through the log and through the scene that
    // is still active.
    static void load(const std::string& scene) { engine::SceneManager::loadScene(scene); }
};

TEST_F(Contents, SceneSetsEveryKindOfFieldAndKeepsDefaults) {
    writeContent("scenes/Level.json", R"({"objects": [
        {"name": "Level_stuff", "tag": "Stuff", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
         "scale": [2, 2, 2],
         "components": [{"type": "Authored", "flag": true, "speed": 4.25, "label": "hi", "mood": 2,
                         "offset": [1, 0, -1], "turn": [0, 0, 0, 1], "tint": "#FF000080", "waits": [0.5, 1],
                         "target": "Level_stuff/human/bandit", "partner": "Other",
                         "crowd": ["Level_stuff/human/bandit", "Other"], "spawn": "prebaf/Bandit"}],
         "children": [{"name": "human", "children": [{"name": "bandit", "active": false}]}]},
        {"name": "Other", "components": [{"type": "Authored", "enabled": false}]}]})");
    load("Level");
    GameObject* stuff = GameObject::find("Level_stuff");
    ASSERT_NE(stuff, nullptr);
    EXPECT_EQ(stuff->tag(), "Stuff");
    EXPECT_EQ(stuff->layer(), 8);
    EXPECT_EQ(stuff->transform().position(), glm::vec3(1, 2, 3));
    // The angle goes through a rotation and back to degrees, which rounds, so an exact comparison
    // would be too strict.
    EXPECT_NEAR(stuff->transform().eulerAngles().y, 90.0f, 1e-3f);
    const Authored& a = *stuff->getComponent<Authored>();
    EXPECT_TRUE(a.flag);
    // The scene does not mention count, so the constructor's 7 must survive the loading of the
    // other fields.
    EXPECT_EQ(a.count, 7);
    EXPECT_FLOAT_EQ(a.speed, 4.25f);
    EXPECT_EQ(a.label, "hi");
    EXPECT_EQ(a.mood, Mood::Scared);
    EXPECT_EQ(a.offset, glm::vec3(1, 0, -1));
    // The colour text is read as red, green, blue and alpha: FF is 255, giving 1.0, and 80 is 128,
    // giving 128/255 or about 0.502.
    EXPECT_EQ(a.tint, (engine::Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_EQ(a.waits, (std::vector<float>{0.5f, 1.0f}));
    ASSERT_TRUE(a.target) << "references resolve to inactive objects too";
    EXPECT_EQ(a.target->name(), "bandit");
    GameObject* other = GameObject::find("Other");
    ASSERT_NE(other, nullptr);
    // Other comes after the object that refers to it, so references can be resolved only once all
    // objects of the scene exist. Its component is disabled, and that must not hide it from the
    // lookup.
    EXPECT_EQ(a.partner.get(), other->getComponent<Authored>());
    EXPECT_FALSE(a.partner->enabled());
    ASSERT_EQ(a.crowd.size(), 2u);
    EXPECT_EQ(a.crowd[1].get(), other);
    EXPECT_EQ(a.spawn.path, "prebaf/Bandit");
}

// One faulty scene together with the object path and the field that the error line has to name.
struct BrokenCase {
    const char* scene;
    const char* object;
    const char* field;
};

TEST_F(Contents, ErrorsNameTheFileTheObjectAndTheFieldAndKeepTheOldScene) {
    // A nested object is named by its path, a/b. An unknown component type gives no usable name to
    // put before the field, so that error uses the position in the list instead:
    // components[0].type.
    const BrokenCase cases[] = {
        {R"({"objects": [{"name": "a", "components": [{"type": "Authored", "sped": 1}]}]})", "a", "Authored.sped"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Authored", "count": "x"}]}]})", "a", "Authored.count"},
        {R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [{"type": "Nope"}]}]}]})", "a/b",
         "components[0].type"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Authored", "target": "a/missing"}]}]})", "a",
         "Authored.target"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Authored", "partner": "b"}]}, {"name": "b"}]})", "a",
         "Authored.partner"},
        {R"({"objects": [{"name": "a", "layer": 40}]})", "a", "layer"},
        {R"({"objects": [{"name": "a", "position": [1, 2]}]})", "a", "position"},
        {R"({"objects": [{"name": "a", "colour": 1}]})", "a", "colour"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Authored", "count": 3000000000}]}]})", "a",
         "Authored.count"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Authored", "spawn": "../secret"}]}]})", "a",
         "Authored.spawn"},
        {R"({"objects": [{"name": "a", "template": "prebaf/Missing"}]})", "a", "template"},
        {R"({"objects": [{"name": "a"})", "", ""},
    };
    // A good scene has to be active first, or there would be nothing to preserve. Its Probe
    // records hooks, so destroying and rebuilding keeper would show up as an OnDestroy at the end.
    writeContent("scenes/Other.json", R"({"objects": [{"name": "keeper", "components": [{"type": "Probe"}]}]})");
    load("Other");
    for (const BrokenCase& broken : cases) {
        writeContent("scenes/Level.json", broken.scene);
        // A new capture in each turn keeps lines from earlier cases out of the count and out of
        // the last line.
        engine::Log::Capture log;
        // Taken after the good scene is loaded, so its objects are included in the number.
        const std::size_t liveBefore = engine::ObjectRegistry::liveCount();
        load("Level");
        ASSERT_GE(log.count(engine::LogLevel::Error), 1u) << broken.scene;
        // A missing template is also reported by the resource loader; the scene's own line comes last.
        const std::string& line = log.lines().back().text;
        EXPECT_NE(line.find("scenes/Level.json"), std::string::npos) << line;
        // Looks at the first character, so a case that gives no object name skips this check.
        if (*broken.object != 0) {
            EXPECT_NE(line.find(std::string("object \"") + broken.object + "\""), std::string::npos) << line;
        }
        if (*broken.field != 0) {
            EXPECT_NE(line.find(std::string("field \"") + broken.field + "\""), std::string::npos) << line;
        }
        EXPECT_EQ(engine::SceneManager::activeScene().name, "Other");
        EXPECT_NE(GameObject::find("keeper"), nullptr) << "a broken scene leaves the old one in place";
        EXPECT_EQ(GameObject::find("a"), nullptr) << "and nothing half-built behind";
        // The count also catches leftovers that a search for the name a would miss, such as the
        // child b or a component.
        EXPECT_EQ(engine::ObjectRegistry::liveCount(), liveBefore);
    }
    EXPECT_TRUE(hooksNamed("OnDestroy").empty());
}

TEST_F(Contents, MissingSceneFileIsReported) {
    engine::Log::Capture log;
    load("Level"); // listed, but no file written
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "scenes/Level.json"));
    EXPECT_TRUE(log.contains("missing"));
}

TEST_F(Contents, TemplatesWithOverridesAndInternalReferences) {
    // Paths inside a template start at its own root, so gun means the child of this Bandit,
    // wherever an instance is placed.
    writeContent("resources/prebaf/Bandit.json", R"({"name": "Bandit", "tag": "human",
        "components": [{"type": "Authored", "count": 3, "target": "gun"}],
        "children": [{"name": "gun", "components": [{"type": "Authored", "label": "gun"}]}]})");
    // The first instance is merged over the template: count stays 3, speed becomes 9, and the
    // override at path gun turns that child's label into rifle. Its partner is a path in the
    // scene, not in the template. The second instance changes nothing and also takes its name from
    // the template.
    writeContent("scenes/Level.json", R"({"objects": [
        {"name": "spot", "components": [{"type": "Authored"}]},
        {"template": "prebaf/Bandit", "name": "bandit1", "position": [5, 0, 0],
         "components": [{"type": "Authored", "speed": 9, "partner": "spot"}],
         "overrides": [{"path": "gun", "type": "Authored", "label": "rifle"}]},
        {"template": "prebaf/Bandit"}]})");
    load("Level");
    GameObject* first = GameObject::find("bandit1");
    ASSERT_NE(first, nullptr);
    const Authored& a = *first->getComponent<Authored>();
    EXPECT_EQ(a.count, 3) << "from the template";
    EXPECT_FLOAT_EQ(a.speed, 9.0f) << "from the instance";
    EXPECT_EQ(first->tag(), "human");
    EXPECT_EQ(first->transform().position(), glm::vec3(5, 0, 0));
    ASSERT_TRUE(a.target);
    EXPECT_EQ(a.target.get(), &first->transform().find("gun")->gameObject()) << "template paths stay inside";
    EXPECT_EQ(a.target->getComponent<Authored>()->label, "rifle");
    EXPECT_EQ(a.partner.get(), GameObject::find("spot")->getComponent<Authored>());
    EXPECT_EQ(first->getComponents<Authored>().size(), 1u) << "an instance's component entry changes, not adds";

    GameObject* second = GameObject::find("Bandit");
    ASSERT_NE(second, nullptr);
    // The label is still gun here, so the override applied to the first instance did not alter the
    // template that both are built from.
    EXPECT_EQ(second->transform().find("gun")->gameObject().getComponent<Authored>()->label, "gun");
}

TEST_F(Contents, ResourcesLoadCachesAndRefusesUnsafePaths) {
    writeContent("resources/UI/Arrow.json", R"({"name": "Arrow"})");
    const engine::Prefab* arrow = engine::Resources::load("UI/Arrow");
    ASSERT_NE(arrow, nullptr);
    // The same pointer for the same path shows that the template is kept and not read a second
    // time.
    EXPECT_EQ(engine::Resources::load("UI/Arrow"), arrow);
    EXPECT_EQ(engine::ObjectRegistry::liveCount(), 0u) << "checking the template leaves no object behind";

    engine::Log::Capture log;
    // The check works on the text of the path and not on where it leads: UI/../UI/Arrow would come
    // back to the file that exists, yet it is refused. Absolute paths, doubled slashes,
    // backslashes and a question mark are refused as well.
    for (const char* path : {"../build", "/etc/passwd", "UI/../UI/Arrow", "UI//Arrow", "UI/Arrow\\x", "", "a?b"}) {
        EXPECT_EQ(engine::Resources::load(path), nullptr) << path;
    }
    // This path is well formed, so here it is the absent file that gives null and a log line with
    // its name.
    EXPECT_EQ(engine::Resources::load("UI/Missing"), nullptr);
    EXPECT_TRUE(log.contains("UI/Missing"));
}

TEST_F(Contents, TemplateThatIncludesItselfFailsCleanly) {
    // Loop contains a child made from Loop, so expanding it without noticing the cycle would never
    // end.
    writeContent("resources/prebaf/Loop.json", R"({"name": "Loop", "children": [{"template": "prebaf/Loop"}]})");
    engine::Log::Capture log;
    EXPECT_EQ(engine::Resources::load("prebaf/Loop"), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "prebaf/Loop"));
}

TEST_F(Contents, InstantiateTemplateAwakesInsideTheCallAndStartsNextFrame) {
    writeContent("resources/prebaf/Thing.json", R"({"name": "Thing", "components": [{"type": "Probe"}],
        "children": [{"name": "off", "active": false, "components": [{"type": "Probe"}]}]})");
    const engine::Prefab* prefab = engine::Resources::load("prebaf/Thing");
    ASSERT_NE(prefab, nullptr);
    engine().step();
    GameObject& parent = GameObject::create("parent");
    GameObject& thing = engine::instantiate(*prefab, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0), &parent.transform());
    // The child off is inactive, so its Probe must add no Awake or OnEnable. Start is not in the
    // list either, because it belongs to the next frame.
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"Thing:Awake", "Thing:OnEnable"}));
    EXPECT_EQ(thing.transform().parent(), &parent.transform());
    EXPECT_EQ(thing.transform().position(), glm::vec3(1, 2, 3));
    engine().step();
    EXPECT_EQ(hooksNamed("Start"), (std::vector<std::string>{"Thing:Start"}));
}

TEST_F(Contents, InstantiateCopyRemapsReferencesInsideTheTree) {
    GameObject& original = GameObject::create("original");
    GameObject& child = GameObject::create("child", &original.transform());
    GameObject& outside = GameObject::create("outside");
    Authored& authored = original.addComponent<Authored>();
    authored.target = child;
    // One reference leads out of the tree and one back to its root, so the copy has to treat them
    // differently: the first stays on outside, the second moves to the copied root.
    authored.crowd = {Ref<GameObject>(outside), Ref<GameObject>(original)};
    authored.count = 42;
    authored.pings = 5; // run-time state, not authored: not copied
    original.transform().setPosition({3, 0, 0});

    // Given a component, instantiate copies its whole object with the children and returns the
    // matching component of the copy, not the object.
    Authored& copy = engine::instantiate(authored);
    EXPECT_NE(&copy, &authored);
    EXPECT_EQ(copy.gameObject().name(), "original(Clone)");
    EXPECT_EQ(copy.count, 42);
    EXPECT_EQ(copy.pings, 0);
    EXPECT_EQ(copy.transform().position(), glm::vec3(3, 0, 0));
    ASSERT_TRUE(copy.target);
    EXPECT_EQ(copy.target.get(), &copy.transform().find("child")->gameObject());
    EXPECT_EQ(copy.crowd[0].get(), &outside) << "references out of the tree stay";
    EXPECT_EQ(copy.crowd[1].get(), &copy.gameObject());
}

TEST_F(Contents, MethodsByNameAndSendMessage) {
    GameObject& object = GameObject::create("a");
    Authored& authored = object.addComponent<Authored>();
    EXPECT_TRUE(engine::ComponentRegistry::call(authored, "Ping"));
    EXPECT_TRUE(object.sendMessage("Ping"));
    engine::Log::Capture log;
    EXPECT_FALSE(engine::ComponentRegistry::call(authored, "Pong"));
    // One call came through the registry and one through sendMessage, which makes 2. The unknown
    // name returned false and left the count alone.
    EXPECT_EQ(authored.pings, 2);
    EXPECT_TRUE(log.contains("Pong"));
}

TEST_F(Contents, BuildListIsCheckedAndLooksNamesUp) {
    // Each list breaks one rule: a file path that climbs out, an index used twice, indexes with a
    // gap, and a missing scenes member. Indexes start at 0, so a single scene at 1 already counts
    // as a gap.
    const struct {
        const char* text;
        const char* problem;
    } lists[] = {
        {R"({"scenes": [{"index": 0, "name": "A", "file": "../A.json"}]})", "plain content path"},
        {R"({"scenes": [{"index": 0, "name": "A", "file": "a.json"}, {"index": 0, "name": "B", "file": "b.json"}]})",
         "twice"},
        {R"({"scenes": [{"index": 1, "name": "A", "file": "a.json"}]})", "without gaps"},
        {R"({"scene": []})", "scenes"},
    };
    for (const auto& list : lists) {
        writeContent("build.json", list.text);
        try {
            (void)engine::BuildList::load(content_.path());
            // Reached when load did not throw. The failure is recorded without leaving the loop,
            // so the remaining lists are still tried.
            ADD_FAILURE() << list.text;
        } catch (const engine::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(list.problem), std::string::npos) << error.what();
            EXPECT_EQ(error.file(), "build.json");
        }
    }
    // By now build.json holds the last broken text, so the three scenes seen here cannot come from
    // reading it again.
    const engine::BuildList& good = engine().buildList();
    EXPECT_EQ(good.count(), 3);
    EXPECT_EQ(good.byName("Level")->index, 1);
    // Scenes are found by their listed name, not by a path, and an unknown name or index gives
    // null.
    EXPECT_EQ(good.byName("../Level"), nullptr);
    EXPECT_EQ(good.byIndex(7), nullptr);
}

TEST_F(Contents, BundledBuildListStartsWithTheLoader) {
    const engine::BuildList list = engine::BuildList::load(contentDir());
    // Stops the test on an empty list, where the lookup of index 0 below could give null and be
    // dereferenced.
    ASSERT_GE(list.count(), 1);
    EXPECT_EQ(list.byIndex(0)->name, "Loader");

    // Walking the scenes of a list that is only a temporary of the loop's own expression.
    std::vector<std::string> names;
    // Before C++23 the loop keeps alive just what scenes() returns, while the temporary list is
    // destroyed before the first turn. The loop is therefore valid only if that result owns its
    // scenes and does not refer into the list.
    for (const engine::BuildScene& scene : engine::BuildList::load(contentDir()).scenes()) {
        names.push_back(scene.name);
    }
    ASSERT_EQ(names.size(), static_cast<std::size_t>(list.count()));
    EXPECT_EQ(names.front(), "Loader");
}

} // namespace
} // namespace sagebrush::test
