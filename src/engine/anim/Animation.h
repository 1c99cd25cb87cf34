#pragma once

#include "engine/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComponentDescriptor;

// The legacy clip player: named clips with lengths (from the asset table's "clips" or added in code), one
// playing at a time, timed in game time.
class Animation final : public Component {
public:
    static void describe(ComponentDescriptor& descriptor);

    void addClip(std::string name, float length, bool loop = false);
    [[nodiscard]] bool hasClip(std::string_view name) const;
    [[nodiscard]] float clipLength(std::string_view name) const;

    // The default clip when empty; false (and a log line) when the clip is unknown.
    bool play(std::string_view name = {});
    void stop() noexcept { playing_.clear(); }
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] bool isPlaying(std::string_view name) const;
    [[nodiscard]] const std::string& playingClip() const noexcept { return playing_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { stop(); }

private:
    struct Clip {
        std::string name;
        float length = 0.0f;
        bool loop = false;
    };
    [[nodiscard]] const Clip* find(std::string_view name) const;

    std::vector<std::string> clipNames_; // authored: names in the asset table
    std::string defaultClip_;
    bool playAutomatically_ = true;
    std::vector<Clip> clips_;
    std::string playing_;
    double started_ = 0.0;
    bool loaded_ = false;
};

} // namespace engine
