#pragma once

#include "engine/Color.h"
#include "engine/FieldCodec.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture;

// A shader name with named properties (floats, colours, vectors, textures), as data. Shared between renderers
// through shared_ptr; Renderer::material() makes a renderer its own copy.
class Material {
public:
    explicit Material(std::string shader = "Standard", std::string name = {});
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // The shared material of that name from the asset table ("materials": {"name": {"shader", "floats",
    // "colors", "textures"}}); nullptr and a log line when missing.
    [[nodiscard]] static std::shared_ptr<Material> find(std::string_view name);
    // A copy with the same properties, named "<name> (Instance)".
    [[nodiscard]] std::shared_ptr<Material> clone() const;

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& shader() const noexcept { return shader_; }
    void setShader(std::string shader) { shader_ = std::move(shader); }

    void setFloat(std::string_view property, float value);
    // 0 when never set.
    [[nodiscard]] float getFloat(std::string_view property) const;
    void setInt(std::string_view property, int value) { setFloat(property, static_cast<float>(value)); }
    [[nodiscard]] int getInt(std::string_view property) const { return static_cast<int>(getFloat(property)); }
    void setColor(std::string_view property, const Color& color);
    // White when never set.
    [[nodiscard]] Color getColor(std::string_view property) const;
    void setVector(std::string_view property, const glm::vec4& value);
    [[nodiscard]] glm::vec4 getVector(std::string_view property) const;
    void setTexture(std::string_view property, std::shared_ptr<Texture> texture);
    [[nodiscard]] std::shared_ptr<Texture> getTexture(std::string_view property) const;
    [[nodiscard]] bool hasProperty(std::string_view property) const;

    // "_Color", "_MainTex" and its scale/offset "_MainTex_ST" (x, y scale; z, w offset).
    [[nodiscard]] Color color() const { return getColor("_Color"); }
    void setColor(const Color& color) { setColor("_Color", color); }
    [[nodiscard]] std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> texture) { setTexture("_MainTex", std::move(texture)); }
    [[nodiscard]] glm::vec2 mainTextureOffset() const;
    void setMainTextureOffset(const glm::vec2& offset);
    [[nodiscard]] glm::vec2 mainTextureScale() const;
    void setMainTextureScale(const glm::vec2& scale);

    [[nodiscard]] const std::map<std::string, float, std::less<>>& floats() const noexcept { return floats_; }
    [[nodiscard]] const std::map<std::string, Color, std::less<>>& colors() const noexcept { return colors_; }
    [[nodiscard]] const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const noexcept {
        return textures_;
    }

private:
    std::string shader_;
    std::string name_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, glm::vec4, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

// Per-renderer property overrides on a shared material.
class MaterialPropertyBlock {
public:
    void setFloat(std::string_view property, float value) { floats_.insert_or_assign(std::string(property), value); }
    [[nodiscard]] float getFloat(std::string_view property) const;
    void setColor(std::string_view property, const Color& color) {
        colors_.insert_or_assign(std::string(property), color);
    }
    [[nodiscard]] Color getColor(std::string_view property) const;
    void setVector(std::string_view property, const glm::vec4& value) {
        vectors_.insert_or_assign(std::string(property), value);
    }
    [[nodiscard]] glm::vec4 getVector(std::string_view property) const;
    void setTexture(std::string_view property, std::shared_ptr<Texture> texture) {
        textures_.insert_or_assign(std::string(property), std::move(texture));
    }
    [[nodiscard]] std::shared_ptr<Texture> getTexture(std::string_view property) const;
    [[nodiscard]] bool hasProperty(std::string_view property) const;
    [[nodiscard]] bool isEmpty() const noexcept {
        return floats_.empty() && colors_.empty() && vectors_.empty() && textures_.empty();
    }
    void clear() noexcept {
        floats_.clear();
        colors_.clear();
        vectors_.clear();
        textures_.clear();
    }

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, glm::vec4, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

// Authored as the material's name in the asset table; null stays empty.
template <> struct FieldCodec<std::shared_ptr<Material>> : PlainCopy<std::shared_ptr<Material>> {
    static void read(const nlohmann::json& value, std::shared_ptr<Material>& out, FieldReadContext& context);
};
// Authored as the texture's name in the asset table; null stays empty.
template <> struct FieldCodec<std::shared_ptr<Texture>> : PlainCopy<std::shared_ptr<Texture>> {
    static void read(const nlohmann::json& value, std::shared_ptr<Texture>& out, FieldReadContext& context);
};

} // namespace engine
