#pragma once

#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// An off-screen target as data: size, depth bits and whether it was created; blits into it are recorded.
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 0, std::string format = "Default");

    [[nodiscard]] int depth() const noexcept { return depth_; }
    [[nodiscard]] const std::string& format() const noexcept { return format_; }
    [[nodiscard]] bool isCreated() const noexcept { return created_; }
    void create() noexcept { created_ = true; }
    void release() noexcept { created_ = false; }

private:
    int depth_;
    std::string format_;
    bool created_ = false;
};

class Material;

struct BlitRecord {
    std::shared_ptr<const Texture> source;
    std::shared_ptr<const RenderTexture> destination; // null: the screen
    std::shared_ptr<const Material> material;         // null: a plain copy
    // The material's floats as they were at the blit (they are often changed between blits).
    std::vector<std::pair<std::string, float>> floats;
};

// Screen and texture copies, recorded per engine for tests.
class Graphics {
public:
    static void blit(std::shared_ptr<const Texture> source, std::shared_ptr<const RenderTexture> destination,
                     std::shared_ptr<const Material> material = nullptr);
    [[nodiscard]] static const std::vector<BlitRecord>& blits();
    static void clearRecord();
};

} // namespace engine
