#pragma once

#include "engine/Component.h"
#include "engine/PrefabRef.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <glm/glm.hpp>

#include <limits>
#include <vector>

namespace engine {
class ComponentDescriptor;
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace game {

class ArcadeMainUi;

// A burst of pooled coin images from a point on the screen to the money counter. The coins scatter for a moment,
// then steer home; each one adds its share to the counter's text as it lands, and once the last has landed the
// counter shows the ledger's exact money. One flight runs at a time: a new burst restarts it for every coin in the
// air, which also turns them towards the new end point.
class MoneySpawn final : public engine::Component {
public:
    static inline engine::Ref<MoneySpawn> Instance;

    // One pooled coin.
    struct Money {
        glm::vec3 direction{0.0f};
        float speed = 0.0f;
        float rotationSpeed = 0.0f;
        bool moveDirect = false;
        bool isBusy = false;
        float dist = std::numeric_limits<float>::max(); // smallest squared distance seen near the end
        int valMoney = 0;
        engine::Ref<engine::GameObject> gameObject;
        double startTime = 0.0;
    };

    void Awake() override;
    void OnDestroy() override;

    // Launches min(count, cost) coins; nothing when either is 0 or less (the counter is still brought to the
    // ledger's money at the end). The first counter text given is the one every later flight updates.
    void SpawnMoney(engine::Transform& startPoint, engine::Transform& endPoint, int count, int cost,
                    engine::Text* moneyTextUi);

    static void describe(engine::ComponentDescriptor& descriptor);

    float speed = 0.0f;
    float speedMax = 0.0f;
    float directionChangeSpeed = 0.0f;
    float rotateSpeed = 0.0f;
    float dirChangeTimeOut = 0.4f;
    float acceleration = 0.0f;
    float scaleFactor = 1.25f;
    int startPoolSize = 20;
    engine::PrefabRef moneyPrefab;

private:
    void init();
    Money* freeCoin();
    void land(Money& coin);
    engine::Routine flight();

    std::vector<Money> moneyList;
    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> endPoint;
    engine::RoutineHandle flight_;
    engine::Ref<engine::Text> _moneyTextUi;
    engine::Ref<ArcadeMainUi> _mainUi;
    bool _init = false;
    float speedAdjust = 1.0f;
};

} // namespace game
