#pragma once

#include <ostream>
#include <span>
#include <string>

namespace app {

// `sagebrush scene gizmos SCENE` and `sagebrush scene call SCENE OBJECT COMMAND [--frames N]`: the designers'
// aids and commands of a scene, run headless. `args` are the words after "scene". Returns the exit code: 0 done,
// 2 bad input or usage (one line on `err`).
int runSceneTool(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace app
