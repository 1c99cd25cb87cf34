/*
 * Sends the camera's picture through two off-screen textures to blur it. Start creates both from
 * the screen size, OnPreRender points the camera at the first one, and OnPostRender releases the
 * camera, runs the three passes and copies the result out. The textures are sized once in Start,
 * so a later change of screen size or divider does not reach them.
 */
#include "game/level/BlurCameraEffect.h"

#include "engine/ComponentRegistry.h"
#include "engine/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace game {

namespace {

// A divider of 0 or less would divide by zero or mirror the size; the smallest sensible one is 1.
int dividedSize(int size, int divider) {
    // The division drops the remainder: 1080 with a divider of 7 gives 154.
    return size / std::max(divider, 1);
}

} // namespace

void BlurCameraEffect::Start() {
    camera = getComponent<engine::Camera>();
    const engine::Platform& platform = engine::Platform::current();
    rt = std::make_shared<engine::RenderTexture>(dividedSize(platform.screenWidth(), resDividerMain),
                                                 dividedSize(platform.screenHeight(), resDividerMain), 24);
    rt2 = std::make_shared<engine::RenderTexture>(dividedSize(platform.screenWidth(), resDividerEffect),
                                                  dividedSize(platform.screenHeight(), resDividerEffect));
}

void BlurCameraEffect::OnPreRender() {
    if (camera != nullptr && rt) {
        camera->setTargetTexture(rt);
    }
}

void BlurCameraEffect::OnPostRender() {
    if (camera == nullptr || !rt || !rt2) {
        return;
    }
    // The camera lets go of rt before the second pass writes into it; OnPreRender attaches it
    // again for the next picture.
    camera->setTargetTexture(nullptr);
    if (postEffectmat) {
        postEffectmat->setFloat("_BlurSize", blurSize(0));
    }
    // The copies run with or without a material. Three passes go rt to rt2, back to rt, and to rt2
    // again, so the final picture is in rt2 and the last copy must read from there.
    engine::Graphics::blit(rt, rt2, postEffectmat);
    if (postEffectmat) {
        postEffectmat->setFloat("_BlurSize", blurSize(1));
    }
    engine::Graphics::blit(rt2, rt, postEffectmat);
    if (postEffectmat) {
        postEffectmat->setFloat("_BlurSize", blurSize(2));
    }
    engine::Graphics::blit(rt, rt2, postEffectmat);
    engine::Graphics::blit(rt2, nullptr);
}

// A list shorter than the three passes blurs the missing passes by nothing rather than reading past it.
float BlurCameraEffect::blurSize(std::size_t pass) const noexcept {
    // With two entries, 1.5 and 0.8, the passes get 1.5, 0.8 and 0.
    return pass < blurSizes.size() ? blurSizes[pass] : 0.0f;
}

void BlurCameraEffect::describe(engine::ComponentDescriptor& d) {
    d.field("postEffectmat", &BlurCameraEffect::postEffectmat)
        .field("resDividerMain", &BlurCameraEffect::resDividerMain)
        .field("resDividerEffect", &BlurCameraEffect::resDividerEffect)
        .field("blurSizes", &BlurCameraEffect::blurSizes);
}

REGISTER_COMPONENT(BlurCameraEffect);

} // namespace game
