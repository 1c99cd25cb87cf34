/*
 * Turns ownership flags into an ordered list of prizes still to be won. A few fixed prizes come
 * first, then the remaining rifles and skins alternate, and rifles of the second array can be
 * appended to the finished queue. Work is done on copies of the flags, because a queued prize is
 * marked as owned to keep it from being listed twice.
 */
#include "game/save/PrizeQueue.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace game {

namespace {

bool owned(const std::vector<bool>& flags, int index) {
    // An entry the array does not hold cannot be granted later, so it is never offered.
    return index >= static_cast<int>(flags.size()) || flags[static_cast<std::size_t>(index)];
}

} // namespace

std::vector<std::string> PrizeQueue::build(const std::vector<bool>& skin, const std::vector<bool>& rifle) {
    // Cut to at most 12 entries; a shorter input stays short, and owned() treats the ids it lacks
    // as taken.
    std::vector<bool> skins(skin.begin(), skin.begin() + std::min<std::ptrdiff_t>(std::ssize(skin), SkinCount));
    std::vector<bool> rifles(rifle.begin(), rifle.begin() + std::min<std::ptrdiff_t>(std::ssize(rifle), RifleCount));

    std::vector<std::string> queue;
    const auto priority = [&queue](std::vector<bool>& flags, int id, std::string_view kind) {
        if (!owned(flags, id)) {
            // Without this mark the loops below would queue the same id again.
            flags[static_cast<std::size_t>(id)] = true;
            queue.push_back(std::string(kind) + std::to_string(id));
        }
    };
    priority(skins, 1, "skin,");
    priority(skins, 5, "skin,");
    priority(rifles, 1, "rifle,");
    priority(skins, 11, "skin,");

    std::vector<std::string> rifleList;
    for (int i = 0; i < std::ssize(rifles); ++i) {
        if (!owned(rifles, i)) {
            rifleList.push_back("rifle," + std::to_string(i));
        }
    }
    std::vector<std::string> skinList;
    for (int i = 0; i < std::ssize(skins); ++i) {
        if (!owned(skins, i)) {
            skinList.push_back("skin," + std::to_string(i));
        }
    }
    // Rifle goes before skin in each round, and the longer list runs on alone. With nothing owned,
    // 11 rifles and 9 skins remain after the priorities, so rifle,10 and rifle,11 end the queue.
    for (std::size_t i = 0; i < std::max(rifleList.size(), skinList.size()); ++i) {
        if (i < rifleList.size()) {
            queue.push_back(std::move(rifleList[i]));
        }
        if (i < skinList.size()) {
            queue.push_back(std::move(skinList[i]));
        }
    }
    return queue;
}

std::vector<std::string>& PrizeQueue::appendNewRifles(const std::vector<bool>& rifleNew,
                                                      std::vector<std::string>& queue) {
    const int count = std::min<int>(static_cast<int>(std::ssize(rifleNew)), RifleNewCount);
    for (int i = 0; i < count; ++i) {
        if (!rifleNew[static_cast<std::size_t>(i)]) {
            // Ids continue after the first array: index 0 becomes rifle,12 and index 5 becomes
            // rifle,17. Existing entries are not checked, so a second call on the same queue
            // repeats them.
            queue.push_back("rifle," + std::to_string(i + RifleCount));
        }
    }
    return queue;
}

} // namespace game
