#pragma once

#include "engine/FieldCodec.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A sound from the clip manifest (content/audio/clips.json: [{"path": "sound/...", "length": seconds}]).
class AudioClip {
public:
    AudioClip(std::string path, float length) : path_(std::move(path)), length_(length) {}
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The clip at that resource path, one shared instance per engine; nullptr and a log line when the manifest
    // has no such clip. Paths are looked up, never opened as files.
    [[nodiscard]] static std::shared_ptr<const AudioClip> load(std::string_view path);
    [[nodiscard]] static bool exists(std::string_view path);

    [[nodiscard]] const std::string& path() const noexcept { return path_; }
    // The last part of the path, as the clip's name.
    [[nodiscard]] std::string name() const;
    [[nodiscard]] float length() const noexcept { return length_; }

private:
    std::string path_;
    float length_;
};

// Authored as the clip's resource path; null stays empty.
template <> struct FieldCodec<std::shared_ptr<const AudioClip>> : PlainCopy<std::shared_ptr<const AudioClip>> {
    static void read(const nlohmann::json& value, std::shared_ptr<const AudioClip>& out, FieldReadContext& context);
};

} // namespace engine
