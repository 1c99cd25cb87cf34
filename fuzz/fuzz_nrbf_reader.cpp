// Feeds arbitrary bytes to the progress-file reader; whatever it accepts must write and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

// Builds the accepted class list once, on first use, and hands out the same object afterwards, so
// fuzz iterations don't pay for rebuilding the strings.
const nrbf::ReadOptions& options() {
    static const nrbf::ReadOptions accepted = [] {
        const std::string library = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
        nrbf::ReadOptions o;
        o.acceptedClasses = {"Save",
                             "SaveArcade",
                             "TemporarySeller",
                             "BlackSmitDataSave",
                             "FreeAdsBtnDataSave",
                             "ResursController+ResursTypeEnum",
                             "BuildSave+BuildTypeEnum",
                             "ArcadeSetting+UpgrateType",
                             "QuestData+QuestTypeEnum",
                             "QuestData+QuestDependencTypeEnum",
                             "System.Collections.ArrayList"};
        for (const char* item : {"SlowBulletDescription", "BuildSave", "HeroUpgradeData", "QuestData", "ResursDataSave",
                                 "BlackSmitDataSave+ToolsTypeEnum"}) {
            o.acceptedClasses.emplace_back(item);
            o.acceptedClasses.push_back("System.Collections.Generic.List`1[[" + std::string(item) + ", " + library +
                                        "]]");
        }
        o.maxItems = 100'000;
        return o;
    }();
    return accepted;
}

} // namespace

// Rejected input is a normal outcome and returns 0. Only a broken round trip counts as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto first = nrbf::read(std::span(data, size), options());
    if (!first.ok()) {
        return 0;
    }
    const auto written = nrbf::write(first.root);
    if (!written.ok()) {
        return 0; // a readable graph the writer refuses (e.g. a member type it does not write)
    }
    // The same options are used as for the first read, so a refusal here points to the written
    // bytes and not to a different class list.
    const auto second = nrbf::read(written.bytes, options());
    if (!second.ok() || !second.root.equals(first.root)) {
        // abort stops the process whatever the build type, where an assert would vanish under
        // NDEBUG, and the fuzzer records the input as a crash.
        std::abort();
    }
    return 0;
}
