/*
 * Dispatches the program's command line by looking only at the first word. Help and version are
 * answered here on `out`; `play`, `save` and `scene` go to their tools, whose exit codes are
 * returned unchanged. An unknown word gets one line on `err` and exit code 2.
 */
#include "app/Program.h"

#include "app/PlayCommand.h"
#include "app/SaveTool.h"
#include "app/SceneTool.h"

namespace app {

namespace {

constexpr const char* Help = R"(usage: sagebrush COMMAND [arguments]

Sagebrush, a frontier shooting game, run headless: the autopilot plays it as a person would.

commands:
  play [options]               play the game; one line per try on stdout (sagebrush play --help)
  save show FILE               print a progress file as JSON (sagebrush save --help)
  save write FILE.json OUT     write a progress file from such JSON
  scene gizmos SCENE           print the designers' aids a scene draws (sagebrush scene --help)
  scene call SCENE OBJECT CMD  run a component's designer command in a scene and print what it logs
  --help                       print this text
  --version                    print the version
)";

} // namespace

std::string versionLine() {
    return std::string("sagebrush ") + SAGEBRUSH_VERSION;
}

int runProgram(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    // The emptiness test has to come first, since calling front() on an empty span is undefined; a
    // bare `sagebrush` thus prints the help and exits with 0.
    if (args.empty() || args.front() == "--help" || args.front() == "-h" || args.front() == "help") {
        out << Help;
        return 0;
    }
    if (args.front() == "--version") {
        out << versionLine() << "\n";
        return 0;
    }
    if (args.front() == "save") {
        // The leading "save" is passed along because runSaveTool drops it itself.
        return runSaveTool(args, out, err);
    }
    if (args.front() == "scene") {
        return runSceneTool(args.subspan(1), out, err);
    }
    if (args.front() == "play") {
        return runPlay(args.subspan(1), out, err);
    }
    err << "sagebrush: unknown command '" << args.front() << "'; sagebrush --help lists the commands\n";
    return 2;
}

} // namespace app
