#pragma once

#include "engine/Component.h"
#include "game/arcade/IBuildEntry.h"
#include "game/arcade/ISaveBuildData.h"
#include "game/arcade/ResursData.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class ComponentDescriptor;
}

namespace game {

// A construction place under "builds": once open it spawns its construction site, once, and hands it the very price
// list it holds, so paying the site lowers the place's remaining price too.
class PlaceForBuild final : public engine::Component, public ISaveBuildData, public IBuildEntry {
public:
    using PriceList = std::vector<ResursData>;

    void Update() override;

    // The first entry of the kind gets the count; without one a new entry is appended.
    void SetPrice(int val, ResursTypeEnum type);
    void BuildStroika();
    void SaveBuildData() override;
    void WriteBuildEntry(BuildSave& entry) const override;

    [[nodiscard]] bool CanBuilding() const noexcept { return _canBuilding; }
    void CanBuilding(bool value) noexcept { _canBuilding = value; }
    [[nodiscard]] const std::string& NameStroika() const noexcept { return _nameStroika; }
    void NameStroika(std::string value) { _nameStroika = std::move(value); }
    [[nodiscard]] const std::string& NameCompliteBuild() const noexcept { return _nameCompliteBuild; }
    void NameCompliteBuild(std::string value) { _nameCompliteBuild = std::move(value); }
    [[nodiscard]] PriceList& ResursNeed() { return *sharedPrice(); }
    [[nodiscard]] const PriceList& ResursNeed() const { return *sharedPrice(); }
    [[nodiscard]] bool IsBuilded() const noexcept { return _isBuilded; }
    void IsBuilded(bool value) noexcept { _isBuilded = value; }

    static void describe(engine::ComponentDescriptor& descriptor);

    bool _canBuilding = false;
    std::string _nameStroika;
    std::string _nameCompliteBuild;
    PriceList _resursNeed; // as authored; the live list is shared with the site
    bool _isBuilded = false;

private:
    // The controller sets the first visit's price before this place has run anything, so the list is made on
    // first use.
    [[nodiscard]] const std::shared_ptr<PriceList>& sharedPrice() const;

    mutable std::shared_ptr<PriceList> price_;
};

} // namespace game
