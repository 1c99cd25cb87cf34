#pragma once

#include <set>

namespace game {
class ArcadeGameController;
struct Save;
} // namespace game

namespace app {

// The arcade visit's dealings with the arcade's windows, as a player taps them: the wagon's sell window (the arcade
// money the sale quest asks for goes whole, materials a tenth at a time when the backpack is full) and, once a
// visit, the cosmetic shop when the money leaves a reserve after the price (the next face, else a random hat).
// It reads the scene only to decide what to tap.
class ArcadeShopping {
public:
    static constexpr double kShopAfterSeconds = 8.0;  // into a visit before the shop is considered
    static constexpr int kFaceReserve = 200;          // money kept after buying a face
    static constexpr int kHatReserve = 1000;          // and after a hat
    static constexpr double kWagonRestSeconds = 10.0; // after a window, the wagon is not sought again for this long

    // A new visit: its tallies start at 0.
    void startVisit(double now);
    // Taps in an open sell window or the shop; true when it took the frame (the finger is to stay lifted).
    // mayShop: a visit on its way out finishes what is open but starts no shopping.
    bool act(game::ArcadeGameController& controller, double now, bool mayShop);
    // Whether the wagon is worth walking to for its sell window.
    [[nodiscard]] bool wagonWanted(const game::ArcadeGameController& controller, double now) const;
    // Units sold through the sell window during the visit.
    [[nodiscard]] int sold() const noexcept { return sold_; }
    // Hats, faces and rifles owned in a record.
    [[nodiscard]] static int cosmeticsOwned(const game::Save& record);

private:
    enum class ShopStep { None, Open, Tab, Buy, Close, Done };

    bool sell(game::ArcadeGameController& controller, double now);
    bool shop(game::ArcadeGameController& controller, double now, bool mayStart);
    void shopAt(double now, ShopStep next, double wait);

    int sold_ = 0;
    double visitStart_ = 0.0;
    double windowSeen_ = -1.0; // when the open sell window was first seen, -1 while none is
    double windowClosed_ = -1e9;
    std::set<int> rowsDone_; // kinds handled in the open window
    ShopStep shopStep_ = ShopStep::None;
    bool buyFace_ = false;
    double shopNext_ = 0.0;
};

} // namespace app
