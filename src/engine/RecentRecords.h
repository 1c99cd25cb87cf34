#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

// The stand-ins record what they were asked to do (sounds played, ads shown, app events, haptic pulses) so that
// tests and tools can read it back. A long run must not grow those records for ever: once a record list holds
// `limit` entries the older half goes in one step, so the latest entries stay, in order, appending stays cheap and
// the list never holds more than `limit`. The limit is small on purpose: the slowest records (ad revenue, paid app
// events) gain less than one entry per try, and a run's peak memory should stop rising within its first hundred
// tries, not after a thousand; tests read back only the last few entries.
inline constexpr std::size_t RecentRecordLimit = 64;
// Sounds come many to a try and fill their record within the first seconds; a reader that follows a whole fight
// takes each frame's sounds as they come (a frame plays far fewer than half of these).
inline constexpr std::size_t RecentSoundLimit = 64;

template <class T> void keepRecent(std::vector<T>& records, T entry, std::size_t limit = RecentRecordLimit) {
    if (limit != 0 && records.size() >= limit) {
        const auto dropped = static_cast<std::ptrdiff_t>(records.size() - limit / 2);
        records.erase(records.begin(), std::next(records.begin(), dropped));
    }
    records.push_back(std::move(entry));
}

} // namespace engine
