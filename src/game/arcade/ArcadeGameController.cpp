/*
 * Holds the arcade scene's state: it loads two save records, keeps the resources in one ledger,
 * rebuilds the map and writes everything back. Awake loads and mends the records and fills
 * _allResurs, which from then on is the live stock; Start applies what depends on other
 * components, such as capacity, buildings and the hero's look. Save lets the buildings update
 * their entries, copies the ledger into both records and requests the writes. Stock changes must
 * therefore go through the ledger, because the records' own stock fields are overwritten at each
 * save.
 */
#include "game/arcade/ArcadeGameController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/BuildSpawner.h"
#include "game/arcade/BuildingConstruction.h"
#include "game/arcade/FloatingStick.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/arcade/IBuildEntry.h"
#include "game/arcade/ISaveBuildData.h"
#include "game/arcade/PlaceForBuild.h"
#include "game/arcade/QuestController.h"
#include "game/arcade/StayersOrGateBuilding.h"
#include "game/level/GameController.h"
#include "game/level/MyDebug.h"
#include "game/level/StaticSetting.h"
#include "game/save/ProgressFile.h"
#include "game/save/ProgressWrites.h"
#include "game/services/TimerForAds.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace game {
namespace {

constexpr int SaveEveryAdds = 10; // the counter writes when it passes this

std::filesystem::path dataFolder() {
    return engine::Platform::current().dataFolder();
}

// The sign is tested before the cast, so a negative id is refused instead of wrapping to a huge
// unsigned value.
bool inRange(int index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// Callers add in 64 bits and clamp here, since overflowing an int is undefined. 2147483647 + 250
// stays at 2147483647 instead of turning negative.
int saturate(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// An ownership array the file held as null or short is brought to its length; extra entries are kept.
void mendArray(std::optional<std::vector<bool>>& array, std::size_t size) {
    // New slots are false. For a size of 3, null becomes {false, false, false} and {true} becomes
    // {true, false, false}, so later code may index up to the size without asking.
    if (!array) {
        array.emplace(size);
    } else if (array->size() < size) {
        array->resize(size);
    }
}

std::string number(float value) {
    std::array<char, 48> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2);
    return std::string(buffer.data(), result.ptr);
}

// Each part is rounded to two decimals, for example "(1.00, -2.50, 0.00)".
std::string tripleText(const glm::vec3& v) {
    return "(" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + ")";
}

// The old model leaves its mount before the new one arrives: a destroy only lands at the end of the frame, and a
// second dressing in the same frame would otherwise find the old model still first and leave both.
void replaceFirstChild(engine::Transform& holder, const engine::PrefabRef& model) {
    // The new model is resolved before the old one is touched, so a missing prefab leaves the hero
    // wearing what he has.
    const engine::Prefab* prefab = model.empty() ? nullptr : model.get();
    if (prefab == nullptr) {
        MyDebug::LogError("No model to dress under " + holder.gameObject().name());
        return;
    }
    if (holder.childCount() > 0) {
        engine::GameObject& old = holder.child(0)->gameObject();
        old.transform().setParent(nullptr, false);
        old.setActive(false);
        engine::destroy(old);
    }
    engine::instantiate(*prefab, &holder);
}

} // namespace

// --- Creation and first frame ------------------------------------------------------------------------------------

void ArcadeGameController::Awake() {
    Instance = engine::Ref<ArcadeGameController>(this);
    _buildCont = engine::Ref<engine::GameObject>(engine::GameObject::find(BuildsHolderName));
    // The order counts: the ledger is filled from both records, and the first-visit step needs the
    // records, the ledger and the buildings' holder found above.
    LoadData();
    LoadDataMain();
    buildLedger();
    CheckFirstLoad();
}

void ArcadeGameController::Start() {
    // The cool-down's mode switch lives here and in LoadScreneFade only.
    TimerForAds::SwichTypeTimer(true);
    engine::Physics::setGravity({0.0f, -9.8f, 0.0f});
    _setting = ArcadeSetting::Instanse;
    _hc = HeroControllerArcade::instance;
    SetMaxCapacity();
    // Rebuilds the map before the gate check below looks at what stands on it. It also sets
    // mapLoaded_; until then a save leaves the building entries as they were read.
    LoadBuildData();
    SwichHeroAndSkin();
    CheckOpenGateOrSrayrs();
    CheckCanOpenNewTemporarySeller();
    ShowOrHideTelejki();
    if (engine::GameObject* music = engine::GameObject::find("soundBack")) {
        backGraundMusic = engine::Ref<engine::AudioSource>(music->getComponent<engine::AudioSource>());
    }
    engine::AudioListener::setVolume(_saveMainGame.musucEnable ? 1.0f : 0.0f);
}

void ArcadeGameController::OnApplicationPause(bool paused) {
    // A phone may end a backgrounded app without another word: what the player did must be on the disk now.
    if (paused) {
        Save();
    }
}

void ArcadeGameController::OnApplicationQuit() {
    Save();
}

// --- Files -------------------------------------------------------------------------------------------------------

void ArcadeGameController::LoadData() {
    _save = ProgressFile::read<SaveArcade>(ProgressFile::arcadePath(dataFolder())).record;
    _firstLoadArcade = _save.FirstLoad;
    if (!_save.fillHeroUpgrade()) {
        _save.completeHeroUpgrade();
    }
    // The optional lists are created here so that later code can dereference ToolsOpen and Builds
    // without asking whether they exist.
    if (!_save.ToolsOpen) {
        _save.ToolsOpen.emplace();
    }
    if (!_save.Builds) {
        _save.Builds.emplace();
    }
}

// This is the main game's record, which the arcade shares: it changes money, looks, sound switches
// and hero levels in it and writes the whole record back.
void ArcadeGameController::LoadDataMain() {
    _saveMainGame = ProgressFile::read<game::Save>(ProgressFile::savePath(dataFolder())).record;
    // Only what the arcade indexes or leaves by is mended; the level's own repair does the rest when it reads.
    if (_saveMainGame.currLevel <= 0) {
        _saveMainGame.currLevel = 1;
    }
    mendArray(_saveMainGame.openSkinPers, game::Save::SkinPersCount);
    mendArray(_saveMainGame.openSkinRiffle, game::Save::SkinRiffleCount);
    mendArray(_saveMainGame.openSkinRiffleThreeSlot, game::Save::ThreeSlotCount);
    mendArray(_saveMainGame.openSkinPersThreeSlot, game::Save::ThreeSlotCount);
    mendArray(_saveMainGame.openSkinFace, game::Save::FaceCount);
}

void ArcadeGameController::buildLedger() {
    // Stocks below 0 in a file would only ever read as debts the player cannot see.
    auto stock = [](std::int32_t value) { return std::max<std::int32_t>(value, 0); };
    // entry finds only the kinds listed here; additions to any other kind are ignored. A new kind
    // needs its line here and one in writeArcade or writeMain, or its stock is lost between
    // visits.
    _allResurs = {
        ResursData(stock(_save.Wood), ResursTypeEnum::wood),
        ResursData(stock(_save.Rock), ResursTypeEnum::rock),
        ResursData(stock(_save.WoodBoard), ResursTypeEnum::woodBoard),
        ResursData(stock(_save.ArcadeMoney), ResursTypeEnum::arcadeMoney),
        ResursData(stock(_save.MoneyCoin), ResursTypeEnum::MoneyCoin),
        ResursData(_saveMainGame.money, ResursTypeEnum::mainMoney),
    };
}

// Runs its body once per save: it sets the first place's price to suit the player's money, adds
// the welcome money, pays parked rewards and then lowers the flag.
void ArcadeGameController::CheckFirstLoad() {
    if (!_firstLoadArcade) {
        return;
    }
    MyDebug::Log("CheckFirstLoad");
    const int m = _saveMainGame.money;
    int newMoney = m;
    std::int64_t price = 500;
    // The price is the money in whole steps of 500, rounded up when more than 250 is left over.
    // With 300 the price is 500 and newMoney 510; with 700 they are 500 and 700; with 800, which
    // leaves 300, they are 1000 and 1050. In each branch newMoney covers the price.
    if (m / 500 <= 0) {
        newMoney = 510;
    } else {
        price = static_cast<std::int64_t>(m / 500) * 500;
        if (m % 500 > 250) {
            newMoney = saturate(static_cast<std::int64_t>(m) + 250);
            price += 500;
        }
    }
    if (engine::GameObject* serif = buildChild("Place_serif")) {
        if (auto* place = serif->getComponent<PlaceForBuild>()) {
            place->SetPrice(saturate(price), ResursTypeEnum::mainMoney);
        }
    }
    _saveMainGame.money = newMoney;
    // The ledger already holds m and gains the new money on top: the first visit's welcome, as designed.
    entry(ResursTypeEnum::mainMoney)->AddValue(newMoney);

    if (_save.SaveResursToWin && !_save.SaveResursToWin->empty() && _save.SaveResursToWin->front() &&
        _save.SaveResursToWin->front()->Val > 0) {
        PayOutParkedRewards();
    }
    // Both copies of the flag are lowered before saving. writeArcade stores _firstLoadArcade over
    // the record's field, so changing only the record would bring the welcome back on the next
    // visit.
    _firstLoadArcade = false;
    _save.FirstLoad = false;
    Save();
}

void ArcadeGameController::PayOutParkedRewards() {
    if (!_save.SaveResursToWin) {
        return;
    }
    // A list cut short in the file pays what it holds.
    const std::size_t count = std::min<std::size_t>(_save.SaveResursToWin->size(), 3);
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<ResursDataSave>& parked = (*_save.SaveResursToWin)[i];
        if (!parked) {
            continue;
        }
        if (ResursData* target = entry(parked->Type)) {
            target->AddValue(parked->Val);
        }
        // Emptied once handled, so a second call adds nothing.
        parked->Val = 0;
    }
    _save.CountWinLevelmain = 0;
}

// The buildings update their entries in _save first; only then is the record holding them handed
// over for writing. In the other order the file would lag one save behind the map.
void ArcadeGameController::Save() {
    refreshBuildEntries();
    writeArcade();
    writeMain();
}

// Does the same as Save, so both files are written and the building entries refreshed, not just
// the main record.
void ArcadeGameController::SaveMain() {
    Save();
}

void ArcadeGameController::writeArcade() {
    _save.Wood = GetResurse(ResursTypeEnum::wood);
    _save.Rock = GetResurse(ResursTypeEnum::rock);
    _save.WoodBoard = GetResurse(ResursTypeEnum::woodBoard);
    _save.ArcadeMoney = GetResurse(ResursTypeEnum::arcadeMoney);
    _save.MoneyCoin = GetResurse(ResursTypeEnum::MoneyCoin);
    _save.FirstLoad = _firstLoadArcade;
    // Saves come several to a frame (a build, its quest, the resources): one write at the frame's end. A failed
    // write is logged by the store and leaves the old file whole.
    ProgressWrites::request(ProgressFile::arcadePath(dataFolder()), _save);
}

void ArcadeGameController::writeMain() {
    // Between saves the record's money lags behind the ledger. Code that needs the current sum
    // must ask GetResurse.
    _saveMainGame.money = GetResurse(ResursTypeEnum::mainMoney);
    ProgressWrites::request(ProgressFile::savePath(dataFolder()), _saveMainGame);
}

// Searches only the holder's direct children, inactive ones included, and returns the first match.
// Names are the keys that tie buildings to their save entries, so two children with one name would
// share an entry.
engine::GameObject* ArcadeGameController::buildChild(std::string_view name) const {
    const engine::GameObject* holder = _buildCont.get();
    if (holder == nullptr) {
        return nullptr;
    }
    for (engine::Transform* child : holder->transform().children()) {
        if (child->gameObject().name() == name) {
            return &child->gameObject();
        }
    }
    return nullptr;
}

void ArcadeGameController::refreshBuildEntries() {
    const engine::GameObject* holder = _buildCont.get();
    // Until the map is rebuilt the buildings hold their scene values, not what the file says they are.
    if (holder == nullptr || refreshingBuilds_ || !mapLoaded_) {
        return;
    }
    // A building that stores its entry through SaveBuildData while this loop runs must not start
    // another Save. The flag holds that back there, and stops this method from entering itself.
    refreshingBuilds_ = true;
    // A copy: a building may spawn or remove siblings while it saves.
    const std::vector<engine::Transform*> children = holder->transform().children();
    for (engine::Transform* child : children) {
        engine::GameObject& building = child->gameObject();
        if (building.tag() == "EditorOnly") {
            continue;
        }
        for (const auto& component : building.components()) {
            // The first component that implements the interface speaks for the building; the
            // others are not asked.
            if (auto* saveable = dynamic_cast<ISaveBuildData*>(component.get())) {
                saveable->SaveBuildData();
                break;
            }
        }
    }
    refreshingBuilds_ = false;
}

void ArcadeGameController::SavaAllBuildData() {
    refreshBuildEntries();
}

// Finds the entry with this name or makes one, then fills it in two steps: the pose from the
// transform, the rest from the building's own IBuildEntry component. If no such building stands
// under the holder, the entry is still made but neither step runs.
void ArcadeGameController::SaveBuildData(const std::string& nameBuild, BuildSave::BuildTypeEnum type) {
    using Kind = BuildSave::BuildTypeEnum;
    engine::GameObject* building = buildChild(nameBuild);
    std::vector<std::shared_ptr<BuildSave>>& builds = *_save.Builds;
    std::shared_ptr<BuildSave> found;
    for (const std::shared_ptr<BuildSave>& candidate : builds) {
        if (candidate && candidate->Name == nameBuild) {
            found = candidate;
            break;
        }
    }
    if (!found) {
        // The groups of kinds differ only in the two flags a new entry starts with.
        switch (type) {
        case Kind::none:
        case Kind::autoResurs:
        case Kind::prodaction:
        case Kind::blackSmit:
            found =
                std::make_shared<BuildSave>(nameBuild, false, true, std::string(), std::string(), std::nullopt, type);
            break;
        case Kind::place:
        case Kind::buildingConstrictor:
            found =
                std::make_shared<BuildSave>(nameBuild, false, false, std::string(), std::string(), std::nullopt, type);
            break;
        case Kind::stayerOrGate:
            found =
                std::make_shared<BuildSave>(nameBuild, true, false, std::string(), std::string(), std::nullopt, type);
            break;
        default:
            // An unknown kind gets no entry at all; LoadBuildData would not know how to spawn it
            // either.
            MyDebug::LogError("SaveBuildData: no entry kind " + std::to_string(static_cast<int>(type)) + " for " +
                              nameBuild);
            return;
        }
        builds.push_back(found);
    }
    // An existing entry keeps the kind it was made with; places and stairs keep no pose.
    if (building != nullptr && found->BuildType != Kind::place && found->BuildType != Kind::stayerOrGate) {
        found->Name = nameBuild;
        // The rotation is local and the position is in world space. LoadBuildData does not parse
        // either string itself: it stands a building where its place is.
        found->Rotation = tripleText(building->transform().localEulerAngles());
        found->Position = tripleText(building->transform().position());
    }
    if (building != nullptr) {
        for (const auto& component : building->components()) {
            if (const auto* state = dynamic_cast<const IBuildEntry*>(component.get())) {
                // The counterpart is ReadBuildEntry, called from LoadBuildData. What is written
                // here must be what is read there.
                state->WriteBuildEntry(*found);
                break;
            }
        }
    }
    // During a refresh the caller of refreshBuildEntries decides whether to write, so the entry is
    // only updated in memory.
    if (!refreshingBuilds_) {
        Save();
    }
}

// Each price line gets a new object, so later payments on the live price do not reach the copy
// until it is made again.
BuildSave::ResursList ArcadeGameController::CopyPrice(const std::vector<ResursData>& price) {
    std::vector<std::shared_ptr<ResursDataSave>> copy;
    copy.reserve(price.size());
    for (const ResursData& entry : price) {
        copy.push_back(std::make_shared<ResursDataSave>(entry.ResursType, entry.Count));
    }
    return copy;
}

// Finds the place a finished building belongs to: the name is reduced to its template name and
// compared with what each place builds. Inactive places are passed over, so their buildings get
// the callers' fallback pose.
PlaceForBuild* ArcadeGameController::placeOf(std::string_view name) const {
    const std::string wanted = BuildSpawner::TemplateName(name);
    const engine::GameObject* holder = _buildCont.get();
    if (holder == nullptr) {
        return nullptr;
    }
    for (engine::Transform* child : holder->transform().children()) {
        if (!child->gameObject().activeInHierarchy()) {
            continue;
        }
        if (auto* place = child->gameObject().getComponent<PlaceForBuild>();
            place != nullptr && place->NameCompliteBuild() == wanted) {
            return place;
        }
    }
    return nullptr;
}

// Without a place it logs and returns the origin, so a caller cannot tell a missing place from one
// that stands at the origin.
glm::vec3 ArcadeGameController::GetPosBuild(std::string_view name) const {
    const PlaceForBuild* place = placeOf(name);
    if (place == nullptr) {
        MyDebug::LogError("GetPosBuild: no place for " + std::string(name));
        return glm::vec3(0.0f);
    }
    return place->transform().position();
}

// Gives the place's local rotation, whereas GetPosBuild gives a world position. Without a place it
// returns the identity and, unlike GetPosBuild, logs nothing.
glm::quat ArcadeGameController::GetEulerBuild(std::string_view name) const {
    const PlaceForBuild* place = placeOf(name);
    return place != nullptr ? place->transform().localRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Brings the map to its saved state. An entry whose object already stands under the holder at most
// has its PlaceForBuild fields restored; one without an object is spawned, named after the entry
// and given the entry to read. Entries that are null or nameless are skipped.
void ArcadeGameController::LoadBuildData() {
    using Kind = BuildSave::BuildTypeEnum;
    engine::GameObject* holder = _buildCont.get();
    if (holder == nullptr) {
        return;
    }
    // A copy: spawning saves, and a save may add entries.
    const std::vector<std::shared_ptr<BuildSave>> entries = *_save.Builds;
    for (const std::shared_ptr<BuildSave>& entry : entries) {
        if (!entry || !entry->Name) {
            continue;
        }
        const std::string& name = *entry->Name;
        if (engine::GameObject* object = buildChild(name)) {
            if (auto* place = object->getComponent<PlaceForBuild>()) {
                place->NameStroika(entry->NameStroika.value_or(std::string()));
                place->NameCompliteBuild(entry->NameBuild.value_or(std::string()));
                place->CanBuilding(entry->CanBuild);
                place->IsBuilded(entry->IsBuilded);
                if (entry->ResursNeed) {
                    for (const std::shared_ptr<ResursDataSave>& price : *entry->ResursNeed) {
                        if (price) {
                            place->SetPrice(price->Val, price->Type);
                        }
                    }
                }
            }
            continue; // stairs and gates restore themselves
        }
        engine::GameObject* spawned = nullptr;
        switch (entry->BuildType) {
        case Kind::buildingConstrictor: {
            if (entry->IsBuilded) {
                break; // its finished building has an entry of its own
            }
            const std::string finished = entry->NameBuild.value_or(std::string());
            // The site's template comes from NameStroika, or from the entry's own name if none was
            // saved. Its pose is looked up by the finished building's name, because that is what
            // placeOf compares.
            spawned = BuildSpawner::Spawn(BuildSpawner::TemplateName(entry->NameStroika.value_or(name)),
                                          GetPosBuild(finished), GetEulerBuild(finished), &holder->transform());
            if (spawned == nullptr) {
                break;
            }
            // The place's rotation is relative to the holder, and the site hangs under the same
            // holder, so it is applied as a local rotation.
            spawned->transform().setLocalRotation(GetEulerBuild(finished));
            std::vector<ResursData> price;
            if (entry->ResursNeed) {
                for (const std::shared_ptr<ResursDataSave>& owed : *entry->ResursNeed) {
                    if (owed) {
                        price.emplace_back(owed->Val, owed->Type);
                    }
                }
            }
            if (auto* site = spawned->getComponent<BuildingConstruction>()) {
                site->SetData(std::make_shared<std::vector<ResursData>>(std::move(price)), finished);
            }
            break;
        }
        case Kind::none:
        case Kind::autoResurs:
        case Kind::prodaction:
        case Kind::blackSmit:
            spawned = BuildSpawner::Spawn(BuildSpawner::TemplateName(name), GetPosBuild(name), GetEulerBuild(name),
                                          &holder->transform());
            if (spawned != nullptr) {
                spawned->transform().setLocalRotation(GetEulerBuild(name));
            }
            break;
        // Places, stairs and gates end up here: they belong to the scene, so an entry that finds
        // no object of its name spawns nothing.
        default:
            break;
        }
        if (spawned == nullptr) {
            continue;
        }
        // The clone suffix of the entry's name comes back with the spawn, so the building keeps its key.
        spawned->setName(name);
        for (const auto& component : spawned->components()) {
            if (auto* state = dynamic_cast<IBuildEntry*>(component.get())) {
                state->ReadBuildEntry(*entry);
                break;
            }
        }
    }
    // Raised only after the last entry is restored. Any earlier, a save triggered by a spawn would
    // overwrite entries with the state of buildings not yet read back.
    mapLoaded_ = true;
}

void ArcadeGameController::OpenNextBuild(std::string_view complitedName) {
    // Each pair ties a finished building to the place whose CanBuilding is set when it completes.
    // Names are compared whole, so one with a clone suffix matches nothing and the call does
    // nothing.
    static constexpr std::pair<std::string_view, std::string_view> table[] = {
        {"Build_seriff", "Place_serif"}, {"Build_Update", "Place_Update"}, {"Build_blcksmth", "Place_blcksmth"},
        {"Building_mine", "Place_mine"}, {"Build_lumber", "Place_lumber"},
    };
    for (const auto& [building, placeName] : table) {
        if (building != complitedName) {
            continue;
        }
        if (engine::GameObject* object = buildChild(placeName)) {
            if (auto* place = object->getComponent<PlaceForBuild>()) {
                place->CanBuilding(true);
            }
        }
        if (building == "Build_seriff") {
            if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
                hud->CheckOpenFight();
            }
        }
        return;
    }
}

void ArcadeGameController::CheckOpenGateOrSrayrs() {
    QuestController* quests = QuestController::Instance.get();
    // A missing quest controller counts as an unfinished quest, so the stairs and gates below are
    // handled instead.
    if (quests != nullptr && quests->QuestIsComplited("OpenTemplateTraderAxe", false)) {
        if (engine::GameObject* temp = buildChild("Temp")) {
            temp->setActive(false);
        }
        return;
    }
    const engine::GameObject* holder = _buildCont.get();
    if (holder == nullptr) {
        return;
    }
    // Until the quest is done, the State_1 child of each active building with a
    // StayersOrGateBuilding is hidden; objects without that child are left as they are.
    for (engine::Transform* child : holder->transform().children()) {
        if (!child->gameObject().activeInHierarchy() ||
            child->gameObject().getComponent<StayersOrGateBuilding>() == nullptr) {
            continue;
        }
        if (engine::Transform* stage = child->find("State_1")) {
            stage->gameObject().setActive(false);
        }
    }
}

void ArcadeGameController::refreshHud(bool money) const {
    if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
        hud->SetResursCountUi(money);
    }
}

// --- Shared services ---------------------------------------------------------------------------------------------

bool ArcadeGameController::BuildIsBuilded(std::string_view name, BuildSave::BuildTypeEnum type) const {
    // NameBuild is optional, and an empty optional equals no name, so entries without one do not
    // match.
    return std::any_of(_save.Builds->begin(), _save.Builds->end(), [&](const std::shared_ptr<BuildSave>& build) {
        return build && build->NameBuild == name && build->BuildType == type && build->IsBuilded;
    });
}

bool ArcadeGameController::HaveTool(ToolsTypeEnum tool) const {
    return std::find(_save.ToolsOpen->begin(), _save.ToolsOpen->end(), tool) != _save.ToolsOpen->end();
}

// Returns the record's own list, not a copy. A tool the caller adds goes into the file with the
// next save, which this method does not request.
std::vector<ArcadeGameController::ToolsTypeEnum>& ArcadeGameController::GetOpenTools() {
    return *_save.ToolsOpen;
}

// Reading uses the flag up: the first call after it is set returns true and saves it lowered, and
// later calls return false. Asking just to look would swallow the win.
bool ArcadeGameController::ContractIsWin() {
    if (!_saveMainGame.winLevelForQuest) {
        return false;
    }
    _saveMainGame.winLevelForQuest = false;
    SaveMain();
    return true;
}

int ArcadeGameController::ReturnSceneIndex(int currLevel) noexcept {
    return StaticSetting::sceneIndexForLevel(currLevel);
}

void ArcadeGameController::GoToContract() {
    SavaAllBuildData();
    Save();
    LoadScreneFade(ReturnSceneIndex(_saveMainGame.currLevel));
}

void ArcadeGameController::LoadScreneFade(int val) {
    TimerForAds::showed();
    GameController::LoadScreneFade(val);
}

void ArcadeGameController::setMusic() {
    _saveMainGame.musucEnable = !_saveMainGame.musucEnable;
    SaveMain();
    if (!_saveMainGame.musucEnable) {
        engine::AudioListener::setVolume(0.0f);
    } else {
        // The volume comes back before playMusic runs, because playMusic copies the listener's
        // volume onto the source; the other way round it would copy 0. Switching off only turns
        // the listener down and does not pause the source.
        engine::AudioListener::setVolume(1.0f);
        playMusic();
    }
}

void ArcadeGameController::setVibro() {
    _saveMainGame.vibroEnable = !_saveMainGame.vibroEnable;
    SaveMain();
}

void ArcadeGameController::playMusic() {
    if (engine::AudioSource* music = backGraundMusic.get()) {
        music->volume = engine::AudioListener::volume();
        if (!music->isPlaying()) {
            music->unPause();
        }
    }
}

void ArcadeGameController::stopMusic() {
    if (engine::AudioSource* music = backGraundMusic.get(); music != nullptr && music->isPlaying()) {
        music->pause();
    }
}

void ArcadeGameController::StartAllUiClick() {
    _stopAllClickToUi = false;
    if (FloatingStick* stick = FloatingStick::joystikController.get()) {
        stick->CheckJorstikIsHide();
    }
}

// --- Ledger ------------------------------------------------------------------------------------------------------

ResursData* ArcadeGameController::entry(ResursTypeEnum type) {
    // Null means the ledger does not hold that kind, as with none. The pointer leads into
    // _allResurs, so it must not be kept across a new buildLedger.
    for (ResursData& data : _allResurs) {
        if (data.ResursType == type) {
            return &data;
        }
    }
    return nullptr;
}

const ResursData* ArcadeGameController::entry(ResursTypeEnum type) const {
    for (const ResursData& data : _allResurs) {
        if (data.ResursType == type) {
            return &data;
        }
    }
    return nullptr;
}

int ArcadeGameController::GetResurse(ResursTypeEnum type) const {
    const ResursData* data = entry(type);
    return data != nullptr ? data->GetValue() : 0;
}

// Adds val to the stock rather than replacing it. To spare the disk, most additions are only
// counted: starting from 0, ten of them bring the counter to 10 without a save, and the eleventh
// makes it 11, saves and resets it.
void ArcadeGameController::SetResurse(ResursTypeEnum type, int val, bool needUpdateUi) {
    ResursData* data = entry(type);
    if (data == nullptr) {
        return;
    }
    data->AddValue(val);
    if (needUpdateUi) {
        refreshHud(true);
    }
    // The first resource other than the two money kinds is saved at once: the counter is put at
    // 11, the step below makes it 12, and that passes the limit.
    if (type != ResursTypeEnum::arcadeMoney && type != ResursTypeEnum::mainMoney && !_save.NewResursPicked) {
        _save.NewResursPicked = true;
        _setResursForSave = SaveEveryAdds + 1;
    }
    ++_setResursForSave;
    if (_setResursForSave > SaveEveryAdds) {
        _setResursForSave = 0;
        Save();
    }
}

// Spending does not advance the save counter. With saveNeed false the change normally stays in the
// ledger until a later save, so a caller that hands something over in return should ask for one.
void ArcadeGameController::SpendResurse(ResursTypeEnum type, int val, bool needShowMoneyUi, bool saveNeed) {
    ResursData* data = entry(type);
    if (data == nullptr) {
        return;
    }
    data->SpendValue(val);
    refreshHud(needShowMoneyUi);
    if (saveNeed || _setResursForSave > SaveEveryAdds) {
        _setResursForSave = 0;
        Save();
    }
}

// Money and coins weigh nothing. With 5 wood, 3 rock, 2 boards and 900 coins the load is 10. The
// sum is formed in 64 bits so that huge stocks cannot overflow it.
int ArcadeGameController::CurrBackPackCapacity() const {
    std::int64_t load = 0;
    for (const ResursData& data : _allResurs) {
        if (data.ResursType != ResursTypeEnum::mainMoney && data.ResursType != ResursTypeEnum::arcadeMoney &&
            data.ResursType != ResursTypeEnum::MoneyCoin) {
            load += data.Count;
        }
    }
    return saturate(load);
}

bool ArcadeGameController::BackPackIsFull() const {
    // Full at exactly the maximum: a load of 10 with room for 10 leaves no space for another unit.
    return CurrBackPackCapacity() >= _maxBackPackCapacity;
}

// Must run again after each backpack upgrade, since the capacity is cached. Without an
// ArcadeSetting the previous value stays.
void ArcadeGameController::SetMaxCapacity() {
    const int level = GetLevelUgrade(UpgrateType::BackPack);
    if (const ArcadeSetting* setting = ArcadeSetting::Instanse.get()) {
        _maxBackPackCapacity = setting->BackPackCapacityAtLevel(level);
    }
}

bool ArcadeGameController::ResursIsEmpty() const {
    std::int64_t sum = 0;
    for (const ResursData& data : _allResurs) {
        // Only the main game's money is left out. Arcade money and coins do count, so a player who
        // holds nothing else is not empty.
        if (data.ResursType != ResursTypeEnum::none && data.ResursType != ResursTypeEnum::mainMoney) {
            sum += data.Count;
        }
    }
    return sum == 0;
}

bool ArcadeGameController::CanShowSellWindows() const {
    std::int64_t sum = 0;
    for (const ResursData& data : _allResurs) {
        // Here coins are left out as well, but arcade money still counts: holding that alone makes
        // this true, which is the case HaveOnlyArcadeMoneyResurs picks out.
        if (data.ResursType != ResursTypeEnum::mainMoney && data.ResursType != ResursTypeEnum::MoneyCoin) {
            sum += data.Count;
        }
    }
    return sum > 0;
}

bool ArcadeGameController::HaveOnlyArcadeMoneyResurs() const {
    if (GetResurse(ResursTypeEnum::arcadeMoney) <= 0) {
        return false;
    }
    return std::none_of(_allResurs.begin(), _allResurs.end(), [](const ResursData& data) {
        return data.ResursType != ResursTypeEnum::arcadeMoney && data.ResursType != ResursTypeEnum::mainMoney &&
               data.ResursType != ResursTypeEnum::MoneyCoin && data.Count > 0;
    });
}

// --- Hero upgrades -----------------------------------------------------------------------------------------------

int ArcadeGameController::GetLevelUgrade(UpgrateType type) const {
    // An upgrade missing from the list reads as level 1, the same as one never bought.
    for (const std::shared_ptr<HeroUpgradeData>& upgrade : *_save.HeroUpgrade) {
        if (upgrade && upgrade->Type == type) {
            return upgrade->Level;
        }
    }
    return 1;
}

// Raises the level in place, so data must be the record's own entry; raising a copy would change
// nothing that GetLevelUgrade reads or Save writes. The level goes up first because the capacity
// below is derived from it.
void ArcadeGameController::HeroUpgradeComplite(HeroUpgradeData& data) {
    data.Level = saturate(static_cast<std::int64_t>(data.Level) + 1);
    if (data.Type == UpgrateType::Weapon) {
        UpgradeMainLevelHero(data.Level);
    }
    if (HeroControllerArcade* hero = _hc.get()) {
        hero->UpdataParamsHero();
    }
    SetMaxCapacity();
    refreshHud(true);
    Save();
}

void ArcadeGameController::UpgradeMainLevelHero(int lvl) {
    // A level below lvl rises by one step, not straight to lvl, and higher ones are not lowered.
    // With lvl 3, levels of 1, 2, 3 and 5 become 2, 3, 3 and 5.
    for (int* level : {&_saveMainGame.reloadSpeedLevel, &_saveMainGame.aimSpeedLevel, &_saveMainGame.heroHealthLevel,
                       &_saveMainGame.heroDamageLevel}) {
        if (*level < lvl) {
            ++*level;
        }
    }
    SaveMain();
}

// --- Looks -------------------------------------------------------------------------------------------------------

void ArcadeGameController::setSkinPers(int val) {
    if (!inRange(val, OpenSkinPers().size())) {
        MyDebug::LogError("setSkinPers: no skin " + std::to_string(val));
        return;
    }
    // Marks the skin as owned and wears it. The index was checked above, because operator[] on the
    // vector does not check it.
    OpenSkinPers()[static_cast<std::size_t>(val)] = true;
    _saveMainGame.currSkinPers = val;
    SaveMain();
    SwichHeroAndSkin();
}

// Wears a skin without opening it. Ownership is not tested here, so the caller has to do that.
void ArcadeGameController::SwichSkinPers(int val) {
    if (!inRange(val, OpenSkinPers().size())) {
        MyDebug::LogError("SwichSkinPers: no skin " + std::to_string(val));
        return;
    }
    _saveMainGame.currSkinPers = val;
    SaveMain();
    SwichHeroAndSkin();
}

void ArcadeGameController::setSkinRiffle(int val) {
    // Rifle ids run through two arrays in a row. If the first holds 10, id 4 is its slot 4 and id
    // 12 is slot 2 of the second. A negative id fails the first test and stays negative after the
    // subtraction, so inRange refuses it.
    const auto first = static_cast<int>(OpenSkinRiffle().size());
    if (val >= 0 && val < first) {
        OpenSkinRiffle()[static_cast<std::size_t>(val)] = true;
    } else if (inRange(val - first, OpenSkinRiffleThreeSlot().size())) {
        OpenSkinRiffleThreeSlot()[static_cast<std::size_t>(val - first)] = true;
    } else {
        MyDebug::LogError("setSkinRiffle: no rifle " + std::to_string(val));
        return;
    }
    _saveMainGame.currSkinRiffle = val;
    SaveMain();
    SwichHeroAndSkin();
}

void ArcadeGameController::swichSkinRiffle(int val) {
    if (!inRange(val, static_cast<std::size_t>(game::Save::RifleIdCount))) {
        MyDebug::LogError("swichSkinRiffle: no rifle " + std::to_string(val));
        return;
    }
    _saveMainGame.currSkinRiffle = val;
    SaveMain();
    SwichHeroAndSkin();
}

void ArcadeGameController::OpenFace(int val) {
    if (!inRange(val, OpenSkinFace().size())) {
        MyDebug::LogError("OpenFace: no face " + std::to_string(val));
        return;
    }
    OpenSkinFace()[static_cast<std::size_t>(val)] = true;
    _saveMainGame.currFace = val;
    SaveMain();
}

void ArcadeGameController::SwichFace(int val) {
    // -1 is accepted here, unlike in OpenFace, because the value is only stored and not used as an
    // index.
    if (val < -1 || val >= static_cast<int>(OpenSkinFace().size())) {
        MyDebug::LogError("SwichFace: no face " + std::to_string(val));
        return;
    }
    _saveMainGame.currFace = val;
    SaveMain();
}

// Dresses the hero from the main record in three independent steps: hat, body texture, rifle. A
// missing mount or an id beyond the models skips its own step, and the others still run.
void ArcadeGameController::SwichHeroAndSkin() {
    HeroControllerArcade* hero = _hc.get();
    if (hero == nullptr) {
        // _hc is only set in Start, so a call before that falls back to the static instance.
        hero = HeroControllerArcade::instance.get();
    }
    if (hero == nullptr) {
        return;
    }
    const int skin = _saveMainGame.currSkinPers;
    if (const engine::GameObject* hat = hero->Hat.get()) {
        if (engine::Transform* hats = hat->transform().find("Hats")) {
            // An id the file holds beyond the models keeps what the hero wears.
            if (inRange(skin, allHeroHadMaterial.size())) {
                replaceFirstChild(*hats, allHeroHadMaterial[static_cast<std::size_t>(skin)]);
            } else {
                MyDebug::LogError("No hat model for skin " + std::to_string(skin));
            }
        }
    }
    if (const engine::Transform* body = hero->transform().find("fbi")) {
        auto* renderer = body->gameObject().getComponent<engine::SkinnedMeshRenderer>();
        if (renderer != nullptr && inRange(skin, allHeroCloathText.size())) {
            const std::vector<std::shared_ptr<engine::Material>>& materials = renderer->materials();
            // The clothes texture goes into the second material; the first is left alone. A body
            // with fewer than two materials keeps its look.
            if (materials.size() > 1 && materials[1]) {
                materials[1]->setTexture("_MainTex",
                                         engine::Texture::find(allHeroCloathText[static_cast<std::size_t>(skin)]));
            }
        }
    }
    const int rifle = _saveMainGame.currSkinRiffle;
    if (const engine::GameObject* mount = hero->Riffle.get()) {
        if (inRange(rifle, allHeroRiffle.size())) {
            replaceFirstChild(mount->transform(), allHeroRiffle[static_cast<std::size_t>(rifle)]);
        } else {
            MyDebug::LogError("No rifle model for rifle " + std::to_string(rifle));
        }
    }
}

// Scene data refers to these fields and methods by their strings, so renaming one here breaks what
// was authored. The three methods can thereby be called by name from a UI event.
void ArcadeGameController::describe(engine::ComponentDescriptor& d) {
    d.field("allHeroHadMaterial", &ArcadeGameController::allHeroHadMaterial)
        .field("allHeroRiffle", &ArcadeGameController::allHeroRiffle)
        .field("allHeroCloathText", &ArcadeGameController::allHeroCloathText)
        .method("GoToContract", &ArcadeGameController::GoToContract)
        .method("setMusic", &ArcadeGameController::setMusic)
        .method("setVibro", &ArcadeGameController::setVibro);
}

REGISTER_COMPONENT(ArcadeGameController);

} // namespace game
