#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/arcade/IBuildEntry.h"
#include "game/arcade/ISaveBuildData.h"
#include "game/arcade/ResursData.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class ComponentDescriptor;
class GameObject;
class RectTransform;
} // namespace engine

namespace game {

class ArcadeGameController;
class ArcadeSetting;
class HeroControllerArcade;
class ResursPartPools;

// A construction site: the hero pays it unit by unit while standing in its zone, each step throwing a resource part
// onto it; paid in full, it turns into its finished building and opens what that building leads to. A site is
// finished as soon as nothing is owed and no part of it is still in the air, whether or not the last step could
// throw a part, and a site restored paid in full finishes on its first frame.
class BuildingConstruction final : public engine::Component, public ISaveBuildData, public IBuildEntry {
public:
    using PriceList = std::vector<ResursData>;

    void Awake() override;
    void Start() override;

    // Takes the price entries (the same list) and the finished building's template name; lays out the panel.
    void SetData(std::shared_ptr<PriceList> resursNeedType, std::string nameCompliteBuild);
    // One payment step for every entry of the price.
    void GetResursToBuild(HeroControllerArcade& hero);
    void DropFlyResursToBuild(const glm::vec3& start, const glm::vec3& end, ResursTypeEnum type, bool spawnLimitCheck);
    void CheckComplitedBuild();
    void CreateBuildComplite();
    void SaveBuildData() override;
    void WriteBuildEntry(BuildSave& entry) const override;

    [[nodiscard]] const PriceList& ResursNeed() const noexcept { return *_resursNeed; }
    [[nodiscard]] const std::string& NameCompliteBuild() const noexcept { return _nameCompliteBuild; }
    [[nodiscard]] bool IsComplited() const noexcept { return _isComplited; }

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::RectTransform> _backGroundImage;

private:
    void finishIfPaid();
    void partLanded(engine::GameObject& part, ResursTypeEnum type);

    std::shared_ptr<PriceList> _resursNeed = std::make_shared<PriceList>();
    engine::Ref<ResursPartPools> _poolResurse;
    engine::Ref<ArcadeSetting> _setting;
    engine::Ref<ArcadeGameController> _gc;
    engine::Ref<engine::GameObject> _canvas;
    engine::Ref<engine::Animator> _animBuild;
    std::string _nameCompliteBuild;
    bool _isComplited = false;
    float lastTimeCoinReceived = -1.0e9f;
    int partsInFlight_ = 0; // thrown parts of this site still in the air
};

} // namespace game
