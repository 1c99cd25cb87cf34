#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/PrefabRef.h"
#include "engine/Ref.h"

namespace engine {
class Button;
class ComponentDescriptor;
class Image;
class Transform;
} // namespace engine

namespace game {

class GameController;

// The curved-bullet challenge button of the level screen, with its row of five points: one lights per main level
// won toward the next challenge, all five and the attention marker once it is open. A click pauses the level and
// opens the challenge window.
class SlowBulletBtnUi final : public engine::Component {
public:
    static constexpr int PointCount = 5;

    void Awake() override;
    void Start() override;

    void ClickBnt();
    // Every point dimmed, then the first count lit.
    void SetPoints(int count);

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::Button> _clickBtn;
    engine::Ref<engine::Image> _mask; // kept for the layout; not used
    engine::PrefabRef _chalangePrefab;
    engine::Ref<engine::GameObject> _attempt;
    engine::Ref<engine::Transform> _pointsCont;

private:
    engine::Ref<engine::GameObject> _chalangeWindows;
    engine::Ref<GameController> _gc;
};

} // namespace game
