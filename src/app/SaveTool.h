#pragma once

#include <ostream>
#include <span>
#include <string>

namespace app {

// `sagebrush save show FILE` and `sagebrush save write FILE.json OUT`. `args` are the words after "save"
// (a leading "save" is skipped too). Returns the exit code: 0 done, 2 bad input or usage (one line on
// `err`, nothing written).
int runSaveTool(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace app
