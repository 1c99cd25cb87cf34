#pragma once

#include "app/PlayOptions.h"

#include <ostream>
#include <span>
#include <string>

namespace app {

// `sagebrush play [options]`: boots the game headless with the local SDK stand-ins and the bundled content,
// plays with the autopilot (or a recorded input script) and prints one line per try on `out`, then a summary
// line. `args` are the words after "play"; `--help` prints the options on `out`. Exit codes: 0 played, 1 the run
// could not go on (the game did not start, did not move on after a level, a try hit the time limit, or progress
// could not be saved), 2 bad arguments or a data folder that cannot be used (one line on `err`, nothing started).
// The engine's log reaches `err` during the run: warnings and errors, and the developer lines with --verbose.
int runPlay(std::span<const std::string> args, std::ostream& out, std::ostream& err,
            const PlayOptions::Environment& environment = PlayOptions::processEnvironment());

// The run itself, for checked options.
int play(const PlayOptions& options, std::ostream& out, std::ostream& err);

} // namespace app
