/*
 * Calls the program's entry point in-process with string streams in place of stdout and stderr,
 * then checks the exit code and both texts. One helper bundles the three results, so a test can
 * also assert that the other stream stayed empty. Help and version requests must give 0 and print
 * on stdout, while an unknown command gives 2 and a single line on stderr.
 */
#include "app/Program.h"
#include "app/PlayOptions.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

struct ProgramRun {
    // None of the tests expects -1, so a result that was never filled in cannot pass.
    int code = -1;
    std::string out;
    std::string err;
};

ProgramRun run(std::vector<std::string> args) {
    std::ostringstream out, err;
    ProgramRun result;
    result.code = app::runProgram(args, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

TEST(Program, HelpVersionAndAnEmptyCommandLinePrintOnStdoutAndExitZero) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "usage: sagebrush COMMAND"},
        {{"--help"}, "usage: sagebrush COMMAND"},
        {{"play", "--help"}, "usage: sagebrush play [options]"},
        {{"play", "--levels", "3", "--help"}, "usage: sagebrush play [options]"},
        {{"save", "--help"}, "usage: sagebrush save show FILE"},
        {{"scene", "--help"}, "usage: sagebrush scene gizmos SCENE"},
        {{"--version"}, "sagebrush 0.1.0\n"},
    };
    for (const auto& [args, begins] : cases) {
        SCOPED_TRACE(args.empty() ? "(nothing)" : args.front() + " " + args.back());
        const ProgramRun r = run(args);
        EXPECT_EQ(r.code, 0);
        // With position 0, rfind can match only at the very start, so this is a prefix test: 0 on
        // a match, npos otherwise.
        EXPECT_EQ(r.out.rfind(begins, 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

TEST(Program, PlayHelpTellsWhatEveryOptionDoesAndItsDefault) {
    const std::string help = run({"play", "--help"}).out;
    // Every option the usage line names has its own entry, which gives its default.
    const std::string usage = app::PlayOptions::usage();
    const std::regex option(R"(--[a-z-]+)");
    int seen = 0;
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it) {
        const std::string name = it->str();
        SCOPED_TRACE(name);
        // The line break, indent and closing space pin the whole name, so a longer option with the
        // same beginning does not match.
        const std::size_t entry = help.find("\n  " + name + " ");
        ASSERT_NE(entry, std::string::npos) << help;
        // For the last entry find gives npos; next - entry is then at least the length left, and
        // substr takes the rest of the help.
        const std::size_t next = help.find("\n  --", entry + 1);
        const std::string text = help.substr(entry, next - entry);
        if (name != "--help") {
            EXPECT_NE(text.find("(default: "), std::string::npos) << text;
        }
        ++seen;
    }
    // Without this count, a pattern that matched nothing would skip the loop and pass. An option
    // added to the usage line raises the number.
    EXPECT_EQ(seen, 15);
    EXPECT_NE(help.find("exit status"), std::string::npos);
}

TEST(Program, AnUnknownCommandSaysSoInOneLineAndExitsTwo) {
    const ProgramRun r = run({"plya"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "sagebrush: unknown command 'plya'; sagebrush --help lists the commands\n");
}

} // namespace
