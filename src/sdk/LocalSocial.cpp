/*
 * Sends the initialization answer and overlay changes through one zero-delay delivery_.
 */
#include "sdk/LocalSocial.h"

#include <utility>

namespace sdk {

void LocalSocial::initialize(InitCallback onInitialized, VisibilityCallback onVisibility) {
    ++initializeCalls_;
    visibility_ = std::move(onVisibility);
    delivery_.post(0.0f, [this, onInitialized = std::move(onInitialized)] {
        // Read at delivery, so setInitFails still counts after initialize was called.
        // onInitialized runs on failure too; isInitialized tells the difference.
        initialized_ = !initFails_;
        if (onInitialized) {
            onInitialized();
        }
    });
}

void LocalSocial::coverGame() {
    visibility(false);
}
void LocalSocial::uncoverGame() {
    visibility(true);
}

void LocalSocial::visibility(bool shown) {
    delivery_.post(0.0f, [this, shown] {
        if (visibility_) {
            visibility_(shown);
        }
    });
}

} // namespace sdk
