/*
 * Runs one scene headless and reports either the shapes its components draw or the effect of one
 * command. The words are parsed into a Request before anything is set up; then a temporary data
 * folder, a log capture and an engine are created in that order. After loading and two frames, the
 * gizmo branch prints the recorded shapes, while the call branch finds an object by path, sends it
 * the command and can step further frames, printing log lines and the pose as it goes. Log output
 * is held in memory, and positions in that list decide which lines are shown.
 */
#include "app/SceneTool.h"

#include "engine/BuildList.h"
#include "engine/ContentError.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Gizmos.h"
#include "engine/ui/EventSystem.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr int BadInput = 2;
constexpr int MaxFrames = 6000; // 100 s of frames: enough to watch any shake or wave settle
constexpr std::string_view Usage =
    "usage: sagebrush scene gizmos SCENE | sagebrush scene call SCENE OBJECT COMMAND [--frames N]";
constexpr std::string_view Help =
    R"(usage: sagebrush scene gizmos SCENE | sagebrush scene call SCENE OBJECT COMMAND [--frames N]

The aids and commands a scene's components offer its designer, run headless on the bundled content. SCENE is a
name of the build list (level_5, level_19(b), curve_3, level_arcade_1) or a scene file of it
(content/scenes/rifle_saloon.json); the scene is loaded on a data folder of its own, which is removed afterwards,
and runs two frames before anything is read.

  gizmos SCENE                  print every aid the scene draws, one line per shape: a wave's figures (with
                                drawGizmo), a barrel's blast, a batcher's cells, a pointer line, a drop area
  call SCENE OBJECT COMMAND     call COMMAND (DuplicateCheck, TestShake, CalculateCurveArea_Inspector, ...) on the
                                components of OBJECT (a path from the scene's root, "Waves/Wave_1"; inactive
                                objects too) and print what the game logs
  --frames N                    after the call, run N frames and print OBJECT's local pose after each one
  --help                        print this text
)";

// Takes the message without the tool's name, which is put in front here for every failure.
int refuse(std::ostream& err, const std::string& line) {
    err << "sagebrush scene: " << line << "\n";
    return BadInput;
}

// A data folder of the tool's own: the scene's controller may save its progress; the player's stays untouched.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "sagebrush-scene-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs the string's own writable
        // buffer. On failure `path_` stays empty, which is how the caller detects it.
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        if (!path_.empty()) {
            // The overload taking an error code is used so that a failed removal does not throw
            // out of the destructor.
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    // A copy would delete the folder while the original still used it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    [[nodiscard]] const fs::path& path() const noexcept { return path_; }

private:
    fs::path path_;
};

std::string_view levelName(engine::LogLevel level) {
    switch (level) {
    case engine::LogLevel::Info:
        return "info";
    case engine::LogLevel::Warning:
        return "warning";
    case engine::LogLevel::Error:
        return "error";
    }
    return "info";
}

// Every line the game logs, kept for the command's answer instead of going to stderr as it is written.
class LogLines {
public:
    LogLines() {
        // The sink captures `this`, so the object has to stay at one address; the deleted copy
        // operations below also rule out moves.
        engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
            lines_.push_back({level, std::string(line)});
        });
    }
    // The sink is cleared before `lines_` is destroyed, otherwise later log calls would write
    // through a dangling pointer.
    ~LogLines() { engine::Log::setSink({}); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    [[nodiscard]] std::size_t size() const noexcept { return lines_.size(); }
    // `from` is a value of size() taken earlier, so just the lines logged since then are printed;
    // if none were, nothing is.
    void print(std::size_t from, std::ostream& out) const {
        for (std::size_t i = from; i < lines_.size(); ++i) {
            out << levelName(lines_[i].level) << ": " << lines_[i].text << "\n";
        }
    }

private:
    std::vector<engine::Log::Line> lines_;
};

std::string pathOf(const engine::GameObject& object) {
    std::string path = object.name();
    // Walks from the object up to the root, putting each name in front: "Wave_1" under "Waves"
    // becomes "Waves/Wave_1".
    for (const engine::Transform* parent = object.transform().parent(); parent != nullptr; parent = parent->parent()) {
        path = parent->gameObject().name() + "/" + path;
    }
    return path;
}

engine::GameObject* findByPath(std::string_view path) {
    for (engine::GameObject* object : engine::Engine::current().allObjects()) {
        // The whole path must match, so a bare "Wave_1" does not find "Waves/Wave_1". If several
        // objects share a path, the first one listed wins.
        if (pathOf(*object) == path) {
            return object;
        }
    }
    return nullptr;
}

std::string vec(const glm::vec3& v) {
    std::ostringstream text;
    // Adding 0 turns a negative zero into a plain one.
    text << std::setprecision(6) << "(" << v.x + 0.0f << ", " << v.y + 0.0f << ", " << v.z + 0.0f << ")";
    return text.str();
}

std::string colour(const engine::Color& c) {
    std::ostringstream text;
    text << std::setprecision(6) << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return text.str();
}

void printShape(const engine::GizmoShape& shape, std::ostream& out) {
    using Kind = engine::GizmoShape::Kind;
    switch (shape.kind) {
    case Kind::Sphere:
        // A sphere's radius is a vector with one value per axis, so a stretched sphere keeps its
        // shape in the output. The position is in `from` for spheres and boxes alike; `to` is read
        // for lines alone.
        out << "sphere " << shape.owner << " centre=" << vec(shape.from) << " radius=" << vec(shape.size)
            << " rotation=" << vec(engine::Transform::toEuler(shape.rotation));
        break;
    case Kind::Line:
        out << "line " << shape.owner << " from=" << vec(shape.from) << " to=" << vec(shape.to);
        break;
    case Kind::WireBox:
        out << "wire_box " << shape.owner << " centre=" << vec(shape.from) << " size=" << vec(shape.size);
        break;
    }
    // Shared ending of all kinds: each case leaves its line open for the colour and the newline.
    out << " colour=" << colour(shape.color) << "\n";
}

// The build list's scene by its name, or by the file it plays ("content/scenes/x.json" or "scenes/x.json").
const engine::BuildScene* sceneFor(const engine::BuildList& list, std::string_view wanted) {
    // A name match takes precedence over a file match. Otherwise an optional "content/" is cut
    // off, since the list's file entries are compared without it.
    if (const engine::BuildScene* byName = list.byName(wanted)) {
        return byName;
    }
    std::string_view file = wanted;
    if (file.starts_with("content/")) {
        file.remove_prefix(std::string_view("content/").size());
    }
    for (const engine::BuildScene& scene : list.scenes()) {
        if (scene.file == file) {
            return &scene;
        }
    }
    return nullptr;
}

// `call` selects the branch; for a gizmo request `object` and `command` stay empty and `frames`
// stays 0.
struct Request {
    bool call = false;
    std::string scene;
    std::string object;
    std::string command;
    int frames = 0;
};

// Pulls out `--frames` wherever it stands and judges the remaining words by their number and
// order. A repeated `--frames` overrides the earlier one. On failure `error` holds the text to
// print.
std::optional<Request> parse(std::span<const std::string> args, std::string& error) {
    Request request;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--frames") {
            if (i + 1 >= args.size()) {
                error = "--frames needs a number of frames";
                return std::nullopt;
            }
            const std::string& text = args[++i];
            int frames = 0;
            const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), frames);
            // Comparing `end` with the end of the text rejects trailing characters: "12x" parses
            // as 12 but stops at the x. Empty text and numbers too large for an int are reported
            // through `failure`.
            if (failure != std::errc() || end != text.data() + text.size() || frames < 0 || frames > MaxFrames) {
                error = "--frames takes a whole number from 0 to " + std::to_string(MaxFrames) + ", not '" + text + "'";
                return std::nullopt;
            }
            request.frames = frames;
        } else {
            words.push_back(args[i]);
        }
    }
    // The test is on the value, so `--frames 0` is accepted with gizmos while any other count ends
    // in the usage line.
    if (words.size() == 2 && words[0] == "gizmos" && request.frames == 0) {
        request.scene = words[1];
        return request;
    }
    if (words.size() == 4 && words[0] == "call") {
        request.call = true;
        request.scene = words[1];
        request.object = words[2];
        request.command = words[3];
        return request;
    }
    error = std::string(Usage);
    return std::nullopt;
}

} // namespace

int runSceneTool(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && args.front() == "scene") {
        args = args.subspan(1);
    }
    if (args.size() == 1 && (args.front() == "--help" || args.front() == "-h")) {
        out << Help;
        return 0;
    }
    std::string error;
    const std::optional<Request> request = parse(args, error);
    if (!request) {
        return refuse(err, error);
    }
    const fs::path content(SAGEBRUSH_CONTENT_DIR);
    // Locals are destroyed in reverse order, and this relies on it: the engine goes first, at the
    // end of the try block, then the log capture, then the folder. The engine therefore has its
    // data folder and log sink throughout its life.
    ScratchFolder data;
    if (data.path().empty()) {
        return refuse(err, "no scratch folder could be made under " + fs::temp_directory_path().string());
    }
    LogLines log;
    try {
        engine::EngineConfig config;
        config.contentFolder = content;
        config.dataFolder = data.path();
        engine::Engine engine(config);
        engine::installUi(engine);
        const engine::BuildScene* scene = sceneFor(engine.buildList(), request->scene);
        if (scene == nullptr) {
            return refuse(err, "no scene '" + request->scene + "' in the build list (content/build.json)");
        }
        // Set before the scene is loaded and stepped, because the shapes printed below are those
        // recorded while the frames run.
        engine::Gizmos::setShown(!request->call);
        engine::SceneManager::loadScene(scene->index);
        engine.step();
        engine.step();
        if (!request->call) {
            for (const engine::GizmoShape& shape : engine::Gizmos::lastFrame()) {
                printShape(shape, out);
            }
            return 0;
        }
        // Looked up after the two frames, so the path is matched against the hierarchy as it
        // stands then.
        engine::GameObject* object = findByPath(request->object);
        if (object == nullptr) {
            return refuse(err, "no object '" + request->object + "' in " + scene->name);
        }
        // Marks the end of what loading and the first frames logged, which keeps those lines out
        // of the command's answer.
        const std::size_t from = log.size();
        if (!object->sendMessage(request->command)) {
            return refuse(err, "no component of '" + request->object + "' has the command '" + request->command + "'");
        }
        log.print(from, out);
        // A stepped frame may destroy the object, so it is held through a Ref and asked for again
        // after each step instead of using the raw pointer.
        const engine::Ref<engine::GameObject> watched(*object);
        for (int frame = 1; frame <= request->frames; ++frame) {
            // A new mark for each frame puts the lines logged in that frame directly before its
            // pose line.
            const std::size_t before = log.size();
            engine.step();
            log.print(before, out);
            if (const engine::GameObject* still = watched.get()) {
                const engine::Transform& pose = still->transform();
                out << "frame=" << frame << " position=" << vec(pose.localPosition())
                    << " rotation=" << vec(engine::Transform::toEuler(pose.localRotation())) << "\n";
            } else {
                // Losing the object ends the loop early but is a valid outcome: the exit code is
                // still 0.
                out << "frame=" << frame << " the object is gone\n";
                break;
            }
        }
        return 0;
    } catch (const engine::ContentError& failure) {
        return refuse(err, failure.what());
    }
}

} // namespace app
