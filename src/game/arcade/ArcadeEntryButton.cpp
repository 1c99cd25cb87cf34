#include "game/arcade/ArcadeEntryButton.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "game/level/GameController.h"
#include "game/level/StaticSetting.h"

namespace game {

// At creation, not on the first frame: a tap may land before the scene's first frame has run.
void ArcadeEntryButton::Awake() {
    const GameController* controller = GameController::gameController.get();
    const bool offered = controller != nullptr && controller->CurrLevel() >= FirstLevelOffered;
    if (!offered) {
        gameObject().setActive(false);
        return;
    }
    if (auto* button = getComponent<engine::Button>()) {
        button->onClick().removeAllListeners();
        button->onClick().addListener([this] { OpenArcade(); });
    }
}

void ArcadeEntryButton::OpenArcade() {
    if (opening_) {
        return;
    }
    const GameController* controller = GameController::gameController.get();
    // A level already under way (or decided) keeps the player in it.
    if (controller == nullptr || controller->LevelWIN() || !gameObject().activeInHierarchy()) {
        return;
    }
    opening_ = true;
    GameController::LoadScreneFade(StaticSetting::ArcadeScreenName);
}

void ArcadeEntryButton::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.method("OpenArcade", &ArcadeEntryButton::OpenArcade);
}

REGISTER_COMPONENT(ArcadeEntryButton);

} // namespace game
