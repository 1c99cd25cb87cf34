#pragma once

#include <ostream>
#include <span>
#include <string>

namespace app {

// The `sagebrush` command line: `play`, `save`, `--help` and `--version`. `args` are the words after the program's
// name. Returns the exit code.
int runProgram(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// "sagebrush 0.1.0"
[[nodiscard]] std::string versionLine();

} // namespace app
