/*
 * Maps the content keys of a recoil row to the struct's members and leaves the parsing to readRow,
 * which walks the JSON object and picks the matching entry for each key.
 */
#include "game/hero/RecoilTemplate.h"

#include "game/hero/RowCodec.h"
#include <nlohmann/json.hpp>

// Members whose key is absent are not written, so they keep what out held on entry. For a fresh
// row, {"name": "First", "fovDelta": 10} changes two members and leaves tossUpTime at 0.05.
void engine::FieldCodec<game::RecoilTemplate>::read(const nlohmann::json& value, game::RecoilTemplate& out,
                                                    FieldReadContext& context) {
    using R = game::RecoilTemplate;
    using game::RowMember;
    // A new member needs an entry here, or content that sets it fails as an unknown key. The type
    // given in each entry must be the member's own, as it selects the codec that reads the value.
    game::readRow(
        value, out, context, RowMember<R, std::string>{"name", &R::name},
        RowMember<R, float>{"tossUpTime", &R::tossUpTime}, RowMember<R, glm::vec3>{"tossUpPower", &R::tossUpPower},
        RowMember<R, glm::vec3>{"tossUpPowerRandomAdd", &R::tossUpPowerRandomAdd},
        RowMember<R, engine::Ease>{"tossUpEase", &R::tossUpEase},
        RowMember<R, float>{"tossReturnTime", &R::tossReturnTime}, RowMember<R, float>{"returnValue", &R::returnValue},
        RowMember<R, engine::Ease>{"tossReturnEase", &R::tossReturnEase},
        RowMember<R, bool>{"returnToCenter", &R::returnToCenter}, RowMember<R, bool>{"bypassToss", &R::bypassToss},
        RowMember<R, float>{"scopeRecoilTime", &R::scopeRecoilTime},
        RowMember<R, float>{"scopeScaleMultipl", &R::scopeScaleMultipl},
        RowMember<R, engine::Ease>{"scopeInEase", &R::scopeInEase},
        RowMember<R, float>{"scopeReturnTime", &R::scopeReturnTime},
        RowMember<R, engine::Ease>{"scopeReturnEase", &R::scopeReturnEase},
        RowMember<R, bool>{"bypassScopeScale", &R::bypassScopeScale},
        RowMember<R, game::ShakeType>{"shakeType", &R::shakeType},
        RowMember<R, bool>{"bypassScopeShake", &R::bypassScopeShake},
        RowMember<R, float>{"fovRecoilTime", &R::fovRecoilTime}, RowMember<R, float>{"fovDelta", &R::fovDelta},
        RowMember<R, engine::Ease>{"fovRecoilEase", &R::fovRecoilEase},
        RowMember<R, float>{"fovReturnTime", &R::fovReturnTime},
        RowMember<R, engine::Ease>{"fovReturnEase", &R::fovReturnEase}, RowMember<R, bool>{"bypassFov", &R::bypassFov});
}
