#include "EngineFixture.h"

#include "engine/Transform.h"

namespace sagebrush::test {
namespace {

using engine::GameObject;

// Lookups by type answer as a cast would, also for an interface that sits beside the Component part (so its
// address differs from the component's) and for classes derived from a looked-up class.
class Wound {
public:
    virtual ~Wound() = default;
    [[nodiscard]] virtual int depth() const = 0;
};
class Bleeder : public engine::Component, public Wound {
public:
    [[nodiscard]] int depth() const override { return 2; }
    double padding = 0.0; // keeps the two parts apart
};
class DeepBleeder : public Bleeder {
public:
    [[nodiscard]] int depth() const override { return 5; }
};
class Bandage : public engine::Component {};

// Reads the wounds on its object and above it every frame, as game code does.
class Medic : public engine::Component {
public:
    void Update() override {
        seen.clear();
        if (getComponent<Bandage>() == nullptr) {
            for (const Wound* wound : gameObject().getComponents<Wound>()) {
                seen.push_back(wound->depth());
            }
        }
        if (const Bleeder* nearest = gameObject().getComponentInParent<Bleeder>()) {
            seen.push_back(10 * nearest->depth());
        }
    }
    std::vector<int> seen;
};

TEST_F(EngineTest, LookupsByTypeFindInterfacesAndDerivedClassesAsACastDoes) {
    GameObject& parent = GameObject::create("parent");
    auto& parentWound = parent.addComponent<DeepBleeder>();
    GameObject& child = GameObject::create("child", &parent.transform());
    auto& medic = child.addComponent<Medic>();
    auto& shallow = child.addComponent<Bleeder>();
    auto& deep = child.addComponent<DeepBleeder>();

    ASSERT_NE(static_cast<void*>(static_cast<Wound*>(&shallow)), static_cast<void*>(&shallow));
    EXPECT_EQ(child.getComponent<Wound>(), static_cast<Wound*>(&shallow));
    EXPECT_EQ(child.getComponent<Bleeder>(), &shallow);
    EXPECT_EQ(child.getComponent<DeepBleeder>(), &deep);
    EXPECT_EQ(child.getComponent<Bandage>(), nullptr);
    EXPECT_EQ(child.getComponent<engine::Transform>(), &child.transform());
    EXPECT_EQ(parent.getComponentInChildren<DeepBleeder>(), &parentWound);
    EXPECT_EQ(parent.getComponentsInChildren<Bleeder>(), (std::vector<Bleeder*>{&parentWound, &shallow, &deep}));

    engine().step();
    EXPECT_EQ(medic.seen, (std::vector<int>{2, 5, 20})) << "the nearest wound up the chain is the child's own";

    // The same classes on another object, asked again after a new type was looked up first.
    GameObject& other = GameObject::create("other");
    auto& bandage = other.addComponent<Bandage>();
    auto& otherMedic = other.addComponent<Medic>();
    other.addComponent<DeepBleeder>();
    EXPECT_EQ(other.getComponent<Bandage>(), &bandage);
    engine().step();
    EXPECT_EQ(otherMedic.seen, (std::vector<int>{50}));
}

} // namespace
} // namespace sagebrush::test
