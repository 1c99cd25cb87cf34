// Writing and reading a full progress record of each mode, in memory and through the data folder.
#include <filesystem>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "game/save/ProgressFile.h"
#include "game/save/RecordCodec.h"
#include "game/save/Save.h"
#include "game/save/SaveArcade.h"

namespace {

using namespace game;

// Builds a record with its optional lists present and filled, so that encoding and decoding have
// real content to walk through.
Save fullSave() {
    Save s;
    s.money = 123456;
    s.currLevel = 121;
    s.openSkinPers = std::vector<bool>(12, true);
    s.timeToCloseStar = "638412345678901234";
    // The optional must hold a list before the loop can push into it; the same goes for
    // SlowBulletSaveData below.
    s.queueBandle.emplace();
    for (int i = 0; i < 28; ++i) {
        // Kinds alternate and numbers wrap at 18: entry 0 is "rifle,0", entry 1 is "skin,1" and
        // entry 18 is "rifle,0" again.
        s.queueBandle->push_back((i % 2 ? "skin," : "rifle,") + std::to_string(i % 18));
    }
    s.SlowBulletSaveData.emplace();
    for (int i = 1; i <= 12; ++i) {
        // Curve names run from 1 to 11 and then wrap, so the twelfth entry uses level_curve_1
        // again, with 60 as its second value.
        s.SlowBulletSaveData->emplace_back(i, i * 5, "level_curve_" + std::to_string((i - 1) % 11 + 1));
    }
    s.multiMoney = 63.5f;
    return s;
}

// Builds the arcade counterpart: 40 buildings, 20 quests, hero upgrades, a temporary seller and
// winnings. Nested records are held by shared pointers, so the encoder has an object graph to
// follow rather than a flat list.
SaveArcade fullSaveArcade() {
    SaveArcade a;
    a.FirstLoad = false;
    a.ToolsOpen = std::vector{BlackSmitDataSave::ToolsTypeEnum::AXE, BlackSmitDataSave::ToolsTypeEnum::PICK};
    // This one object is handed both to building 5 and to the temporary seller.
    auto offer = std::make_shared<BlackSmitDataSave>(BlackSmitDataSave::ToolsTypeEnum::PICK, ResursTypeEnum::rock, 25);
    for (int i = 0; i < 40; ++i) {
        auto entry = std::make_shared<BuildSave>(
            "Place_" + std::to_string(i), true, i % 2 == 0, "Stroika_" + std::to_string(i),
            "Build_" + std::to_string(i),
            std::vector<std::shared_ptr<ResursDataSave>>{std::make_shared<ResursDataSave>(ResursTypeEnum::wood, i),
                                                         std::make_shared<ResursDataSave>(ResursTypeEnum::rock, i)},
            static_cast<BuildSave::BuildTypeEnum>(i % 7));
        entry->Rotation = "(0.0, 90.0, 0.0)";
        entry->Position = "(" + std::to_string(i) + ".5, 0.0, -3.25)";
        // Only building 5 carries an offer; the other 39 hold null, so the record exercises both
        // cases.
        entry->BlackSmitData = i == 5 ? offer : nullptr;
        entry->FreeAdsBtnData = std::make_shared<FreeAdsBtnDataSave>(ResursTypeEnum::woodBoard, 5, 120.25f);
        // Builds is used without an emplace, unlike Quests below, so this relies on a new
        // SaveArcade already having the list.
        a.Builds->push_back(entry);
    }
    a.fillHeroUpgrade();
    a.Quests.emplace();
    for (int i = 0; i < 20; ++i) {
        auto quest = std::make_shared<QuestData>();
        // The modulo keeps the cast within values 0 to 7, so the 20 quests go through them two and
        // a half times.
        quest->QuestType = static_cast<QuestData::QuestTypeEnum>(i % 8);
        quest->Code = "Q" + std::to_string(i);
        quest->DescriptionText = "Collect " + std::to_string(i) + " wood";
        quest->NeedToComplited = std::make_shared<ResursDataSave>(ResursTypeEnum::wood, i);
        quest->Reward = std::make_shared<ResursDataSave>(ResursTypeEnum::arcadeMoney, 100 + i);
        // Integer division leaves quests partly done: quest 7 needs 7 wood and has 3.
        quest->ValueResursInner = std::make_shared<ResursDataSave>(ResursTypeEnum::wood, i / 2);
        a.Quests->push_back(quest);
    }
    a.TempSeller = std::make_shared<TemporarySeller>("Place_5", BlackSmitDataSave::ToolsTypeEnum::PICK);
    a.TempSeller->SetBlackSmitData(offer);
    a.SaveResursToWin =
        std::vector<std::shared_ptr<ResursDataSave>>{std::make_shared<ResursDataSave>(ResursTypeEnum::arcadeMoney, 9),
                                                     std::make_shared<ResursDataSave>(ResursTypeEnum::mainMoney, 150),
                                                     std::make_shared<ResursDataSave>(ResursTypeEnum::MoneyCoin, 3)};
    return a;
}

// Creates a folder for the file benchmarks and removes it on destruction. The process id in the
// name keeps runs going on at the same time apart. Copying is disabled because two owners would
// both delete the same path.
class Folder {
public:
    Folder() : path_(std::filesystem::temp_directory_path() / ("sagebrush-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~Folder() {
        std::error_code ignored;
        // The error_code overload reports failure without a filesystem exception, which would end
        // the program if it escaped a destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }

private:
    std::filesystem::path path_;
};

// The caller builds the record before this runs, so only encoding is timed.
template <class T> void encodeInMemory(benchmark::State& state, const T& value) {
    for (auto _ : state) {
        auto encoded = value.encode();
        benchmark::DoNotOptimize(encoded.bytes.data());
    }
}

template <class T> void decodeInMemory(benchmark::State& state, const T& value) {
    // Encoded once ahead of the loop, so the timing covers decoding alone.
    const auto bytes = value.encode().bytes;
    // Set before the loop, when iterations() would still be 0, hence max_iterations: 1000 planned
    // passes over 4000 bytes give 4,000,000.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.max_iterations * bytes.size()));
    for (auto _ : state) {
        auto decoded = T::decode(bytes);
        benchmark::DoNotOptimize(decoded.value);
    }
}

// The figure: the whole record written and read back, in memory.
template <class T> void writeAndRead(benchmark::State& state, const T& value) {
    for (auto _ : state) {
        auto encoded = value.encode();
        auto decoded = T::decode(encoded.bytes);
        benchmark::DoNotOptimize(decoded.value);
    }
}

// The same through the generic object graph (ValueWriter, nrbf::write, nrbf::read, ValueReader), as every write and
// read went before; the save tools' checks still take this road.
template <class T> void writeAndReadThroughGraph(benchmark::State& state, const T& value) {
    for (auto _ : state) {
        auto encoded = record::encodeGraph(record::ValueWriter{}.record(value));
        auto decoded = record::decodeGeneric<T>(encoded.bytes);
        benchmark::DoNotOptimize(decoded.value);
    }
}

// Each write carries a change (the counter moves), as the game's do: a write of the bytes the file already holds
// is skipped and would time only the read.
template <class T>
void throughFile(benchmark::State& state, T value, std::int32_t T::*counter, const std::filesystem::path& file) {
    // The record was taken by value, so the moving counter changes only this copy. The pointer to
    // member lets one template serve both record types.
    for (auto _ : state) {
        ++(value.*counter);
        // An empty result means the write succeeded.
        if (!ProgressFile::write(file, value).empty()) {
            state.SkipWithError("write failed");
            // SkipWithError only marks the run as failed; the loop has to be left explicitly.
            break;
        }
        auto loaded = ProgressFile::read<T>(file);
        benchmark::DoNotOptimize(loaded.record);
    }
}

void BM_SaveWrite(benchmark::State& state) {
    encodeInMemory(state, fullSave());
}
void BM_SaveRead(benchmark::State& state) {
    decodeInMemory(state, fullSave());
}
void BM_SaveArcadeWrite(benchmark::State& state) {
    encodeInMemory(state, fullSaveArcade());
}
void BM_SaveArcadeRead(benchmark::State& state) {
    decodeInMemory(state, fullSaveArcade());
}
void BM_SaveWriteRead(benchmark::State& state) {
    writeAndRead(state, fullSave());
}
void BM_SaveWriteReadThroughGraph(benchmark::State& state) {
    writeAndReadThroughGraph(state, fullSave());
}
void BM_SaveArcadeWriteRead(benchmark::State& state) {
    writeAndRead(state, fullSaveArcade());
}
void BM_SaveArcadeWriteReadThroughGraph(benchmark::State& state) {
    writeAndReadThroughGraph(state, fullSaveArcade());
}
void BM_SaveFileWriteRead(benchmark::State& state) {
    // Declared before the call so that the folder exists for the whole loop and is removed on
    // return.
    const Folder folder;
    // Money starts at 123456, so the first pass writes 123457.
    throughFile(state, fullSave(), &game::Save::money, ProgressFile::savePath(folder.path()));
}
void BM_SaveArcadeFileWriteRead(benchmark::State& state) {
    const Folder folder;
    throughFile(state, fullSaveArcade(), &game::SaveArcade::ArcadeMoney, ProgressFile::arcadePath(folder.path()));
}

} // namespace

// These four report in the library's default unit, nanoseconds; the ones below ask for
// microseconds.
BENCHMARK(BM_SaveWrite);
BENCHMARK(BM_SaveRead);
BENCHMARK(BM_SaveArcadeWrite);
BENCHMARK(BM_SaveArcadeRead);
BENCHMARK(BM_SaveWriteRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveWriteReadThroughGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveArcadeWriteRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveArcadeWriteReadThroughGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveFileWriteRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveArcadeFileWriteRead)->Unit(benchmark::kMicrosecond);
