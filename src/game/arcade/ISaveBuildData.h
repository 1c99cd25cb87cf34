#pragma once

namespace game {

// A saveable arcade building (a direct child of "builds"): it makes or updates its own entry in the arcade
// record through ArcadeGameController::SaveBuildData.
class ISaveBuildData {
public:
    ISaveBuildData() = default;
    ISaveBuildData(const ISaveBuildData&) = default;
    ISaveBuildData& operator=(const ISaveBuildData&) = default;
    virtual ~ISaveBuildData() = default;

    virtual void SaveBuildData() = 0;
};

} // namespace game
