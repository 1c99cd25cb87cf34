/*
 * Tracks which of a component's named clips counts as playing, using only clip lengths and a start
 * time. Awake turns the authored names into clips_ entries, OnEnable may then start the default
 * clip, and play records a name in playing_ and the current game time in started_. Nothing
 * advances per frame: isPlaying compares the clock with started_ when asked. A clip that has run
 * out therefore stays in playing_ until stop or another play.
 */
#include "engine/anim/Animation.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

REGISTER_COMPONENT(Animation);

void Animation::describe(ComponentDescriptor& d) {
    d.field("clips", &Animation::clipNames_)
        .field("clip", &Animation::defaultClip_)
        .field("playAutomatically", &Animation::playAutomatically_);
}

void Animation::Awake() {
    // A repeated Awake must not reload the table, since that would overwrite lengths changed
    // through addClip.
    if (loaded_) {
        return;
    }
    loaded_ = true;
    for (const std::string& name : clipNames_) {
        const nlohmann::json* entry = Engine::current().assets().find("clips", name);
        // The default iterator only fills in when entry is null or not an object; the check below
        // tests those cases first, so it is never compared or read.
        const auto length =
            entry != nullptr && entry->is_object() ? entry->find("length") : nlohmann::json::const_iterator{};
        if (entry == nullptr || !entry->is_object() || length == entry->end() || !length->is_number() ||
            length->get<double>() < 0.0) {
            Log::error("Animation on \"", gameObject().name(), "\": clip \"", name,
                       "\" is not in the asset table with a length");
            continue;
        }
        const auto loop = entry->find("loop");
        addClip(name, length->get<float>(), loop != entry->end() && loop->is_boolean() && loop->get<bool>());
    }
    // With no authored default, the first clip held becomes the default.
    if (defaultClip_.empty() && !clips_.empty()) {
        defaultClip_ = clips_.front().name;
    }
}

void Animation::OnEnable() {
    // Testing hasClip first keeps an unknown default from logging an error on enable.
    if (playAutomatically_ && !defaultClip_.empty() && hasClip(defaultClip_)) {
        play(defaultClip_);
    }
}

void Animation::addClip(std::string name, float length, bool loop) {
    // Adding a known name updates that clip in place, so names stay unique and find has one match.
    for (Clip& clip : clips_) {
        if (clip.name == name) {
            clip.length = std::max(length, 0.0f);
            clip.loop = loop;
            return;
        }
    }
    clips_.push_back({std::move(name), std::max(length, 0.0f), loop});
}

const Animation::Clip* Animation::find(std::string_view name) const {
    for (const Clip& clip : clips_) {
        if (clip.name == name) {
            return &clip;
        }
    }
    return nullptr;
}

bool Animation::hasClip(std::string_view name) const {
    return find(name) != nullptr;
}

float Animation::clipLength(std::string_view name) const {
    const Clip* clip = find(name);
    return clip != nullptr ? clip->length : 0.0f;
}

bool Animation::play(std::string_view name) {
    // The copy is made before playing_ changes, so name may be a view of playing_ itself.
    const std::string wanted(name.empty() ? std::string_view(defaultClip_) : name);
    if (find(wanted) == nullptr) {
        Log::error("Animation on \"", gameObject().name(), "\": no clip \"", wanted, "\"");
        return false;
    }
    playing_ = wanted;
    started_ = Time::timeAsDouble();
    return true;
}

bool Animation::isPlaying() const {
    const Clip* clip = playing_.empty() ? nullptr : find(playing_);
    if (clip == nullptr) {
        return false;
    }
    // A clip of length 2 started at 10 plays at 11.9 and has ended at 12; a looping clip ignores
    // the clock.
    return clip->loop || Time::timeAsDouble() - started_ < clip->length;
}

bool Animation::isPlaying(std::string_view name) const {
    return playing_ == name && isPlaying();
}

} // namespace engine
