#include "game/ui/MainUI.h"

#include "engine/ComponentRegistry.h"
#include "game/level/EntitiesLocator.h"

namespace game {

void MainUI::Awake() { EntitiesLocator::Instance().mainUI = engine::Ref<MainUI>(this); }

void MainUI::setEnemyTextUI(int count, int kills) {
    enemyCountShown = count;
    enemyKillsShown = kills;
    ++enemyTextUpdates;
}

void MainUI::setTargetDeadUI() { targetDeadShown = true; }
void MainUI::setBossUi() { bossUiShown = true; }
void MainUI::showSkipBtn() { skipButtonShown = true; }
void MainUI::hideSkipBtn() { skipButtonShown = false; }
void MainUI::blockRestart() { restartBlocked = true; }

void MainUI::winUI(int levelMoney, int headShotMoney) {
    lastLevelMoney = levelMoney;
    lastHeadShotMoney = headShotMoney;
    ++winWindowOpened;
    if (engine::GameObject* window = winWindows.get()) {
        window->setActive(true);
    }
}

void MainUI::LoseUI(bool escape) {
    ++loseWindowOpened;
    if (engine::GameObject* window = (escape ? loseWindowsEscape : loseWindows).get()) {
        window->setActive(true);
    }
}

void MainUI::ShowSlowBulletBtn() { slowBulletButtonShown = true; }
void MainUI::OpenPopupSlowBullet() { slowBulletPopupOpen = true; }

void MainUI::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("lastChance", &MainUI::lastChance)
        .field("loseWindows", &MainUI::loseWindows)
        .field("loseWindowsEscape", &MainUI::loseWindowsEscape)
        .field("winWindows", &MainUI::winWindows)
        .method("setTargetDeadUI", &MainUI::setTargetDeadUI)
        .method("showSkipBtn", &MainUI::showSkipBtn)
        .method("hideSkipBtn", &MainUI::hideSkipBtn);
}

REGISTER_COMPONENT(MainUI);

} // namespace game
