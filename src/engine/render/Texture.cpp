/*
 * Looks up textures by name through a per-engine cache, sets up render textures and records blits
 * in RenderState. Only names, sizes and shared pointers are handled; no pixels are read or copied.
 * Each blit record shares ownership of its textures and material, so they stay alive until the
 * record is dropped.
 */
#include "engine/render/Texture.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderState.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
// Anything but an integer from 0 to 65536 reads as 0: 256 is kept, while 70000, -1 and 2.5 give 0.
// The type is tested before get(), which throws on a string.
int readSize(const nlohmann::json& entry, const char* key) {
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_number_integer() || found->get<long long>() < 0 ||
        found->get<long long>() > 65536) {
        return 0;
    }
    return found->get<int>();
}
} // namespace

std::shared_ptr<Texture> Texture::find(std::string_view name) {
    if (!Engine::exists()) {
        return nullptr;
    }
    detail::RenderState& state = detail::RenderState::get();
    if (auto cached = state.textures.find(name); cached != state.textures.end()) {
        return cached->second;
    }
    const nlohmann::json* entry = Engine::current().assets().find("textures", name);
    // A miss is not cached, so each later request looks again and logs again.
    if (entry == nullptr) {
        Log::error("Texture \"", name, "\" is not in the asset table");
        return nullptr;
    }
    int width = 0;
    int height = 0;
    if (entry->is_object()) {
        width = readSize(*entry, "width");
        height = readSize(*entry, "height");
    }
    auto texture = std::make_shared<Texture>(std::string(name), width, height);
    state.textures.emplace(std::string(name), texture);
    return texture;
}

RenderTexture::RenderTexture(int width, int height, int depthBits, std::string format)
    : Texture("RenderTexture", std::max(width, 1), std::max(height, 1)), depth_(depthBits), format_(std::move(format)) {
}

void Graphics::blit(std::shared_ptr<const Texture> source, std::shared_ptr<const RenderTexture> destination,
                    std::shared_ptr<const Material> material) {
    BlitRecord record{std::move(source), std::move(destination), material, {}};
    if (material) {
        for (const auto& [name, value] : material->floats()) {
            record.floats.emplace_back(name, value);
        }
    }
    // Image effects blit every frame: the record keeps the most recent ones only.
    constexpr std::size_t kKeptBlits = 4096;
    std::vector<BlitRecord>& blits = detail::RenderState::get().blits;
    // At 4096 records the oldest 2048 go in one step, leaving 2049 after the push, so the cost of
    // shifting is not paid on each blit.
    if (blits.size() >= kKeptBlits) {
        blits.erase(blits.begin(), blits.begin() + kKeptBlits / 2);
    }
    blits.push_back(std::move(record));
}

// This is the live list: a later blit() or clearRecord() can invalidate references to its records.
const std::vector<BlitRecord>& Graphics::blits() {
    return detail::RenderState::get().blits;
}

void Graphics::clearRecord() {
    detail::RenderState::get().blits.clear();
}

} // namespace engine
