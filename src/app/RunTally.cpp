/*
 * Folds the reports of one run into running totals and formats them as a single summary line.
 */
#include "app/RunTally.h"

namespace app {

void RunTally::add(const LevelReport& report) {
    ++tries_;
    // A result that is neither "win" nor "lose" still counts as a try, so wins plus losses can be
    // less than tries.
    wins_ += report.result == "win" ? 1 : 0;
    losses_ += report.result == "lose" ? 1 : 0;
    continues_ += report.continues;
    earned_ += report.reward;
    spent_ += report.spent;
    money_ = report.money;
}

std::string RunTally::line() const {
    return "summary tries=" + std::to_string(tries_) + " wins=" + std::to_string(wins_) +
           " losses=" + std::to_string(losses_) + " continues=" + std::to_string(continues_) +
           " earned=" + std::to_string(earned_) + " spent=" + std::to_string(spent_) +
           " money=" + std::to_string(money_);
}

} // namespace app
