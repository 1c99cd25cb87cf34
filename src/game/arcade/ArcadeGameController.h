#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/PrefabRef.h"
#include "engine/Ref.h"
#include "game/arcade/ResursData.h"
#include "game/save/BlackSmitDataSave.h"
#include "game/save/BuildSave.h"
#include "game/save/HeroUpgradeData.h"
#include "game/save/Save.h"
#include "game/save/SaveArcade.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
class ComponentDescriptor;
class GameObject;
} // namespace engine

namespace game {

class ArcadeSetting;
class HeroControllerArcade;
class PlaceForBuild;

// The controller of the arcade scene "level_arcade_1". It reads the arcade file and the shooting mode's progress
// file when its scene is created, keeps the resource ledger, runs the first visit, dresses the hero and writes
// both files: on the ledger's throttle, on explicit saves, when the app goes to the background or quits and when
// the player leaves. Leaving returns through the fader to the current shooting level. Main thread only.
class ArcadeGameController final : public engine::Component {
public:
    using ToolsTypeEnum = BlackSmitDataSave::ToolsTypeEnum;

    // Created before every other arcade component: they take the controller, the record and the ledger while they
    // are created.
    static constexpr int executionOrder = -1000;
    static inline engine::Ref<ArcadeGameController> Instance;
    // Name of the scene object whose direct children are the saveable buildings.
    static constexpr std::string_view BuildsHolderName = "builds";

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // --- Files ------------------------------------------------------------------------------------------------
    // Read-or-create the arcade record; seed or complete the hero upgrade list.
    void LoadData();
    // Read-or-create the shooting mode's record; values a level would refuse are mended in memory.
    void LoadDataMain();
    // The first visit: money rule and parked-reward pay-out, once for the life of the file.
    void CheckFirstLoad();
    // Adds what won levels parked (the first three entries, or fewer when the file holds fewer) to the ledger and
    // zeroes them and the count of parked wins; the caller saves.
    void PayOutParkedRewards();
    // Every building refreshes its entry, then the arcade file and the main file are written, so the two files
    // and the buildings always agree as of the last write.
    void Save();
    // Save.money from the ledger and the main file. The arcade file is written with it, so a change that moves
    // value between the two (money for resources) never reaches one file without the other.
    void SaveMain();
    // Makes or updates the entry of the object named nameBuild under "builds", then saves.
    void SaveBuildData(const std::string& nameBuild, BuildSave::BuildTypeEnum type);
    // Every saveable building under "builds" refreshes its entry; one write follows.
    void SavaAllBuildData();
    // Puts the saved buildings back: places take their saved state, unfinished sites and finished buildings are
    // spawned again at their places.
    void LoadBuildData();
    // Opens the construction place of the named building; other names open nothing.
    void OpenNextBuild(std::string_view complitedName);
    // The world position and local rotation of the place whose finished building has the name (clone suffix
    // ignored); the origin when the scene has none.
    [[nodiscard]] glm::vec3 GetPosBuild(std::string_view name) const;
    [[nodiscard]] glm::quat GetEulerBuild(std::string_view name) const;
    // The stairs and gates can be paid only once the trader's axe quest is done; the first frame decides.
    void CheckOpenGateOrSrayrs();
    // A price as the file keeps it: one (kind, count) per entry, in order.
    [[nodiscard]] static BuildSave::ResursList CopyPrice(const std::vector<ResursData>& price);

    // --- Shared services ----------------------------------------------------------------------------------------
    [[nodiscard]] bool BuildIsBuilded(std::string_view name, BuildSave::BuildTypeEnum type) const;
    [[nodiscard]] bool HaveTool(ToolsTypeEnum tool) const;
    // The live list of owned tools; a seller appends to it.
    [[nodiscard]] std::vector<ToolsTypeEnum>& GetOpenTools();
    // Consumes the contract flag a won shooting level sets.
    bool ContractIsWin();
    // Save everything and return to the current shooting level.
    void GoToContract();
    // Restart the interstitial cool-down and load a build index behind the fader.
    static void LoadScreneFade(int val);
    // The build index the arcade returns to for a level number: at most 75, loop passes reduced by 45.
    [[nodiscard]] static int ReturnSceneIndex(int currLevel) noexcept;
    void setMusic();
    void setVibro();
    [[nodiscard]] bool MusicEnable() const noexcept { return _saveMainGame.musucEnable; }
    [[nodiscard]] bool VibroEnable() const noexcept { return _saveMainGame.vibroEnable; }
    void stopMusic();
    void playMusic();
    void StopAllUiClick() noexcept { _stopAllClickToUi = true; }
    void StartAllUiClick();
    [[nodiscard]] bool StopAllClickToUi() const noexcept { return _stopAllClickToUi; }

    // --- Stations and sellers ------------------------------------------------------------------------------------
    // The entry saved under the building's name, or null.
    [[nodiscard]] std::shared_ptr<BuildSave> FindBuildEntry(std::string_view name) const;
    // The arcade interstitial, when the cool-down is ready and one is loaded; its outcome is reported.
    void TryShowAdsInterstitial();
    // Makes the trader's saved offer once the sheriff's office stands, the chain has sent the player to the trader and
    // the axe is not owned; then puts up the saved trader.
    void CheckCanOpenNewTemporarySeller();
    // Puts up the saved trader at its place, unless one already stands.
    void LoadTemporarySeller();
    // The trader goes half a second later.
    void HideTempSeller();
    // The free carts under "builds" stand exactly when the chain has opened them; ShowTelejki half a second later.
    void ShowOrHideTelejki();
    void ShowTelejki();
    // The first active blacksmith under "builds" offers the pick when it may.
    void OpenPick();
    [[nodiscard]] engine::GameObject* LastSeller() const noexcept { return _lastSeller.get(); }

    // --- Ledger and backpack -------------------------------------------------------------------------------------
    [[nodiscard]] int GetResurse(ResursTypeEnum type) const;
    // Adds; every eleventh add (and the first gain of a material or of coins) writes.
    void SetResurse(ResursTypeEnum type, int val, bool needUpdateUi);
    // Takes away without going below 0; writes when asked or when the throttle is due.
    void SpendResurse(ResursTypeEnum type, int val, bool needShowMoneyUi, bool saveNeed);
    [[nodiscard]] int CurrBackPackCapacity() const;
    [[nodiscard]] bool BackPackIsFull() const;
    void SetMaxCapacity();
    [[nodiscard]] bool ResursIsEmpty() const;
    [[nodiscard]] bool CanShowSellWindows() const;
    [[nodiscard]] bool HaveOnlyArcadeMoneyResurs() const;

    // --- Hero upgrades -------------------------------------------------------------------------------------------
    [[nodiscard]] int GetLevelUgrade(UpgrateType type) const;
    // One level up (the window has taken the cost); a Weapon step raises the shooting hero's levels too.
    void HeroUpgradeComplite(HeroUpgradeData& data);
    void UpgradeMainLevelHero(int lvl);

    // --- Looks (kept in the shooting mode's record) -------------------------------------------------------------
    [[nodiscard]] int CurrSkinPers() const noexcept { return _saveMainGame.currSkinPers; }
    [[nodiscard]] int CurrSkinRiffle() const noexcept { return _saveMainGame.currSkinRiffle; }
    [[nodiscard]] int CurrFace() const noexcept { return _saveMainGame.currFace; }
    [[nodiscard]] std::vector<bool>& OpenSkinPers() { return *_saveMainGame.openSkinPers; }
    [[nodiscard]] std::vector<bool>& OpenSkinPersThreeSlot() { return *_saveMainGame.openSkinPersThreeSlot; }
    [[nodiscard]] std::vector<bool>& OpenSkinFace() { return *_saveMainGame.openSkinFace; }
    [[nodiscard]] std::vector<bool>& OpenSkinRiffle() { return *_saveMainGame.openSkinRiffle; }
    [[nodiscard]] std::vector<bool>& OpenSkinRiffleThreeSlot() { return *_saveMainGame.openSkinRiffleThreeSlot; }
    // Ids outside the arrays are refused with a log line and change nothing.
    void setSkinPers(int val);
    void SwichSkinPers(int val);
    void setSkinRiffle(int val);
    void swichSkinRiffle(int val);
    void OpenFace(int val);
    void SwichFace(int val);
    // Puts the selected hat, clothes texture and rifle on the hero. The old models leave their mounts at once,
    // so a second dressing in the same frame replaces the first one rather than adding to it.
    void SwichHeroAndSkin();

    // --- Properties ---------------------------------------------------------------------------------------------
    [[nodiscard]] int MaxBackPackCapacity() const noexcept { return _maxBackPackCapacity; }
    [[nodiscard]] const game::Save& SaveMainGame() const noexcept { return _saveMainGame; }
    [[nodiscard]] const std::vector<ResursData>& AllResurs() const noexcept { return _allResurs; }
    [[nodiscard]] const std::vector<std::shared_ptr<HeroUpgradeData>>& HeroUpgrade() const noexcept {
        return *_save.HeroUpgrade;
    }
    [[nodiscard]] SaveArcade& SaveData() noexcept { return _save; }
    [[nodiscard]] bool FirstLoadArcade() const noexcept { return _firstLoadArcade; }

    static void describe(engine::ComponentDescriptor& descriptor);

    std::vector<engine::PrefabRef> allHeroHadMaterial; // hat model per hero skin
    std::vector<engine::PrefabRef> allHeroRiffle;      // rifle model per rifle id
    std::vector<std::string> allHeroCloathText;        // clothes texture per hero skin

private:
    ResursData* entry(ResursTypeEnum type);
    [[nodiscard]] const ResursData* entry(ResursTypeEnum type) const;
    void buildLedger();
    void refreshBuildEntries();
    void writeArcade();
    void writeMain();
    [[nodiscard]] engine::GameObject* buildChild(std::string_view name) const;
    [[nodiscard]] PlaceForBuild* placeOf(std::string_view name) const;
    void refreshHud(bool money) const;
    void endInterstitial(const char* result);
    [[nodiscard]] static bool mainMoneyKind(ResursTypeEnum type) noexcept { return type == ResursTypeEnum::mainMoney; }

    SaveArcade _save;
    game::Save _saveMainGame;
    engine::Ref<ArcadeSetting> _setting;
    engine::Ref<engine::GameObject> _buildCont;
    engine::Ref<HeroControllerArcade> _hc;
    engine::Ref<engine::AudioSource> backGraundMusic;
    int _maxBackPackCapacity = 1;
    int _setResursForSave = 0;
    bool _firstLoadArcade = true;
    bool _stopAllClickToUi = false;
    std::vector<ResursData> _allResurs;
    bool refreshingBuilds_ = false; // entries are being refreshed before one write
    bool mapLoaded_ = false;        // the buildings have taken their saved state
    engine::Ref<engine::GameObject> _lastSeller;
    std::vector<engine::ScopedConnection> interstitialConnections_;
};

} // namespace game
