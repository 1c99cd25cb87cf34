/*
 * Starts the attribution SDK when canInit allows it. Start tries at once and does nothing while
 * the flag is off; Init launches a delayed routine that turns the flag on and tries again, then
 * starts the ad revenue part.
 */
#include "game/services/AttributionObjectScriptMy.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "game/level/MyDebug.h"
#include "game/level/StaticSetting.h"
#include "sdk/AttributionSdk.h"

namespace game {

void AttributionObjectScriptMy::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("devKey", &AttributionObjectScriptMy::devKey)
        .field("appID", &AttributionObjectScriptMy::appID)
        .field("getConversionData", &AttributionObjectScriptMy::getConversionData)
        .method("Init", &AttributionObjectScriptMy::Init);
}

void AttributionObjectScriptMy::Awake() {
    Instance = engine::Ref<AttributionObjectScriptMy>(*this);
    engine::dontDestroyOnLoad(gameObject());
}

void AttributionObjectScriptMy::Start() {
    startSdk();
}

void AttributionObjectScriptMy::startSdk() {
    if (!canInit) {
        return;
    }
    sdk::AttributionSdk::current().start({devKey, appID, getConversionData});
}

void AttributionObjectScriptMy::Init() {
    // Guards against repeated calls, which would start a second routine and a second SDK start.
    if (initRequested_) {
        return;
    }
    initRequested_ = true;
    startRoutine(initRoutine());
}

engine::Routine AttributionObjectScriptMy::initRoutine() {
    co_await engine::Wait{InitDelaySeconds};
    MyDebug::Log("Attribution: starting after the consent step");
    // Must come before startSdk, which returns at once while the flag is off.
    canInit = true;
    startSdk();
    // Both the menu setting and a debug build are needed for true.
    sdk::AttributionSdk::current().startAdRevenue(StaticSetting::runTime().DevMenuEnable && MyDebug::DebugBuild);
}

} // namespace game

REGISTER_COMPONENT(game::AttributionObjectScriptMy);
