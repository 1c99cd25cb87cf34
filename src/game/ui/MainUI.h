#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// The level canvas controller. So far it carries the HUD operations and window entry points the level
// controller calls; each one keeps what it was told so the screens built on it (and tests) can read it.
class MainUI final : public engine::Component {
public:
    void Awake() override;

    // Enemy counter: counted opponents and kills so far.
    void setEnemyTextUI(int count, int kills);
    void setTargetDeadUI();
    void setBossUi();
    void showSkipBtn();
    void hideSkipBtn();
    void blockRestart();
    // Win window with the level part and the head-shot part of the reward.
    void winUI(int levelMoney, int headShotMoney);
    // Lose window; escape selects the escape variant.
    void LoseUI(bool escape);
    void ShowSlowBulletBtn();
    void OpenPopupSlowBullet();

    static void describe(engine::ComponentDescriptor& descriptor);

    // Authored window objects.
    engine::Ref<engine::GameObject> lastChance;
    engine::Ref<engine::GameObject> loseWindows;
    engine::Ref<engine::GameObject> loseWindowsEscape;
    engine::Ref<engine::GameObject> winWindows;

    // What the HUD shows.
    int enemyCountShown = 0;
    int enemyKillsShown = 0;
    int enemyTextUpdates = 0;
    bool targetDeadShown = false;
    bool bossUiShown = false;
    bool skipButtonShown = false;
    bool restartBlocked = false;
    bool slowBulletButtonShown = false;
    bool slowBulletPopupOpen = false;
    int winWindowOpened = 0;
    int loseWindowOpened = 0;
    int lastLevelMoney = 0;
    int lastHeadShotMoney = 0;
};

} // namespace game
