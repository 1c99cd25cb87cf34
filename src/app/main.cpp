/*
 * Picks the subcommand from the first word and returns its exit code. No word or an unknown one
 * prints the usage on stderr and returns 2.
 */
#include "app/PlayCommand.h"
#include "app/SaveTool.h"

#include <iostream>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr const char* Usage =
    "usage: sagebrush play [options] | sagebrush save show FILE | sagebrush save write FILE.json OUT";

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << Usage << '\n';
        return 2;
    }
    // The save tool gets the whole list with "save" still in front, while play gets only the words
    // after its own.
    if (args.front() == "save") {
        return app::runSaveTool(args, std::cout, std::cerr);
    }
    if (args.front() == "play") {
        return app::runPlay(std::span<const std::string>(args).subspan(1), std::cout, std::cerr);
    }
    std::cerr << "sagebrush: unknown command '" << args.front() << "'\n" << Usage << '\n';
    return 2;
}
