/*
 * Keeps one list of curved-bullet scene names alive across scene loads and maps an ever-growing
 * level index onto its entries. Awake and OnDestroy maintain the shared Instance, Live builds the
 * list from the template when none is registered, and the two lookups only read AllLevel.
 */
#include "game/level/SlowBulletLevelSetting.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "game/level/MyDebug.h"

#include <algorithm>
#include <cstddef>

namespace game {

void SlowBulletLevelSetting::Awake() {
    // One list per run: a second copy (the loader entered again) leaves the first in charge.
    if (const SlowBulletLevelSetting* live = Instance.get(); live != nullptr && live != this) {
        engine::destroy(gameObject());
        return;
    }
    Instance = engine::Ref<SlowBulletLevelSetting>(this);
    engine::dontDestroyOnLoad(gameObject());
}

void SlowBulletLevelSetting::OnDestroy() {
    // A surplus copy that Awake rejected must not clear the reference to the list still in charge.
    if (Instance.get() == this) {
        Instance.reset();
    }
}

SlowBulletLevelSetting* SlowBulletLevelSetting::Live() {
    if (SlowBulletLevelSetting* live = Instance.get()) {
        return live;
    }
    const engine::Prefab* made =
        engine::Resources::exists(TemplatePath) ? engine::Resources::load(TemplatePath) : nullptr;
    if (made == nullptr) {
        MyDebug::LogError("No curved-bullet level list (" + std::string(TemplatePath) + ")");
        return nullptr;
    }
    engine::GameObject& object = engine::instantiate(*made);
    if (SlowBulletLevelSetting* setting = object.getComponent<SlowBulletLevelSetting>()) {
        return setting;
    }
    // A template without this component would leave a stray object behind, so it is removed and
    // the caller gets nullptr.
    engine::destroy(object);
    return nullptr;
}

std::string SlowBulletLevelSetting::GetCurrLevel(int curr, int max) const {
    if (AllLevel.empty()) {
        return {};
    }
    // With max 11, index 11 stays 11, 12 becomes 11 % 11 + 1 = 1 and 22 becomes 11; entry 0 is
    // reached by the wrap never, only by curr 0 or the fallback.
    int index = curr;
    if (max >= 1 && index > max) {
        // The same as subtracting max while above it, without a loop as long as the number.
        index = (index - 1) % max + 1;
    }
    // Since the wrap can yield max itself, the list needs max + 1 entries to avoid this fallback.
    if (max < 1 || index < 0 || static_cast<std::size_t>(index) >= AllLevel.size()) {
        MyDebug::LogError("Curved-bullet level " + std::to_string(curr) + " has no scene of its own; playing " +
                          AllLevel.front());
        return AllLevel.front();
    }
    return AllLevel[static_cast<std::size_t>(index)];
}

bool SlowBulletLevelSetting::HasScene(std::string_view name) const {
    return !name.empty() && std::find(AllLevel.begin(), AllLevel.end(), name) != AllLevel.end();
}

void SlowBulletLevelSetting::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("AllLevel", &SlowBulletLevelSetting::AllLevel);
}

REGISTER_COMPONENT(SlowBulletLevelSetting);

} // namespace game
