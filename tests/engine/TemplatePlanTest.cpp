/*
 * Checks that a template built from its prepared plan gives the same object tree as one built
 * directly from its JSON. Both results are written out as text, with references as paths from the
 * instance's root, so copies can be compared although their objects differ. Further tests change a
 * component's description after its template was loaded, and load templates with mistakes in them.
 * Content files have to be written before the load that reads them, and a restart is needed before
 * the same template name is read afresh.
 */
#include "EngineFixture.h"

#include "engine/ComponentRegistry.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace sagebrush::test {
namespace {

using engine::GameObject;
using engine::Ref;

class Planned : public engine::Component {
public:
    static void describe(engine::ComponentDescriptor& d) {
        d.field("flag", &Planned::flag)
            .field("count", &Planned::count)
            .field("label", &Planned::label)
            .field("target", &Planned::target)
            .field("crowd", &Planned::crowd)
            .field("partner", &Planned::partner);
    }
    bool flag = false;
    // A key missing from the JSON leaves the default in place: the barrel in "spare" is given only
    // count and enabled, and so still reads label=none.
    int count = 1;
    std::string label = "none";
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> crowd;
    Ref<Planned> partner;
};
REGISTER_COMPONENT(Planned);

// Walks up from the object, putting each name in front: for barrel the path grows from "/barrel"
// to "/holster/spare/barrel" and comes back with a leading dot. The root itself gives ".".
// Siblings with the same name give the same path.
std::string pathFrom(const GameObject& root, const GameObject* object) {
    if (object == nullptr) {
        return "null";
    }
    std::string path;
    for (const GameObject* up = object; up != &root; up = &up->transform().parent()->gameObject()) {
        path = "/" + up->name() + path;
        // Has to be tested before the loop moves up, since that step dereferences the parent.
        // Reaching a top object that isn't the root means the reference leaves the tree, and the
        // "outside:" mark makes the text differ from a correct copy.
        if (up->transform().parent() == nullptr) {
            return "outside:" + path;
        }
    }
    return "." + path;
}

// Everything a build sets, one line per object, references as paths from the root.
void describe(const GameObject& root, const GameObject& object, std::ostringstream& out) {
    const engine::Transform& t = object.transform();
    // Only w and y of the rotation and x of the scale are written. That covers the turn about y
    // and the even scale in kRider; a template that uses other axes needs more printed here.
    out << pathFrom(root, &object) << " tag=" << object.tag() << " layer=" << object.layer()
        << " active=" << object.activeSelf() << " at=" << t.localPosition().x << "," << t.localPosition().y << ","
        << t.localPosition().z << " turn=" << t.localRotation().w << "," << t.localRotation().y
        << " scale=" << t.localScale().x << "\n";
    for (const auto& component : object.components()) {
        if (const auto* planned = dynamic_cast<const Planned*>(component.get())) {
            out << "  Planned enabled=" << planned->enabled() << " flag=" << planned->flag
                << " count=" << planned->count << " label=" << planned->label
                << " target=" << pathFrom(root, planned->target.get()) << " crowd=";
            for (const Ref<GameObject>& member : planned->crowd) {
                out << pathFrom(root, member.get()) << ";";
            }
            // A component reference has no path of its own, so the path of its object stands for
            // it; an unset one must be tested before it is dereferenced.
            out << " partner="
                << (planned->partner ? pathFrom(root, &planned->partner->gameObject()) : std::string("null")) << "\n";
        }
    }
    // Parents come before their children and siblings keep their order, so a build that swaps
    // siblings gives a different text.
    for (const engine::Transform* child : t.children()) {
        describe(root, child->gameObject(), out);
    }
}

std::string describe(const GameObject& root) {
    std::ostringstream out;
    describe(root, root, out);
    return out.str();
}

// A template with every kind of node a plan holds: object keys, a disabled component, references to the root, to
// a child and into a nested template, nested templates with and without a name, with their own component entry,
// an override of a child of theirs and children added to them.
constexpr const char* kRider = R"({"name": "Rider", "tag": "human", "layer": 9, "position": [1, 2, 3],
    "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [{"type": "Planned", "count": 3, "target": "holster/spare/barrel", "crowd": [".", "holster"],
                    "partner": "holster/Gun"}],
    "children": [
        {"name": "holster", "active": false, "components": [{"type": "Planned", "enabled": false, "flag": true}],
         "children": [
            {"template": "prebaf/Gun"},
            {"template": "prebaf/Gun", "name": "spare", "position": [0, 1, 0],
             "components": [{"type": "Planned", "label": "spare", "target": "holster/spare/sight"}],
             "overrides": [{"path": "barrel", "type": "Planned", "count": 8, "enabled": true}],
             "children": [{"name": "sight", "tag": "optic"}]}]}]})";
// The "." target means the Gun's own root, wherever the Gun is nested. The barrel starts disabled,
// and only the override in kRider enables it for "spare".
constexpr const char* kGun = R"({"name": "Gun", "tag": "weapon",
    "components": [{"type": "Planned", "label": "gun", "target": "."}],
    "children": [{"name": "barrel", "layer": 4, "components": [{"type": "Planned", "enabled": false}]}]})";

class TemplatePlans : public EngineTest {};

TEST_F(TemplatePlans, InstancesOfALoadedTemplateAreTheTreeItsFileDescribes) {
    writeContent("resources/prebaf/Gun.json", kGun);
    writeContent("resources/prebaf/Rider.json", kRider);
    // A template that was never loaded has no plan: it is built from its JSON, key by key.
    const engine::Prefab unplanned("prebaf/Rider", "resources/prebaf/Rider.json", nlohmann::json::parse(kRider));
    // Without this the baseline might itself come from a plan, and the comparison below would
    // prove nothing.
    ASSERT_EQ(unplanned.plan(), nullptr);
    engine::Log::Capture log;
    const std::string expected = describe(engine::instantiate(unplanned));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << (log.lines().empty() ? "" : log.lines().front().text);
    // The layer comes from the Gun's file, two levels of nesting down, while the tag is the
    // default because the file gives none.
    EXPECT_NE(expected.find("./holster/spare/barrel tag=Untagged layer=4"), std::string::npos) << expected;
    EXPECT_NE(expected.find("Planned enabled=1 flag=0 count=8 label=none target=null"), std::string::npos)
        << "the override reaches the nested template's child\n"
        << expected;
    // The space at the end of the searched text stops a longer path, such as one to the Gun's
    // barrel, from matching.
    EXPECT_NE(expected.find("label=gun target=./holster/Gun "), std::string::npos)
        << "a nested template's references stay inside it\n"
        << expected;
    EXPECT_NE(expected.find("label=spare target=./holster/spare/sight"), std::string::npos)
        << "an instance's entry refers from the root of the template it is in\n"
        << expected;

    const engine::Prefab* rider = engine::Resources::load("prebaf/Rider");
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(rider->plan(), nullptr) << "a loaded template builds from its plan";
    GameObject& first = engine::instantiate(*rider);
    GameObject& second = engine::instantiate(*rider);
    EXPECT_EQ(describe(first), expected);
    EXPECT_EQ(describe(second), expected) << "every copy refers into itself";
    // Checks the object itself and not its path: the first crowd entry is ".", which has to be
    // this copy's root.
    EXPECT_EQ(first.getComponent<Planned>()->crowd[0].get(), &first);
    EXPECT_EQ(second.getComponent<Planned>()->crowd[0].get(), &second);
}

// A type whose description can change, as when a type is registered again: the same fields in another order.
class Redescribed : public engine::Component {
public:
    // Normally count is described first and label second; reversed swaps them. A value matched by
    // its old position would then meet a field of the other type.
    static void describe(engine::ComponentDescriptor& d) {
        if (reversed) {
            d.field("label", &Redescribed::label).field("count", &Redescribed::count);
        } else {
            d.field("count", &Redescribed::count).field("label", &Redescribed::label);
        }
    }
    // Shared by the whole process and not put back after the test. The test flips it instead of
    // setting it, so a repeated run still changes the order.
    static inline bool reversed = false;
    int count = 0;
    std::string label;
};
REGISTER_COMPONENT(Redescribed);

TEST_F(TemplatePlans, ATypeDescribedAgainSendsTheTemplatesNamingItBackToTheirFile) {
    writeContent("resources/prebaf/Box.json",
                 R"({"name": "Box", "components": [{"type": "Redescribed", "count": 4, "label": "box"}]})");
    const engine::Prefab* box = engine::Resources::load("prebaf/Box");
    ASSERT_NE(box, nullptr);
    // The fields the plan looked up are replaced by others.
    Redescribed::reversed = !Redescribed::reversed;
    // Registers the name again with the swapped order while box, loaded under the earlier one,
    // stays in use without a second load.
    engine::ComponentRegistry::instance().add<Redescribed>("Redescribed");
    engine::Log::Capture log;
    GameObject& copy = engine::instantiate(*box);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << (log.lines().empty() ? "" : log.lines().front().text);
    const Redescribed* made = copy.getComponent<Redescribed>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->count, 4);
    EXPECT_EQ(made->label, "box");
}

TEST_F(TemplatePlans, ABrokenTemplateIsRefusedAtLoadAsBefore) {
    // Three kinds of mistake: a misspelt field, an override for a child the nested template lacks,
    // and a reference to an object that doesn't exist. The second string is what the logged error
    // must contain.
    const struct {
        const char* file;
        const char* problem;
    } cases[] = {
        {R"({"name": "T", "components": [{"type": "Planned", "cuont": 1}]})", "Planned.cuont"},
        {R"({"name": "T", "children": [{"template": "prebaf/Gun", "overrides": [{"path": "nozzle",
            "type": "Planned"}]}]})",
         "nozzle"},
        {R"({"name": "T", "components": [{"type": "Planned", "target": "nowhere"}]})", "nowhere"},
    };
    // The nested template has to be valid, so that the missing "nozzle" is the only thing wrong in
    // the second case.
    writeContent("resources/prebaf/Gun.json", kGun);
    for (const auto& broken : cases) {
        writeContent("resources/prebaf/T.json", broken.file);
        restart(); // templates are cached per engine
        // A new capture per case, so an error from an earlier template can't satisfy this one's
        // check.
        engine::Log::Capture log;
        EXPECT_EQ(engine::Resources::load("prebaf/T"), nullptr) << broken.file;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, broken.problem)) << broken.file;
        // A refused load must leave no live object behind.
        EXPECT_EQ(engine::ObjectRegistry::liveCount(), 0u);
    }
}

} // namespace
} // namespace sagebrush::test
