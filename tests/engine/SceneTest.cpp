/*
 * Drives scene loading and object lookup through small JSON scenes and components made in code,
 * then compares the order of the logged hooks, the active scene and what the searches return. A
 * load asked for outside a frame has taken effect when the call returns, while one asked for
 * during step() waits for the end of that frame. The tests therefore differ mainly in where the
 * request comes from: the test body, an Update, or the Awake of a scene being loaded. The hook log
 * is shared by the components that write to it, so tests clear it before the stretch they compare.
 */
#include "EngineFixture.h"

#include "engine/ComponentRegistry.h"
#include "engine/SceneManager.h"

namespace sagebrush::test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;
using Strings = std::vector<std::string>;

// Asks for a scene load from its Update once.
class Loader : public engine::Component {
public:
    std::string scene = "Other";
    bool requested = false;
    void Update() override {
        if (!requested) {
            requested = true;
            // The log entry below follows the call directly, so its place before "level:OnDisable"
            // shows that loadScene returned while the old scene was still whole.
            SceneManager::loadScene(scene);
            hookLog().push_back("load requested");
        }
    }
    // Shows that the object which asked for the load still finishes its frame before it is torn
    // down.
    void LateUpdate() override { hookLog().push_back(name() + ":LateUpdate"); }
};

class Scenes : public EngineTest {
protected:
    Scenes() {
        writeContent("scenes/Level.json", R"({"objects": [{"name": "level", "components": [{"type": "Probe"}]}]})");
        writeContent("scenes/Other.json", R"({"objects": [{"name": "other", "components": [{"type": "Probe"}]}]})");
    }
};

TEST_F(Scenes, LoadRequestedDuringAFrameAppliesAtItsEnd) {
    SceneManager::loadScene("Level");
    EXPECT_EQ(SceneManager::activeScene().name, "Level");
    EXPECT_EQ(SceneManager::activeScene().buildIndex, 1);
    GameObject::create("loader").addComponent<Loader>();
    // Drops what the direct load of Level logged, so the expected list begins with the first
    // frame's Start.
    hookLog().clear();
    engine().step();
    // The old scene is disabled and destroyed before the new one wakes, and both happen after
    // LateUpdate. The new object gets Awake and OnEnable in this step, but its Start waits for the
    // next one, as the second list shows.
    EXPECT_EQ(hookLog(),
              (Strings{"level:Start", "level:Update", "load requested", "level:LateUpdate", "loader:LateUpdate",
                       "level:OnDisable", "level:OnDestroy", "other:Awake", "other:OnEnable"}));
    EXPECT_EQ(SceneManager::activeScene().name, "Other");
    EXPECT_EQ(GameObject::find("loader"), nullptr) << "objects made by code belong to the scene too";
    hookLog().clear();
    engine().step();
    EXPECT_EQ(hookLog(), (Strings{"other:Start", "other:Update", "other:LateUpdate"}));
}

TEST_F(Scenes, PersistentObjectsSurviveAndSingletonRefsOfTheOldSceneReadGone) {
    SceneManager::loadScene("Level");
    GameObject& keeper = GameObject::create("keeper");
    // Only the parent is marked below; the child has to survive through its place under it.
    GameObject& kept = GameObject::create("kept child", &keeper.transform());
    engine::dontDestroyOnLoad(keeper);
    // Taken while Level is active, so that it can be seen to turn false once the load destroys the
    // object, with nobody resetting it.
    Ref<GameObject> oldController(GameObject::find("level"));
    ASSERT_TRUE(oldController);

    // Loads by build index: 2 is Other, just as Level is 1.
    SceneManager::loadScene(2);
    EXPECT_EQ(GameObject::find("keeper"), &keeper);
    EXPECT_EQ(GameObject::find("kept child"), &kept);
    EXPECT_EQ(keeper.scene(), SceneManager::persistentScene);
    EXPECT_FALSE(oldController);

    // A child added later to a persistent object persists with it.
    GameObject& late = GameObject::create("late");
    late.transform().setParent(&keeper.transform());
    SceneManager::loadScene("Level");
    EXPECT_EQ(GameObject::find("late"), &late);
}

TEST_F(Scenes, UnknownSceneIsRefusedAndNothingChanges) {
    SceneManager::loadScene("Level");
    engine::Log::Capture log;
    // Scenes are looked up by their known names, so a path that leads to an existing file is still
    // no match. Together with index 99, beyond the 3 known scenes, this makes the two errors
    // counted below.
    SceneManager::loadScene("../Level");
    SceneManager::loadScene(99);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 2u);
    EXPECT_EQ(SceneManager::activeScene().name, "Level");
    // The refusal comes before any teardown: the running scene keeps its objects.
    EXPECT_NE(GameObject::find("level"), nullptr);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
}

TEST_F(Scenes, AsyncLoadClimbsToNinetyPercentWaitsForActivationThenCompletes) {
    auto operation = SceneManager::loadSceneAsync("Level");
    // Must be set before the steps reach 0.9, or the scene would be free to activate.
    operation->setAllowSceneActivation(false);
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        engine().step();
        progress.push_back(operation->progress());
    }
    // Comparing vectors compares the floats exactly, without tolerance, so the reported values
    // must equal these literals. Three steps climb by 0.3 each, and the other three hold at 0.9
    // because activation is not allowed.
    EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(GameObject::find("level"), nullptr);

    // Allowing activation is followed by one step, which brings the scene up and moves progress
    // from 0.9 to 1.
    operation->setAllowSceneActivation(true);
    engine().step();
    EXPECT_TRUE(operation->isDone());
    EXPECT_FALSE(operation->failed());
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
    EXPECT_NE(GameObject::find("level"), nullptr);

    // An unknown scene still yields an operation, already done and marked failed. A caller that
    // waits on isDone() alone can't tell this from success and has to ask failed() too.
    auto refused = SceneManager::loadSceneAsync("Nowhere");
    EXPECT_TRUE(refused->isDone());
    EXPECT_TRUE(refused->failed());
}

TEST_F(Scenes, SceneLoadedEventCarriesTheScene) {
    std::vector<std::string> loaded;
    // The lookup runs inside the handler, so it proves that the scene's objects exist when the
    // event fires and not merely after loadScene returns.
    SceneManager::sceneLoaded().connect([&](const engine::SceneInfo& scene) {
        loaded.push_back(scene.name + "#" + std::to_string(scene.buildIndex));
        EXPECT_NE(GameObject::find(scene.name == "Level" ? "level" : "other"), nullptr) << "objects awake by then";
    });
    SceneManager::loadScene("Level");
    SceneManager::loadScene("Other");
    EXPECT_EQ(loaded, (Strings{"Level#1", "Other#2"}));
}

TEST_F(Scenes, FindLooksUpActiveObjectsByNameTagAndPath) {
    // Replaces the Level that the fixture's constructor wrote, and has to come before the load
    // that reads it.
    writeContent("scenes/Level.json", R"({"objects": [
        {"name": "Canvas", "children": [{"name": "MONEY_count", "tag": "ui"}, {"name": "hidden", "active": false}]},
        {"name": "hero", "tag": "Hero"}, {"name": "bandit", "tag": "human"}, {"name": "bandit", "tag": "human"},
        {"name": "sleeper", "tag": "human", "active": false}]})");
    SceneManager::loadScene("Level");
    // A bare name reaches nested objects as well; the path form below names the parent too.
    EXPECT_NE(GameObject::find("MONEY_count"), nullptr);
    EXPECT_NE(GameObject::find("Canvas/MONEY_count"), nullptr);
    EXPECT_EQ(GameObject::find("hidden"), nullptr);
    EXPECT_EQ(GameObject::find("Canvas/hidden"), nullptr);
    EXPECT_EQ(GameObject::find("sleeper"), nullptr);
    EXPECT_EQ(GameObject::findWithTag("Hero")->name(), "hero");
    // Three objects carry this tag, but the sleeper is inactive, which leaves the two bandits.
    EXPECT_EQ(GameObject::findGameObjectsWithTag("human").size(), 2u);
    EXPECT_EQ(GameObject::findWithTag("nobody"), nullptr);
}

TEST_F(Scenes, ComponentLookupsInChildrenParentsAndScene) {
    GameObject& root = GameObject::create("root");
    GameObject& a = GameObject::create("a", &root.transform());
    GameObject& b = GameObject::create("b", &a.transform());
    GameObject& off = GameObject::create("off", &root.transform());
    Probe& onB = b.addComponent<Probe>();
    // The object is inactive before its Probe is added, so the searches without the true argument
    // must skip that Probe.
    off.setActive(false);
    Probe& onOff = off.addComponent<Probe>();
    EXPECT_EQ(root.getComponentInChildren<Probe>(), &onB);
    EXPECT_EQ(root.getComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(root.getComponentsInChildren<Probe>(true).size(), 2u);
    // The upward search starts at the object itself, so b finds its own Transform and Probe. From
    // a it finds no Probe, because the one on b lies below.
    EXPECT_EQ(b.getComponentInParent<engine::Transform>(), &b.transform());
    EXPECT_EQ(b.getComponentInParent<Probe>(), &onB);
    EXPECT_EQ(a.getComponentInParent<Probe>(), nullptr);
    EXPECT_EQ(engine::findObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(engine::findObjectsOfType<Probe>(true).back(), &onOff);
    EXPECT_EQ(onB.getComponent<Probe>(), &onB);
}

} // namespace
} // namespace sagebrush::test

namespace sagebrush::test {
namespace {

// Asks for a scene from Awake (a splash scene that moves straight on).
class Redirect : public engine::Component {
public:
    // Binds the JSON key "to" to the member. The value has to be in place before Awake, which uses
    // it as the scene to load.
    static void describe(engine::ComponentDescriptor& d) { d.field("to", &Redirect::to); }
    std::string to;
    void Awake() override { engine::SceneManager::loadScene(to); }
};
// Lets scene files name this type; Loader is only added from code and needs no registration.
REGISTER_COMPONENT(Redirect);

using SceneChains = EngineTest;

TEST_F(SceneChains, LoadFromAwakeFollowsBetweenFramesAndWaitsAFrameInside) {
    writeContent("scenes/Level.json", R"({"objects": [{"name": "splash", "components": [
        {"type": "Redirect", "to": "Other"}]}]})");
    writeContent("scenes/Other.json", R"({"objects": [{"name": "other"}]})");
    // The splash object's Awake asks for Other during this call, and the call returns only after
    // that second load is done too.
    engine::SceneManager::loadScene("Level");
    EXPECT_EQ(engine::SceneManager::activeScene().name, "Other");

    // Inside a frame: Level comes up at the end of the frame, Other at the end of the next one.
    class Asker : public engine::Component {
    public:
        void Update() override {
            if (!asked) {
                asked = true;
                engine::SceneManager::loadScene("Level");
            }
        }
        // The asker persists across loads and keeps updating, so without this flag the second step
        // would ask for Level again.
        bool asked = false;
    };
    engine::dontDestroyOnLoad(engine::GameObject::create("asker"));
    engine::GameObject::find("asker")->addComponent<Asker>();
    // Other is active at the start. Update asks for Level, which comes up at the end of this step;
    // its Awake then asks for Other, which is held until the next step ends.
    engine().step();
    EXPECT_EQ(engine::SceneManager::activeScene().name, "Level");
    engine().step();
    EXPECT_EQ(engine::SceneManager::activeScene().name, "Other");
}

TEST_F(SceneChains, ScenesThatLoadEachOtherAreStopped) {
    writeContent("scenes/Level.json", R"({"objects": [{"name": "a", "components": [
        {"type": "Redirect", "to": "Other"}]}]})");
    writeContent("scenes/Other.json", R"({"objects": [{"name": "b", "components": [
        {"type": "Redirect", "to": "Level"}]}]})");
    engine::Log::Capture log;
    // Level asks for Other and Other asks for Level, so following the requests would never end.
    // The call has to give up, return and log an error.
    engine::SceneManager::loadScene("Level");
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "keep asking"));
    engine().step();
}

} // namespace
} // namespace sagebrush::test

namespace sagebrush::test {
namespace {

using PersistentEdges = EngineTest;

// Persistence belongs to whole trees: marking "music" keeps "services" as well, and the warning
// names that root.
TEST_F(PersistentEdges, MarkingAChildKeepsItsWholeRootAndSaysSo) {
    writeContent("scenes/Level.json", R"({"objects": []})");
    engine::GameObject& root = engine::GameObject::create("services");
    engine::GameObject& child = engine::GameObject::create("music", &root.transform());
    engine::Log::Capture log;
    engine::dontDestroyOnLoad(child);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "services"));
    engine::SceneManager::loadScene("Level");
    EXPECT_EQ(engine::GameObject::find("services"), &root);
    EXPECT_EQ(engine::GameObject::find("services/music"), &child);
}

} // namespace
} // namespace sagebrush::test

namespace sagebrush::test {
namespace {

using engine::GameObject;

// A lookup may ask for an interface that is not a component class.
class Marked {
public:
    Marked() = default;
    Marked(const Marked&) = delete;
    Marked& operator=(const Marked&) = delete;
    // The virtual destructor makes the class polymorphic, which the dynamic_cast from Marked to
    // Component in ownerNames requires.
    virtual ~Marked() = default;
};
class MarkedPart : public engine::Component, public Marked {};
class PlainPart : public engine::Component {};

template <class T> std::vector<std::string> ownerNames(const std::vector<T*>& found) {
    std::vector<std::string> names;
    for (const T* item : found) {
        // For Marked this is a cast across to the sibling base class, so a found item must also be
        // a component; the result is used without a null check.
        names.push_back(dynamic_cast<const engine::Component*>(item)->gameObject().name());
    }
    return names;
}

using SceneSearch = EngineTest;

// Results come in the objects' creation order, then each object's component order, whenever a component joined
// and whether the type was searched before or after it did.
TEST_F(SceneSearch, ResultsFollowObjectCreationThenComponentOrder) {
    EXPECT_TRUE(engine::findObjectsOfType<MarkedPart>().empty()) << "searched before anything exists";
    GameObject& first = GameObject::create("first");
    GameObject& second = GameObject::create("second");
    // Created last but placed under first, so creation order (first, second, third) differs from a
    // walk down the tree (first, third, second).
    GameObject& third = GameObject::create("third", &first.transform());
    third.addComponent<MarkedPart>();
    second.addComponent<PlainPart>();
    first.addComponent<PlainPart>();
    // A disabled component on an active object is still found; only inactive objects are left out.
    first.addComponent<MarkedPart>().setEnabled(false);
    second.addComponent<MarkedPart>();
    using Names = std::vector<std::string>;
    EXPECT_EQ(ownerNames(engine::findObjectsOfType<MarkedPart>()), (Names{"first", "second", "third"}));
    EXPECT_EQ(ownerNames(engine::findObjectsOfType<PlainPart>()), (Names{"first", "second"}))
        << "first searched now, after its components joined";
    EXPECT_EQ(ownerNames(engine::findObjectsOfType<Marked>()), (Names{"first", "second", "third"}));
    EXPECT_EQ(ownerNames(engine::findObjectsOfType<engine::Transform>()), (Names{"first", "second", "third"}));
    EXPECT_EQ(engine::findObjectOfType<Marked>(), dynamic_cast<Marked*>(first.getComponent<MarkedPart>()));

    first.setActive(false);
    EXPECT_EQ(ownerNames(engine::findObjectsOfType<MarkedPart>()), (Names{"second"}))
        << "an inactive object hides its subtree";
    EXPECT_EQ(ownerNames(engine::findObjectsOfType<MarkedPart>(true)), (Names{"first", "second", "third"}));
    first.setActive(true);

    engine::destroy(*second.getComponent<MarkedPart>());
    EXPECT_EQ(engine::findObjectsOfType<MarkedPart>().size(), 3u) << "a pending destroy is still found";
    engine().step();
    EXPECT_EQ(ownerNames(engine::findObjectsOfType<MarkedPart>()), (Names{"first", "third"}));
    // Takes the child third along, so no MarkedPart remains.
    engine::destroy(first);
    engine().step();
    EXPECT_TRUE(engine::findObjectsOfType<Marked>().empty());
    EXPECT_EQ(ownerNames(engine::findObjectsOfType<PlainPart>()), (Names{"second"}));

    GameObject::create("last").addComponent<PlainPart>();
    second.addComponent<PlainPart>();
    // The component on last joined before the second one on second, yet object creation order
    // comes first.
    EXPECT_EQ(ownerNames(engine::findObjectsOfType<PlainPart>()), (Names{"second", "second", "last"}));
}

} // namespace
} // namespace sagebrush::test
