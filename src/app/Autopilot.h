#pragma once

#include "engine/Ref.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace game {
class CameraControll;
class CameraControllFps;
class SlowmoBulletFlyController;
class Human;
class ButtonToShotUI;
class MainUI;
} // namespace game

namespace app {

class InputRecorder;

// A player for the headless game. It acts only as a person can: one finger through the input layer (press the
// shot button, drag to aim, lift to fire) and taps on window buttons by object path through the event system.
// It reads the scene only to decide where to look and what is on screen: opponents' heads and bodies projected
// through the main camera, which windows are open, what the crosshair would hit. It never calls game code.
//
// Call act() once before every Engine::step(); it queues the finger for that frame. Main thread only. With a
// recorder, every finger event and every tap that reached its button is kept for a replay.
class Autopilot {
public:
    struct Style {
        bool careless = false; // bystanders are fair game (and shot first), to exercise the loss
        // One shot into the air, at no one, to raise the alarm (opponents take no notice of a hero who never fires),
        // then out in the open without shooting until the hero falls.
        bool standOpen = false;
        // Curved-bullet offers: the big offer is taken every other time, the first one declined unless this is set
        // (the small challenge button is left alone).
        bool takeFirstOffer = false;
    };

    explicit Autopilot(Style style, InputRecorder* recorder = nullptr) noexcept : style_(style), recorder_(recorder) {}
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    void act();

    // Lifts the finger if it is down (end of a run, or before a scripted stretch).
    void liftFinger();

    [[nodiscard]] int shotsReleased() const noexcept { return shotsReleased_; }
    // The latest buttons tapped, oldest first, for the run's log and tests
    // ("UI/Canvas/VICTORY_window/CLAIM_NO_AD_Button" last after a claim); a long run keeps only its latest ones.
    [[nodiscard]] const std::vector<std::string>& taps() const noexcept { return taps_; }

    // The "a/b/c" path of an object from its scene root, as engine::ui::click takes it.
    [[nodiscard]] static std::string pathOf(const engine::GameObject& object);

private:
    enum class Aim {
        Cover,    // finger up, waiting for the rig to be back in cover and ready
        Pressing, // finger down on the shot button, dragging toward the chosen point
        Lifted,   // finger lifted (shot fired or aim abandoned), waiting for the rig to settle
    };

    // One opponent's point to shoot at, in the world, or a thing worth a bullet: an enemy grenade in flight, or a
    // powder barrel beside a group of opponents.
    struct Mark {
        engine::Ref<game::Human> human;
        glm::vec3 point{0.0f};
        bool head = true;
        engine::Ref<engine::GameObject> thing;
    };

    // Windows first: true when one was open (the finger stays up while any is).
    bool handleWindows();
    bool handleConsent();
    bool handleWin(const game::MainUI& ui);
    bool handleLose(const game::MainUI& ui);
    bool tap(const std::string& path);
    bool tapCloseIn(const engine::GameObject& window);
    bool buyAffordableUpgrade(const game::MainUI& ui, const engine::GameObject& window);
    // Now and then, before the first shot, a look into the shop: each tab's unlock when the money shown covers the
    // price shown, then out.
    bool maybeOpenShop(const game::MainUI& ui);
    bool handleShop(const game::MainUI& ui);
    enum class ShopTap { None, Paged, Bought };
    ShopTap buyInShopTab(const game::MainUI& ui, const engine::GameObject& tab);
    void play();
    void aimStep(game::CameraControll& rig, engine::Camera& camera);
    // First-person levels: a finger anywhere on the scene aims and keeps the revolvers firing while it stays down.
    void playFirstPerson(game::CameraControllFps& fps);
    // The finger's new place, so that a drag from its press turns the view from the target the view now has toward
    // the wanted angles (pitch, yaw in degrees).
    [[nodiscard]] glm::vec2 dragToward(const glm::quat& target, glm::vec2 wanted, float cameraSpeed) const;
    [[nodiscard]] std::optional<Mark> chooseMark(const game::CameraControll& rig, const engine::Camera& camera) const;
    [[nodiscard]] std::optional<glm::vec3> aimPoint(const game::Human& human, bool head) const;
    // Grenades in flight and barrels whose blast takes two opponents or more and no bystander, with their scores.
    void considerThings(const game::CameraControll& rig, const engine::Camera& camera, std::optional<Mark>& best,
                        float& bestScore) const;
    [[nodiscard]] bool inReach(const game::CameraControll& rig, const engine::Camera& camera,
                               const glm::vec3& point) const;
    // Whether the thing is still worth the shot (a grenade not yet burst, a barrel not yet exploded); its point.
    [[nodiscard]] static std::optional<glm::vec3> thingPoint(const engine::GameObject& thing);
    // Whether a rifle ray along the camera's forward would reach the mark and no bystander on its way.
    [[nodiscard]] bool clearShot(const engine::Camera& camera, const Mark& mark) const;
    [[nodiscard]] bool clearShotAtThing(const engine::Camera& camera, const Mark& mark) const;
    // Whether the ray along the camera's forward meets any person.
    [[nodiscard]] bool hitsAnyone(const engine::Camera& camera) const;
    [[nodiscard]] bool isBystander(const game::Human& human) const;
    // Operator angles (pitch, yaw in degrees, -180..180) that put the camera's forward on the point.
    [[nodiscard]] static glm::vec2 anglesToward(const game::CameraControll& rig, const engine::Camera& camera,
                                                const glm::vec3& point);
    [[nodiscard]] static glm::vec2 anglesToward(const engine::GameObject* head, const engine::Camera& camera,
                                                const glm::vec3& point);
    [[nodiscard]] std::optional<Mark> chooseMark(const engine::Camera& camera, glm::vec2 yawLimits,
                                                 glm::vec2 pitchLimits, const engine::GameObject* head,
                                                 float* scoreOut = nullptr) const;
    // Curved bullets: the offer and the challenge window (taken now and then), and the flight, steered by drags
    // toward the next living opponent.
    bool handleSlowBulletOffer(const game::MainUI& ui);
    void playCurve(game::CameraControll& rig, game::SlowmoBulletFlyController& flight);
    void steerBullet(game::SlowmoBulletFlyController& flight);
    [[nodiscard]] std::optional<glm::vec3> nextBulletAim(const game::SlowmoBulletFlyController& flight) const;
    void press(glm::vec2 screen);
    void moveTo(glm::vec2 screen);
    void lift();
    void resetLevel();

    Style style_;
    InputRecorder* recorder_; // not owned; outlives the autopilot
    Aim aim_ = Aim::Cover;
    bool fingerDown_ = false;
    glm::vec2 finger_{0.0f};
    int framesInAim_ = 0;  // frames in the current aim state
    int framesOnMark_ = 0; // consecutive frames the crosshair held a clear shot
    int shotsReleased_ = 0;
    bool alarmShotFired_ = false;
    std::optional<Mark> mark_;
    engine::Ref<game::CameraControll> rig_;    // the rig of the level being played; a new one resets the state
    engine::Ref<game::CameraControllFps> fps_; // or the first-person camera of a bonus level
    int windowWait_ = 0;                       // frames to let a window settle before the next tap
    int winFrames_ = 0;                        // frames the win window has been open
    int upgradesBought_ = 0;                   // buy presses in the upgrade window showing now
    // The scene's screen and shot button, looked up again only once their objects are gone.
    engine::Ref<game::MainUI> mainUI_;
    engine::Ref<game::ButtonToShotUI> shotButton_;
    int loseFrames_ = 0;
    int consentFrames_ = 0;
    std::optional<float> startPitch_; // the aiming head's pitch when the level came up
    float startYaw_ = 0.0f;           // and its yaw (first-person levels, whose yaw limits are around it)
    bool adClaimTried_ = false;
    bool bundleTakeTried_ = false; // the gift box's take button was pressed
    int bundleFrames_ = 0;
    bool continueTried_ = false;
    int levelsSeen_ = 0;       // level scenes and retries come up so far
    int levelFrames_ = 0;      // frames since the level (or the retry) came up
    bool shopVisited_ = false; // decided for the level showing now
    int shopFrames_ = 0;
    std::vector<std::string> shopTabsDone_;
    std::vector<std::string> taps_;
    // Opponents given up on, with the frame from which they may be tried again.
    std::vector<std::pair<engine::Ref<game::Human>, long long>> givenUp_;
    long long frame_ = 0;
    bool standingDown_ = false;  // the aim is being abandoned: away from everyone, then let go
    int offersSeen_ = 0;         // curved-bullet offers and open challenges met in this run
    bool offerAnswered_ = false; // this level's offer (popup or challenge button) was answered
    int offerFrames_ = 0;        // frames the offer or the challenge window has been up
    int launchWait_ = 0;         // frames before the next launch may be pressed
    bool steering_ = false;      // the finger is on the screen steering a bullet
};

} // namespace app
