#pragma once

#include "engine/AsyncOperation.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/save/Save.h"

#include <functional>
#include <memory>

namespace engine {
class ComponentDescriptor;
class Image;
} // namespace engine

namespace game {

// The loader of build index 0: the consent step, the consent mark in the progress file, the attribution start,
// the wait for the remote configuration, then the saved level's scene behind a progress bar.
class LoadScene final : public engine::Component {
public:
    // Where the consent answer goes to the ad SDK: (hasUserConsent, isAgeRestrictedUser). Until the ad SDK
    // stand-in takes it, the answer is only logged.
    using AdConsentSink = std::function<void(bool hasUserConsent, bool isAgeRestrictedUser)>;
    static inline AdConsentSink adConsentSink;

    static void describe(engine::ComponentDescriptor& descriptor);

    void Start() override;

    // Bar fill for a load progress: progress / 0.9 (the engine stops at 0.9 until activation), kept within 0..1.
    [[nodiscard]] static float fillFor(float progress) noexcept;
    // Build index of the saved level's scene.
    [[nodiscard]] int targetBuildIndex() const noexcept;
    [[nodiscard]] const Save& saveGame() const noexcept { return _saveGame; }
    [[nodiscard]] bool consentDone() const noexcept { return consentDone_; }

    engine::Ref<engine::Image> scrolIm;
    int _maxLevel = 75;

private:
    void consentCompleted();
    engine::Routine loading();

    Save _saveGame;
    std::shared_ptr<engine::AsyncOperation> operation_;
    bool consentDone_ = false;
};

} // namespace game
