#pragma once

#include "app/LevelReport.h"

#include <optional>
#include <string>

namespace app {

// The tries of one run added up, for the line that ends it.
class RunTally {
public:
    void add(const LevelReport& report);

    // "summary tries=3 wins=2 losses=1 continues=0 earned=870 spent=300 money=570"; money is what the progress
    // file held after the last try (or at the start when no try ended).
    [[nodiscard]] std::string line() const;
    [[nodiscard]] int tries() const noexcept { return tries_; }
    void startingMoney(int money) noexcept { money_ = money; }

private:
    int tries_ = 0;
    int wins_ = 0;
    int losses_ = 0;
    int continues_ = 0;
    long long earned_ = 0;
    long long spent_ = 0;
    int money_ = 0;
};

} // namespace app
