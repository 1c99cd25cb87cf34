/*
 * Flies a burst of pooled coins from one transform to another and counts their value into a money
 * label as they land. SpawnMoney prepares the coins and restarts one shared flight routine, which
 * moves every busy coin frame by frame: first outward in a random direction, then turning ever
 * more directly towards the target. The label's running sum is only for show; once no coin is left
 * in flight, the HUD is told to set the main money itself. Coins go back to the pool by being
 * deactivated and marked not busy.
 */
#include "game/arcade/MoneySpawn.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/level/MyDebug.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace game {
namespace {

constexpr float LandingDistanceSq = 200.0f; // a coin this close (squared) is home
constexpr float NearDistanceSq = 30000.0f;  // inside this a coin watches for overshooting
constexpr float StraightAngle = 5.0f;       // degrees: a coin this well aimed flies straight
constexpr double StraightAfter = 1.6;       // seconds after its launch a coin flies straight anyway

float angleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    // A zero vector has no direction; the answer 0 counts as well aimed, so such a coin goes
    // straight to the target.
    if (lengths < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the cosine slightly past 1, where acos would give NaN, hence the clamp.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

// Turns from towards to by the fraction t of the angle between them, the length going from one to the other.
glm::vec3 slerp(const glm::vec3& from, const glm::vec3& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    // A zero-length end has no direction to turn from, so the vectors are blended linearly. This
    // happens for a coin that was launched without a direction.
    if (fromLength < 1e-6f || toLength < 1e-6f) {
        return from + (to - from) * t;
    }
    const glm::vec3 a = from / fromLength;
    const glm::vec3 b = to / toLength;
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    const float length = fromLength + (toLength - fromLength) * t;
    if (angle < 1e-5f) {
        return a * length;
    }
    glm::vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: turn about the screen's normal, or any axis square to the direction.
        axis = std::abs(a.z) < 0.9f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::cross(a, glm::vec3(1.0f, 0.0f, 0.0f));
    }
    return glm::angleAxis(angle * t, glm::normalize(axis)) * a * length;
}

// Reads the leading digits and ignores what follows: "120" gives 120 and "12 coins" gives 12.
// Empty text, text that starts otherwise, or a number too large for int gives 0.
int readNumber(const std::string& text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

int saturatedSum(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

} // namespace

void MoneySpawn::Awake() {
    Instance = engine::Ref<MoneySpawn>(this);
}

void MoneySpawn::OnDestroy() {
    stopRoutine(flight_);
}

void MoneySpawn::init() {
    _init = true;
    _mainUi = ArcadeMainUi::Instanse;
    const engine::Prefab* coin = moneyPrefab.empty() ? nullptr : moneyPrefab.get();
    if (coin == nullptr) {
        MyDebug::LogError("MoneySpawn: no coin template");
    }
    for (int i = 0; coin != nullptr && i < startPoolSize; ++i) {
        engine::GameObject& object = engine::instantiate(*coin, &transform());
        object.setActive(false);
        moneyList.push_back(Money{.gameObject = engine::Ref<engine::GameObject>(object)});
    }
    const int height = engine::Platform::current().screenHeight();
    // Scales movement to the screen height: 1920 pixels give 1.0 and 960 give 0.5, so a coin
    // crosses a similar share of the screen.
    speedAdjust = static_cast<float>(height) / 1920.0f;
}

// Returns an idle coin, or grows the pool when all are in flight; null means there is no template.
// The caller must mark the coin busy before asking again, or it gets the same one.
MoneySpawn::Money* MoneySpawn::freeCoin() {
    for (Money& coin : moneyList) {
        if (!coin.isBusy && coin.gameObject) {
            return &coin;
        }
    }
    const engine::Prefab* template_ = moneyPrefab.empty() ? nullptr : moneyPrefab.get();
    if (template_ == nullptr) {
        return nullptr;
    }
    engine::GameObject& object = engine::instantiate(*template_, &transform());
    object.setActive(false);
    moneyList.push_back(Money{.gameObject = engine::Ref<engine::GameObject>(object)});
    return &moneyList.back();
}

void MoneySpawn::SpawnMoney(engine::Transform& start, engine::Transform& end, int count, int cost,
                            engine::Text* moneyTextUi) {
    if (!_init) {
        init();
    }
    if (!_moneyTextUi && moneyTextUi != nullptr) {
        _moneyTextUi = engine::Ref<engine::Text>(*moneyTextUi);
    }
    startPoint = engine::Ref<engine::Transform>(start);
    // The target is shared by the whole pool, so coins still flying from an earlier call turn to
    // the new one.
    endPoint = engine::Ref<engine::Transform>(end);
    // Nothing to carry, or nothing to carry it in: no coin flies, and the end of the flight still sets the
    // counter from the ledger.
    const int coins = count > 0 && cost > 0 ? std::min(count, cost) : 0;
    const int share = coins > 0 ? (cost < count ? 1 : cost / count) : 0;
    for (int i = 0; i < coins; ++i) {
        Money* coin = freeCoin();
        if (coin == nullptr) {
            break;
        }
        engine::GameObject& object = *coin->gameObject.get();
        coin->isBusy = true;
        coin->valMoney = share;
        object.transform().setPosition(start.position());
        object.transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        object.setActive(true);
        const glm::vec2 point = engine::Random::insideUnitCircle();
        // A point too near the centre cannot be normalized; that coin waits at the start until
        // steering begins.
        coin->direction = glm::length(point) <= 1e-5f ? glm::vec3(0.0f) : glm::vec3(glm::normalize(point), 0.0f);
        coin->speed = engine::Random::range(speed, speedMax);
        coin->rotationSpeed = engine::Random::range(-rotateSpeed, rotateSpeed);
        coin->moveDirect = false;
        // The largest float means no closest distance is known yet, so the overshoot test cannot
        // fire early.
        coin->dist = std::numeric_limits<float>::max();
        coin->startTime = engine::Time::timeAsDouble();
    }
    // The routine serves all busy coins, so the new one takes over those of the old. Two at once
    // would move each coin twice per frame.
    stopRoutine(flight_);
    flight_ = startRoutine(flight());
}

void MoneySpawn::land(Money& coin) {
    if (engine::Transform* end = endPoint.get()) {
        // Assigned, not multiplied, so many landings in a row do not make the target grow further.
        end->setLocalScale(glm::vec3(scaleFactor));
    }
    if (engine::GameObject* object = coin.gameObject.get()) {
        object->setActive(false);
    }
    coin.isBusy = false;
    if (engine::Text* counter = _moneyTextUi.get()) {
        counter->setText(std::to_string(saturatedSum(readNumber(counter->text()), coin.valMoney)));
    }
}

engine::Routine MoneySpawn::flight() {
    float elapsed = 0.0f;
    float turnRate = directionChangeSpeed;
    while (true) {
        const float dt = engine::Time::scaledDelta();
        const double now = engine::Time::timeAsDouble();
        const engine::Transform* end = endPoint.get();
        int active = 0;
        for (Money& coin : moneyList) {
            if (!coin.isBusy) {
                continue;
            }
            engine::GameObject* object = coin.gameObject.get();
            if (object == nullptr || end == nullptr) {
                coin.isBusy = false; // its coin or its target went with the scene
                continue;
            }
            ++active;
            engine::Transform& body = object->transform();
            const glm::vec3 to = end->position() - body.position();
            const float d2 = glm::dot(to, to);
            // Until this time has passed, coins only spread out at their launch speed, with no
            // steering or acceleration.
            if (elapsed > dirChangeTimeOut) {
                // Lands within about 14 units (the square root of 200), or when a coin that has
                // been within about 173 units is now farther away than in the frame before, which
                // means it flew past.
                if (d2 < LandingDistanceSq || d2 > coin.dist) {
                    land(coin);
                    --active;
                    continue;
                }
                if (d2 < NearDistanceSq) {
                    coin.dist = d2;
                }
                const float length = std::sqrt(d2);
                const glm::vec3 dir = length > 1e-5f ? to / length : glm::vec3(0.0f);
                if (coin.moveDirect) {
                    coin.direction = dir;
                } else {
                    const float angle = angleBetween(coin.direction, dir);
                    // The turn rate is shared by the flight and rises as coins turn, so curves
                    // tighten with time and a coin cannot circle the target for long.
                    coin.direction = slerp(coin.direction, dir, turnRate * dt);
                    turnRate += dt;
                    if (angle < StraightAngle || now - coin.startTime > StraightAfter) {
                        coin.moveDirect = true;
                    }
                }
                coin.speed += dt * acceleration;
            }
            const glm::vec3 step = coin.direction * coin.speed * dt;
            // A step that would reach or pass the target lands the coin instead of moving it. This
            // also catches a fast coin whose step is longer than the landing radius.
            if (d2 > glm::dot(step, step)) {
                body.setPosition(body.position() + step * speedAdjust);
                // The factor 60 makes rotationSpeed an amount per sixtieth of a second, so the
                // spin does not depend on the frame rate.
                body.rotate(glm::vec3(0.0f, 0.0f, coin.rotationSpeed * 60.0f * dt));
            } else {
                land(coin);
                --active;
            }
        }
        elapsed += dt;
        co_await engine::NextFrame{};
        // Checked after the wait, so a call that launched no coins still updates the HUD, one
        // frame later.
        if (active == 0) {
            if (ArcadeMainUi* hud = _mainUi ? _mainUi.get() : ArcadeMainUi::Instanse.get()) {
                hud->SetOnlyMainMoney();
            }
            co_return;
        }
    }
}

void MoneySpawn::describe(engine::ComponentDescriptor& d) {
    d.field("speed", &MoneySpawn::speed)
        .field("speedMax", &MoneySpawn::speedMax)
        .field("directionChangeSpeed", &MoneySpawn::directionChangeSpeed)
        .field("rotateSpeed", &MoneySpawn::rotateSpeed)
        .field("dirChangeTimeOut", &MoneySpawn::dirChangeTimeOut)
        .field("acceleration", &MoneySpawn::acceleration)
        .field("scaleFactor", &MoneySpawn::scaleFactor)
        .field("startPoolSize", &MoneySpawn::startPoolSize)
        .field("moneyPrefab", &MoneySpawn::moneyPrefab);
}

REGISTER_COMPONENT(MoneySpawn);

} // namespace game
