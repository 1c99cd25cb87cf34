#pragma once

namespace game {

struct BuildSave;

// A building under "builds" whose saved entry carries state of its own (a price, a level, stocks). The controller
// hands it the entry whenever it saves (after the entry's name, kind and pose are set) and once more when the map is
// rebuilt from the file (after the building has been put back at its place). A station that a construction site
// turns into implements this and ISaveBuildData; nothing else has to know about it.
class IBuildEntry {
public:
    IBuildEntry() = default;
    IBuildEntry(const IBuildEntry&) = default;
    IBuildEntry& operator=(const IBuildEntry&) = default;
    virtual ~IBuildEntry() = default;

    virtual void WriteBuildEntry(BuildSave& entry) const = 0;
    virtual void ReadBuildEntry(const BuildSave& entry) { (void)entry; }
};

} // namespace game
