#pragma once

#include <string>

#include "game/save/Save.h"
#include "game/save/SaveArcade.h"

namespace sagebrush::test {

// A Save with every member away from its default: a 28-entry prize queue, 12 curved-bullet entries,
// odd floats, a null array and a null text among the members.
[[nodiscard]] game::Save fullSave();

// A SaveArcade with every list filled (40 buildings, 20 quests), a temporary trader whose offer is
// the same object as the first blacksmith entry's, and a null item in one list.
[[nodiscard]] game::SaveArcade fullSaveArcade();

// Member-by-member text of a record, for comparisons whose failure shows the member that differs.
[[nodiscard]] std::string describe(const game::Save& save);
[[nodiscard]] std::string describe(const game::SaveArcade& save);

} // namespace sagebrush::test
