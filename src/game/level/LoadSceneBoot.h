#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// The accept button of the first-run consent window, for the autopilot's click.
inline constexpr std::string_view ConsentAcceptPath = "GDPRWindow/Panel/Accept";

// Starts a run the way the device does: the UI and input systems, then the loader scene (build index 0) with
// its persistent services. The caller keeps stepping the engine; on a first run the consent window waits for a
// click on ConsentAcceptPath, then the saved level's scene follows within a few seconds. False (with a log line)
// when the loader scene could not be loaded.
bool bootFromLoader(engine::Engine& engine);

} // namespace game
