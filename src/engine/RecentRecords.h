#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

// The stand-ins record what they were asked to do (sounds played, ads shown, app events, haptic pulses) so that
// tests and tools can read it back. A long run must not grow those records for ever: once a record list holds
// `limit` entries the older half goes in one step, so the latest entries stay, in order, appending stays cheap and
// the list never holds more than `limit`.
inline constexpr std::size_t RecentRecordLimit = 2048;

template <class T> void keepRecent(std::vector<T>& records, T entry, std::size_t limit = RecentRecordLimit) {
    if (limit != 0 && records.size() >= limit) {
        const auto dropped = static_cast<std::ptrdiff_t>(records.size() - limit / 2);
        records.erase(records.begin(), std::next(records.begin(), dropped));
    }
    records.push_back(std::move(entry));
}

} // namespace engine
