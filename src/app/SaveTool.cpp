/*
 * Converts progress files to JSON and back for the command line. Showing reads the raw bytes and
 * tries to decode them as one record type, then as the other, printing whichever succeeds. Writing
 * parses and checks the JSON, encodes it completely in memory, and only then turns to the output
 * file, so malformed input is refused before that file is touched. Failures are returned through
 * `refuse`, which prints one line and yields the exit code.
 */
#include "app/SaveTool.h"

#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/DataFolderLock.h"
#include "engine/DataFile.h"
#include "game/save/ProgressFile.h"
#include "game/save/RecordJson.h"
#include "game/save/Save.h"
#include "game/save/SaveArcade.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

constexpr int BadInput = 2;
constexpr std::string_view Usage = "usage: sagebrush save show FILE | sagebrush save write FILE.json OUT";
constexpr std::string_view Help = R"(usage: sagebrush save show FILE | sagebrush save write FILE.json OUT

  show FILE               print a progress file (sniper_relase or arcede_relase, either record) as JSON on stdout
  write FILE.json OUT     write the record in FILE.json (as show prints it; "$record" names it, members left
                          out take their defaults) to the progress file OUT, replacing it whole; refused
                          while a game runs on OUT's data folder
  --help                  print this text

A file that cannot be read, or JSON that is not a record, gets one line on stderr and exit status 2, and
nothing is written.
)";
// The JSON of a full record is a few tens of kilobytes; a file far past that is not one.
constexpr std::uintmax_t MaxJsonBytes = 16u * 1024u * 1024u;
// A record nests its members a few levels deep (a list of buildings, each with its own records).
constexpr int MaxJsonDepth = 64;

// Thrown from the parser's callback to abandon a parse at once; its own type keeps it apart from
// the library's syntax errors.
struct TooDeep {};

int refuse(std::ostream& err, const std::string& line) {
    err << line << "\n";
    return BadInput;
}

// Success is signalled by `error` staying empty, not by the returned text, so callers must pass in
// an empty string and test that.
template <class T> std::string showAs(std::span<const std::uint8_t> bytes, std::string& error) {
    game::record::DecodeResult<T> decoded = game::record::decode<T>(bytes);
    if (!decoded.ok()) {
        error = decoded.error;
        return {};
    }
    return game::record::printJson(game::record::toJson(*decoded.value));
}

int show(const std::string& file, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto bytes = game::ProgressFile::readBytes(file, error);
    if (!bytes) {
        return refuse(err, file + ": cannot be read: " + (error.empty() ? "no such file" : error));
    }
    // Either record may be in either file name; the root class decides.
    std::string saveError;
    // Both decoders get the same bytes and each keeps its own error, because the choice of message
    // below needs the two of them.
    std::string text = showAs<game::Save>(*bytes, saveError);
    if (saveError.empty()) {
        out << text << "\n";
        return 0;
    }
    std::string arcadeError;
    text = showAs<game::SaveArcade>(*bytes, arcadeError);
    if (arcadeError.empty()) {
        out << text << "\n";
        return 0;
    }
    // Report against the record the file claims to hold.
    const bool claimsArcade = saveError.find("SaveArcade record") != std::string::npos;
    // The first decoder's message tells which record was found: if it mentions a SaveArcade
    // record, the arcade decoder's complaint is the useful one, otherwise the first.
    return refuse(err, file + ": not a readable progress file: " + (claimsArcade ? arcadeError : saveError));
}

// Both steps run inside the caller's try block: a RecordError thrown here is caught there, while
// an encoding failure comes back in the result.
template <class T> game::record::EncodeResult encodeFrom(const Json& json) {
    return game::record::fromJson<T>(json).encode();
}

int write(const std::string& jsonFile, const std::string& outFile, std::ostream& err) {
    const engine::DataFile::Contents text = engine::DataFile::read(jsonFile, MaxJsonBytes);
    if (!text.ok()) {
        return refuse(err, jsonFile + ": cannot be read: " +
                               (text.status == engine::DataFile::Status::Missing ? "no such file" : text.error));
    }
    Json json;
    try {
        // The callback sees the depth while parsing is under way, so deep nesting is stopped
        // before the whole tree is built. Depth 64 passes and 65 throws; returning true keeps the
        // parsed value.
        json = Json::parse(text.bytes, [](int depth, Json::parse_event_t, Json&) {
            if (depth > MaxJsonDepth) {
                throw TooDeep{};
            }
            return true;
        });
    } catch (const Json::parse_error& e) {
        // Only the text after the first colon of the library's message is kept, as the position is
        // already given in bytes. Without a colon, npos + 1 wraps to 0 and the whole message is
        // used.
        return refuse(err, jsonFile + ": malformed JSON at byte " + std::to_string(e.byte) + ": " +
                               std::string(e.what()).substr(std::string(e.what()).find(':') + 1));
    } catch (const TooDeep&) {
        return refuse(err, jsonFile + ": nested deeper than " + std::to_string(MaxJsonDepth) +
                               " levels, which no record is");
    }
    if (!json.is_object()) {
        return refuse(err, jsonFile + ": expected one JSON object, found " + json.type_name());
    }
    const auto record = json.find("$record");
    // The type is tested along with the presence because get_ref below throws a library exception,
    // not a RecordError, when the value is not a string.
    if (record == json.end() || !record->is_string()) {
        return refuse(err, jsonFile + ": \"$record\" must name the record: \"Save\" or \"SaveArcade\"");
    }
    game::record::EncodeResult encoded;
    try {
        const std::string& name = record->get_ref<const std::string&>();
        if (name == game::Save::RecordName) {
            encoded = encodeFrom<game::Save>(json);
        } else if (name == game::SaveArcade::RecordName) {
            encoded = encodeFrom<game::SaveArcade>(json);
        } else {
            return refuse(err, jsonFile + ": \"$record\" is \"" + name + "\"; expected \"Save\" or \"SaveArcade\"");
        }
    } catch (const game::record::RecordError& e) {
        return refuse(err, jsonFile + ": " + e.what());
    }
    if (!encoded.ok()) {
        return refuse(err, jsonFile + ": the record cannot be written: " + encoded.error);
    }
    // A folder a game has run on holds its lock file; a game running there now would write its own progress
    // over ours, or read ours half-way through its run, so the folder is taken for the write.
    const std::filesystem::path parent = std::filesystem::path(outFile).parent_path();
    // A bare name such as "out" has an empty parent path, which stands for the current folder.
    const std::filesystem::path folder = parent.empty() ? std::filesystem::path(".") : parent;
    // Declared outside the if block so that a lock taken there lives on until the function
    // returns, after the bytes are written.
    std::optional<DataFolderLock> held;
    std::error_code unknown;
    // symlink_status looks at the entry itself, so even a dangling link under the lock's name
    // counts as present. A folder without that entry is written to without taking a lock.
    if (std::filesystem::exists(std::filesystem::symlink_status(folder / DataFolderLock::FileName, unknown))) {
        DataFolderLock::Taken taken = DataFolderLock::take(folder);
        if (!taken.lock) {
            return refuse(err, outFile + ": not written: the folder is " + taken.error);
        }
        held = std::move(taken.lock);
    }
    const std::string error = game::ProgressFile::writeBytes(outFile, encoded.bytes);
    if (!error.empty()) {
        return refuse(err, error);
    }
    return 0;
}

} // namespace

int runSaveTool(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && args.front() == "save") {
        args = args.subspan(1);
    }
    // Argument counts are matched exactly, so a missing or surplus word falls through to the usage
    // line and exit code 2.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << Help;
        return 0;
    }
    if (args.size() == 2 && args[0] == "show") {
        return show(args[1], out, err);
    }
    if (args.size() == 3 && args[0] == "write") {
        return write(args[1], args[2], err);
    }
    return refuse(err, std::string(Usage));
}

} // namespace app
