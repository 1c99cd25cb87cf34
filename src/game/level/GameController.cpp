/*
 * Runs one level from loading the saved record to deciding how the level ends. Awake loads the
 * records and publishes the controller, Start looks up the hero, cameras and screens and counts
 * the opponents, and Update turns the kill and death marks into a win or a loss. The death reports
 * change counters and flags without ending anything themselves; in curved-bullet levels Update
 * leaves the decision to the bullet code. Progress lives in one record that saveGame queues for
 * writing. The rest handles slow motion, music, the target preview and head-shot effects.
 */
#include "game/level/GameController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/hero/CameraControll.h"
#include "game/hero/CameraControllFps.h"
#include "game/hero/HeroController.h"
#include "game/level/DeveloperKeys.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/MyDebug.h"
#include "game/level/SoundControll.h"
#include "game/level/StaticSetting.h"
#include "game/opponents/Human.h"
#include "game/opponents/WaveManager.h"
#include "game/save/ProgressFile.h"
#include "game/save/ProgressWrites.h"
#include "game/services/MaxAds.h"
#include "game/services/TimerForAds.h"
#include "game/ui/MainUI.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace game {

GameController::GameController() = default;

// Creation: the record is read before any other component of the scene looks the controller up.
void GameController::Awake() {
    _maxLevel = StaticSetting::MaxLevel;
    // Must come before the damage time below, which reads currLevel and timeToDamageHeroHelp from
    // the record. The static reference is set after both loads, so whoever finds the controller
    // through it finds a filled record.
    loadGame();
    LoadArcadeSave();
    gameController = engine::Ref<GameController>(this);
    if (timeToDamage != 0.0f) {
        _timeToDamageHero = timeToDamage;
    } else {
        // The clamp leaves a narrow band: level 0 gives 2.5, level 1 gives 2.4, and at level 10
        // the raw 1.5 is lifted back to 2.4. With a saved help of 0.5, level 10 ends at 2.9.
        const float byLevel = std::clamp(2.5f - 0.1f * static_cast<float>(_saveGame.currLevel), 2.4f, 2.5f);
        _timeToDamageHero = _saveGame.timeToDamageHeroHelp + byLevel;
    }
}

void GameController::Start() {
    // Counted in memory; the new count reaches the file with the next saveGame.
    ++_saveGame.levelCountForAds;
    engine::Physics::setGravity(phiziks);
    engine::Platform::current().setTargetFrameRate(60);
    TimerForAds::SwichTypeTimer(false);
    backGraundMusic = findMusicSource();

    // Looked up here and not in Awake: this controller is created first, so the other components
    // have not entered themselves by then. The lookup has to precede countEnemies, which shows its
    // counts through _mainUI.
    const EntitiesLocator& locator = EntitiesLocator::Instance();
    _hc = locator.heroController;
    _mainUI = locator.mainUI;
    _camContr = locator.cameraControll;
    _camFPSContr = locator.cameraControllFps;
    _ads = locator.maxAds;

    _targetObj.reset();
    startRoutine(targetScanNextFrame());
    swichHeroAndSkin();
    countEnemies();

    // The music flag mutes every game sound, not only the music.
    setListenerVolume(_saveGame.musucEnable ? 1.0f : 0.0f);
    // Has to follow the volume line, because playMusic copies the listener's volume into the music
    // source.
    playMusic();
    SendEventTechnicalStart();
    startRoutine(checkLoseThisLevel());
    if (!StaticSetting::runTime().DevMenuEnable) {
        removeDevConsole();
    }
    if (gameType == GameTypes::SlowBullet) {
        _saveGame.FirstCurveBulletStart = true;
        saveGame();
    } else {
        TryShowPopalSlowBullet();
    }
}

void GameController::Update() {
    _timerLevelPlay += engine::Time::scaledDelta();
    // The curved-bullet flight decides those levels itself.
    if (gameType == GameTypes::SlowBullet) {
        return;
    }
    const bool ended = levelCameraEnded();
    // The kill count has to match exactly; with no counted opponents 0 equals 0, and the target's
    // death alone wins. The win is tested first, so a target and a civilian dying in the same
    // frame give a win. Once the camera's ended mark is up, neither branch runs again.
    if (_targetDead && _countEnemy == _countKillEnemy && !ended) {
        startRoutine(slowTime());
        win();
    } else if (_civilDead && !ended) {
        lose();
    }
    if (StaticSetting::runTime().DevMenuEnable) {
        readDeveloperKeys(*this);
    }
}

void GameController::OnDestroy() {
    // A scene left during the slow time must not leave the next one in slow motion.
    if (slowTimeRunning_) {
        engine::Time::setTimeScale(1.0f);
        engine::Time::setFixedDelta(slowTimeStep_);
        slowTimeRunning_ = false;
    }
    slowMoSequence.kill();
}

// --- Opponents -------------------------------------------------------------------------------------------------

void GameController::countEnemies() {
    // The folder is optional: without it both counts stay 0 and the screen shows that.
    engine::GameObject* stuff = engine::GameObject::find("Level_stuff");
    engine::Transform* folder = stuff != nullptr ? stuff->transform().find("human") : nullptr;
    if (folder != nullptr) {
        for (engine::Transform* child : folder->children()) {
            Human* human = child->gameObject().getComponent<Human>();
            if (human == nullptr) {
                continue;
            }
            // Civilians, the target and the boss are listed in _allEnemy but left out of
            // _countEnemy, which the win test and the percentage use. Three ordinary opponents,
            // one boss and one civilian give a count of 3 and a list of 5.
            switch (human->humanBanditType) {
            case Human::HumanBanditType::civil:
            case Human::HumanBanditType::target:
                break;
            case Human::HumanBanditType::boss:
                _isBoss = true;
                _bossObj = engine::Ref<Human>(human);
                break;
            default:
                ++_countEnemy;
                break;
            }
            _allEnemy.emplace_back(human);
        }
    }
    if (game::MainUI* ui = _mainUI.get()) {
        ui->setEnemyTextUI(_countEnemy, _countKillEnemy);
    }
}

engine::Routine GameController::targetScanNextFrame() {
    co_await engine::NextFrame{};
    scanTarget();
}

void GameController::scanTarget() {
    Human* target = nullptr;
    const std::vector<Human*> everyone = engine::findObjectsOfType<Human>(true);
    for (Human* human : everyone) {
        // A boss can stand in as the target. The first match is kept and later ones are logged and
        // ignored, so the result depends on the order in which the search returns them.
        if (human->humanBanditType != Human::HumanBanditType::target &&
            human->humanBanditType != Human::HumanBanditType::boss) {
            continue;
        }
        if (target != nullptr) {
            MyDebug::LogError("A level scene can hold only one target; " + human->gameObject().name() + " is ignored");
            continue;
        }
        target = human;
        _targetObj = engine::Ref<engine::GameObject>(human->gameObject());
    }
    const bool measured =
        gameType == GameTypes::Gatling || gameType == GameTypes::Cannon || gameType == GameTypes::Pistol;
    if (const engine::GameObject* heroObject = hero.get(); measured && heroObject != nullptr && !everyone.empty()) {
        const glm::vec3 from = heroObject->transform().position();
        float nearest = std::numeric_limits<float>::max();
        float farthest = 0.0f;
        for (const Human* human : everyone) {
            const float distance = glm::distance(from, human->transform().position());
            nearest = std::min(nearest, distance);
            farthest = std::max(farthest, distance);
        }
        // The midpoint of the extremes, not the average: distances of 10, 20 and 60 give 35.
        // Civilians count as well, since the loop takes every Human found.
        enemyMidleDistance = (nearest + farthest) * 0.5f;
    }
    if (target == nullptr) {
        MyDebug::LogError("This level has no target");
        return;
    }
    dressTargetPreview(*target);
}

void GameController::dressTargetPreview(Human& target) {
    const Human::TargetMeshData data = target.getTargetMeshData();
    dressPreviewBody(data.body.get());
    const engine::GameObject* hat = data.hat.get();
    const engine::GameObject* container = HatConteiner.get();
    if (hat == nullptr || container == nullptr) {
        return;
    }
    for (engine::Transform* child : container->transform().children()) {
        // Hats are matched by object name, so the container's child has to be named exactly like
        // the target's hat; without a match nothing is switched on.
        if (child->gameObject().name() == hat->name()) {
            child->gameObject().setActive(true);
            break;
        }
    }
}

// --- Alarm and kills ---------------------------------------------------------------------------------------------

void GameController::AttamptEnemy() {
    if (_isAttempt) {
        return;
    }
    for (Human* human : engine::findObjectsOfType<Human>()) {
        human->attemptStart();
    }
    if (game::MainUI* ui = _mainUI.get()) {
        ui->hideSkipBtn();
    }
    OnAttemptEvent.raise();
    // A copy: a manager may add a successor while it starts.
    const std::vector<engine::Ref<WaveManager>> managers = enemiesPacks;
    for (const engine::Ref<WaveManager>& manager : managers) {
        if (WaveManager* live = manager.get()) {
            live->FirstShoot();
        }
    }
    // Raised last: listeners of OnAttemptEvent and managers in FirstShoot still read IsAttempt()
    // as false.
    _isAttempt = true;
}

void GameController::enemyIsDead() {
    ++_countKillEnemy;
    if (game::MainUI* ui = _mainUI.get()) {
        ui->setEnemyTextUI(_countEnemy, _countKillEnemy);
    }
}

void GameController::civilIsDead() {
    _civilDead = true;
}

void GameController::targetIsDead() {
    _targetDead = true;
    if (game::MainUI* ui = _mainUI.get()) {
        ui->setTargetDeadUI();
    }
}

bool GameController::IslastEnemy() const {
    int alive = 0;
    for (const engine::Ref<Human>& human : _allEnemy) {
        if (const Human* live = human.get(); live != nullptr && !live->IsDead()) {
            ++alive;
        }
    }
    if (alive != 1) {
        return false;
    }
    // The health test applies only while the level's boss still lives; as exactly one Human is
    // alive here, that one is then the boss.
    const Human* boss = _isBoss ? _bossObj.get() : nullptr;
    if (boss == nullptr || boss->IsDead()) {
        return true;
    }
    const game::HeroController* heroController = _hc.get();
    const int power = heroController != nullptr ? heroController->GetDamagePower() : _saveGame.heroDamage;
    // Zero health left counts as a fall: with a power of 80, a boss at 80 passes and one at 81
    // does not.
    return boss->CurrHP() - power <= 0;
}

bool GameController::LevelEnd() const {
    return levelCameraEnded();
}

bool GameController::levelCameraEnded() const {
    // Each kind of level asks its own camera. Without that camera endedWithoutCamera_ stands in,
    // so the win and loss tests in Update still have a mark to go by.
    if (gameType == GameTypes::Bonus) {
        const CameraControllFps* camera = _camFPSContr.get();
        return camera != nullptr ? camera->levelEnd : endedWithoutCamera_;
    }
    const CameraControll* camera = _camContr.get();
    return camera != nullptr ? camera->levelEnd : endedWithoutCamera_;
}

int GameController::getProcentProgress() const noexcept {
    if (_countEnemy <= 0) {
        return 0;
    }
    // Widened to 64 bits before the multiplication, so a large kill count cannot overflow. Integer
    // division drops the rest: 2 of 3 gives 66.
    return static_cast<int>(static_cast<std::int64_t>(_countKillEnemy) * 100 / _countEnemy);
}

void GameController::TryDeleteHelper() {
    engine::GameObject* stuff = engine::GameObject::find("Level_stuff");
    if (stuff == nullptr) {
        return;
    }
    if (engine::Transform* helper = stuff->transform().find("helper")) {
        helper->gameObject().setActive(false);
    }
}

engine::Routine GameController::slowTime() {
    // The step is saved before it is halved, and the flag is set before the wait, because
    // OnDestroy needs both to restore normal speed if the scene is left meanwhile.
    slowTimeStep_ = engine::Time::fixedDelta();
    slowTimeRunning_ = true;
    engine::Time::setTimeScale(0.5f);
    // Step and time scale shrink together, so physics runs as often per real second as before: a
    // step of 0.02 becomes 0.01 at half speed.
    engine::Time::setFixedDelta(slowTimeStep_ * 0.5f);
    co_await engine::Wait{1.0f};
    engine::Time::setTimeScale(1.0f);
    engine::Time::setFixedDelta(slowTimeStep_);
    slowTimeRunning_ = false;
}

void GameController::removeDevConsole() {
    engine::GameObject* canvas = engine::GameObject::find("Canvas");
    // The console is looked for beside the canvas, under the same parent; a canvas at the root of
    // the scene has no parent, and nothing is removed.
    engine::Transform* parent = canvas != nullptr ? canvas->transform().parent() : nullptr;
    if (parent == nullptr) {
        return;
    }
    if (engine::Transform* console = parent->find("DevConsole")) {
        engine::destroy(console->gameObject());
    }
}

// --- Effects, time, music ------------------------------------------------------------------------------------------

void GameController::SetSlowMoValue(float value) {
    engine::Time::setTimeScale(value);
    // A scale of 0.3 gives a step of 0.006, the same 50 steps per real second as 0.02 at full
    // speed. The scale is read back from the engine, so the step follows the value it holds.
    engine::Time::setFixedDelta(engine::Time::timeScale() * 0.02f);
}

void GameController::TurnOnSlowMo() {
    // Stops a running dip first, so two sequences never write the time scale against each other.
    slowMoSequence.kill();
    // The setter holds a Ref instead of this, so a step that runs after the controller is gone
    // does nothing.
    const engine::Ref<GameController> self(this);
    auto setter = [self](float value) {
        if (GameController* controller = self.get()) {
            controller->SetSlowMoValue(value);
        }
    };
    slowMoSequence = engine::Tweens::sequence();
    // Starts from the current scale, so a dip begun during another one goes on from there without
    // a jump; down and up take 0.3 s each.
    slowMoSequence.append(engine::Tweens::value(engine::Time::timeScale(), 0.3f, 0.3f, setter))
        .append(engine::Tweens::value(0.3f, 1.0f, 0.3f, setter));
    // Runs on real time; on scaled time the tween would be stretched by the slowdown it causes.
    slowMoSequence.setUpdate(true);
    slowMoSequence.setTarget(*this);
}

int GameController::worldIdForSceneName(std::string_view sceneName) noexcept {
    std::string digits;
    // Digits from anywhere in the name are joined into one number: a name with 1 near its start
    // and 7 at its end reads as 17, which is world 1.
    for (const char c : sceneName) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        }
    }
    int n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // No digits at all, or more than an int holds: the first world rather than a failure.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
        return 0;
    }
    // The worlds cover 0 to 15, 16 to 30, 31 to 45, 46 to 60, and 61 upwards, so 45 is still world
    // 2 and 46 already world 3.
    if (n < 16) {
        return 0;
    }
    if (n <= 30) {
        return 1;
    }
    if (n < 46) {
        return 2;
    }
    if (n <= 60) {
        return 3;
    }
    return 4;
}

int GameController::getWorldId() const {
    return worldIdForSceneName(engine::SceneManager::activeScene().name);
}

// --- Records ---------------------------------------------------------------------------------------------------

void GameController::loadGame() {
    const std::filesystem::path file = ProgressFile::savePath(engine::Platform::current().dataFolder());
    ProgressFile::Loaded<Save> loaded = ProgressFile::read<Save>(file);
    if (!loaded.reason.empty()) {
        MyDebug::LogError("Progress file could not be read (" + loaded.reason + "); starting from the defaults");
    }
    _saveGame = std::move(loaded.record);
    const Save::RepairResult repaired = _saveGame.repair(StaticSetting::runTime().DevMenuEnable);
    if (repaired.shouldWrite()) {
        // Repair has already changed the stored member, so the write it asks for carries the
        // repaired values.
        saveGame();
    }
}

void GameController::LoadArcadeSave() {
    const std::filesystem::path file = ProgressFile::arcadePath(engine::Platform::current().dataFolder());
    _saveArcade = ProgressFile::read<SaveArcade>(file).record;
}

void GameController::saveGame() {
    const std::filesystem::path file = ProgressFile::savePath(engine::Platform::current().dataFolder());
    // Several setters run in one frame (a claim sets money, level and gift box): one write at the frame's end.
    ProgressWrites::request(file, _saveGame,
                            [](const std::string& error) { MyDebug::LogError("Progress file not written: " + error); });
}

const std::vector<bool>& GameController::savedArray(const std::optional<std::vector<bool>>& array) noexcept {
    // Static, because the function returns a reference: an empty vector made on the stack would be
    // gone before the caller could read it. All missing arrays share this one.
    static const std::vector<bool> none;
    return array ? *array : none;
}

const std::vector<std::string>&
GameController::savedList(const std::optional<std::vector<std::string>>& list) noexcept {
    static const std::vector<std::string> none;
    return list ? *list : none;
}

const std::string& GameController::savedText(const Text& text) noexcept {
    static const std::string none;
    return text ? *text : none;
}

// --- Registration ----------------------------------------------------------------------------------------------

void GameController::describe(engine::ComponentDescriptor& descriptor) {
    // The strings are the names scene files use, and two differ from their members: "maxHPHero"
    // fills startHeroHealth and "damageHero" fills startHeroDamage. A member can be renamed
    // without touching the scenes, but renaming a string cuts off the values stored under it.
    descriptor.field("phiziks", &GameController::phiziks)
        .field("sheadShotEff", &GameController::sheadShotEff)
        .field("hero", &GameController::hero)
        .field("gameType", &GameController::gameType)
        .field("Is3DWalking", &GameController::Is3DWalking)
        .field("waitToLose", &GameController::waitToLose)
        .field("waitToWin", &GameController::waitToWin)
        .field("maxHPEnemy", &GameController::maxHPEnemy)
        .field("damageEnemy", &GameController::damageEnemy)
        .field("BossMaxHPEnemy", &GameController::BossMaxHPEnemy)
        .field("maxHPHero", &GameController::startHeroHealth)
        .field("damageHero", &GameController::startHeroDamage)
        .field("timeToDamage", &GameController::timeToDamage)
        .field("allHeroHadMaterial", &GameController::allHeroHadMaterial)
        .field("allHeroCloathText", &GameController::allHeroCloathText)
        .field("TargetForWindows", &GameController::TargetForWindows)
        .field("HatConteiner", &GameController::HatConteiner)
        .method("AttamptEnemy", &GameController::AttamptEnemy)
        .method("win", &GameController::win)
        .method("lose", &GameController::lose)
        .method("heroDead", &GameController::heroDead)
        .method("saveZonaLose", &GameController::saveZonaLose)
        .method("TurnOnSlowMo", &GameController::TurnOnSlowMo)
        .method("SetSlowMoValue", &GameController::SetSlowMoValue)
        .method("saveGame", &GameController::saveGame)
        .method("playMusic", &GameController::playMusic)
        .method("stopMusic", &GameController::stopMusic)
        .method("TryDeleteHelper", &GameController::TryDeleteHelper)
        .method("HeadShotSlowCachePlay", &GameController::HeadShotSlowCachePlay)
        .method("SendEventLevelStart", &GameController::SendEventLevelStart)
        .method("continueWithAds", &GameController::continueWithAds)
        .method("skipLevelRewards", &GameController::skipLevelRewards)
        .method("winBtn", &GameController::winBtn)
        .method("rate", &GameController::rate)
        .method("rateClose", &GameController::rateClose)
        .method("doNotStartTrue", &GameController::doNotStartTrue)
        .method("winAndLoadScreen", &GameController::winAndLoadScreen)
        .method("developNexLevel", &GameController::developNexLevel)
        .method("delevelopWin", &GameController::delevelopWin)
        .method("setXXMoney", &GameController::setXXMoney)
        .method("setAdsMoney", &GameController::setAdsMoney)
        .method("setSkinPers", &GameController::setSkinPers)
        .method("swichSkinPers", &GameController::swichSkinPers)
        .method("OpenFace", &GameController::OpenFace)
        .method("SwichFace", &GameController::SwichFace)
        .method("setSkinRiffle", &GameController::setSkinRiffle)
        .method("swichSkinRiffle", &GameController::swichSkinRiffle)
        .method("swichHeroAndSkin", &GameController::swichHeroAndSkin)
        .method("setReloadAdsComplite", &GameController::setReloadAdsComplite)
        .method("setAimAdsComplite", &GameController::setAimAdsComplite)
        .method("setHealOrDamageAdsComplite", &GameController::setHealOrDamageAdsComplite)
        .method("setBulletComplite", &GameController::setBulletComplite)
        .method("setBandleRevart", &GameController::setBandleRevart)
        .method("PopupSlowBullerLater", &GameController::PopupSlowBullerLater)
        .method("PopupSlowBullerTryNow", &GameController::PopupSlowBullerTryNow)
        .method("ReturnOnExitSlowBulletMod", &GameController::ReturnOnExitSlowBulletMod);
}

REGISTER_COMPONENT(GameController);

} // namespace game

namespace game {

// --- Audio and render bridges ----------------------------------------------------------------------------------

engine::Ref<engine::AudioSource> GameController::findMusicSource() const {
    engine::GameObject* music = engine::GameObject::find("soundBack");
    return engine::Ref<engine::AudioSource>(music != nullptr ? music->getComponent<engine::AudioSource>() : nullptr);
}

void GameController::setListenerVolume(float volume) {
    engine::AudioListener::setVolume(volume);
}

float GameController::listenerVolume() {
    return engine::AudioListener::volume();
}

void GameController::playMusic() {
    engine::AudioSource* music = backGraundMusic.get();
    if (music == nullptr) {
        return;
    }
    // With the music setting off, Start has set the listener to 0, so the source is silenced too.
    // A later change of the listener's volume reaches the source when playMusic runs again.
    music->volume = listenerVolume();
    if (!music->isPlaying()) {
        music->unPause();
    }
}

void GameController::stopMusic() {
    if (engine::AudioSource* music = backGraundMusic.get(); music != nullptr && music->isPlaying()) {
        // Paused, not stopped, so the unPause in playMusic continues from the same place.
        music->pause();
    }
}

// The wanted poster shows the target's body mesh and outfit texture.
void GameController::dressPreviewBody(const engine::GameObject* body) {
    const engine::GameObject* preview = TargetForWindows.get();
    if (body == nullptr || preview == nullptr) {
        return;
    }
    const auto* source = body->getComponentInChildren<engine::SkinnedMeshRenderer>(true);
    auto* target = preview->getComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (source == nullptr || target == nullptr) {
        return;
    }
    target->setSharedMesh(source->sharedMesh());
    const std::vector<std::shared_ptr<engine::Material>>& from = source->sharedMaterials();
    const std::vector<std::shared_ptr<engine::Material>>& to = target->materials();
    if (!from.empty() && from.front() && !to.empty() && to.front()) {
        // Only the first material's main texture is carried over; the preview keeps the rest of
        // its own material.
        to.front()->setTexture("_MainTex", from.front()->getTexture("_MainTex"));
    }
}

void GameController::playHeadShotEffect(const glm::vec3& position) {
    engine::GameObject* effect = sheadShotEff.get();
    if (effect == nullptr) {
        return;
    }
    if (!headShotParticle) {
        headShotParticle =
            engine::Ref<engine::ParticleSystem>(effect->getComponentInChildren<engine::ParticleSystem>(true));
    }
    engine::ParticleSystem* particles = headShotParticle.get();
    if (particles == nullptr) {
        return;
    }
    // One particle system serves all immediate head shots: it is emptied and moved before it
    // plays, so a new hit cuts short the effect of the one before.
    particles->clear();
    particles->transform().setPosition(position);
    particles->play();
}

void GameController::sheadShot(const glm::vec3& position) {
    // During a curved-bullet flight the effects wait until the bullet stops.
    if (gameType == GameTypes::SlowBullet && SlowBulletBonusLevelStart) {
        _headShotSlowCache.push_back(position);
    } else {
        playHeadShotEffect(position);
    }
    // Outside the branch, so a head shot is counted at the hit even when its effect waits.
    ++_headShot;
}

void GameController::HeadShotSlowCachePlay() {
    const engine::GameObject* effect = sheadShotEff.get();
    for (const glm::vec3& position : _headShotSlowCache) {
        if (effect == nullptr) {
            break;
        }
        // Each position gets its own copy because all of them play at once; the shared system of
        // playHeadShotEffect could show just one. The quaternion is the identity (w first), so the
        // copy is not turned, and it is removed after 2 seconds.
        engine::GameObject& copy = engine::instantiate(*effect, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (auto* particles = copy.getComponentInChildren<engine::ParticleSystem>(true)) {
            particles->clear();
            particles->transform().setPosition(position);
            particles->play();
        }
        engine::destroy(copy, 2.0f);
    }
    _headShotSlowCache.clear();
}

} // namespace game
