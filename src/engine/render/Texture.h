#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A texture as data: its name and size. Loaded by name from the asset table ("textures": {"name": {"width",
// "height"}}), one shared instance per name in an engine.
class Texture {
public:
    Texture(std::string name, int width, int height) : name_(std::move(name)), width_(width), height_(height) {}
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // nullptr (and a log line) when the asset table has no such texture.
    [[nodiscard]] static std::shared_ptr<Texture> find(std::string_view name);

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] int width() const noexcept { return width_; }
    [[nodiscard]] int height() const noexcept { return height_; }

protected:
    void resize(int width, int height) noexcept {
        width_ = width;
        height_ = height;
    }

private:
    std::string name_;
    int width_;
    int height_;
};

} // namespace engine
