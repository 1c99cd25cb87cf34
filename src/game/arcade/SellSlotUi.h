#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/save/ResursTypeEnum.h"

namespace engine {
class Button;
class ComponentDescriptor;
class Image;
class Slider;
class Text;
class Transform;
} // namespace engine

namespace game {

class ArcadeGameController;

// One row of the sell window: a kind the player carries, a slider for how much of it goes, the money that brings
// and a sell button. The row reads the held count from the ledger every time, so what it shows and sells is what
// is held now, not what was held when the window opened.
class SellSlotUi final : public engine::Component {
public:
    void OnDestroy() override;

    // Binds the row to a kind: slider up to the held count, starting at a tenth of it (at least 1).
    void SetData(ResursTypeEnum res);
    // The row's sell button: sells what the slider asks, never more than is held.
    void SellResurs();
    // The whole held count; the money it brought.
    int SellAll();
    // The slider moved.
    void ValueChangeCheck();

    [[nodiscard]] ResursTypeEnum Kind() const noexcept { return _res; }
    // Where the coins of a sale start.
    [[nodiscard]] engine::Transform* IconTransform() const;
    // The slider's start for a held count: a tenth of it, at least 1, never more than held; 0 when nothing is held.
    [[nodiscard]] static int StartAmount(int held) noexcept;

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    void init();
    [[nodiscard]] int held() const;
    [[nodiscard]] int unitPrice() const;
    // Takes up to amount of the kind from the ledger and pays for exactly what left it.
    int sell(int amount, bool showMoney);
    void resetSlider();
    void writeTexts();

    ResursTypeEnum _res = ResursTypeEnum::none;
    engine::Ref<ArcadeGameController> _gc;
    engine::Ref<engine::Image> _iconMain;
    engine::Ref<engine::Text> _textResHave;
    engine::Ref<engine::Text> _textCountToSell;
    engine::Ref<engine::Text> _textCountResursChoice;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Button> _sellBtn;
    engine::Ref<engine::Transform> _iconTransform;
    bool _init = false;
};

} // namespace game
