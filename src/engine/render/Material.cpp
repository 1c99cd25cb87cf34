/*
 * Turns named entries of the asset table into shared materials and answers property lookups on
 * them. A search by name tries the cache in RenderState first; on a miss it fills a new Material
 * from the JSON entry through the ordinary setters and caches it, so later callers get the same
 * object and see each other's edits. Properties live in one map per kind, and a getter gives a
 * default for a name that was never set. The field codecs at the end pass the same cached lookups
 * to content loading.
 */
#include "engine/render/Material.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/RenderState.h"
#include "engine/render/Texture.h"
#include <nlohmann/json.hpp>

namespace engine {

Material::Material(std::string shader, std::string name) : shader_(std::move(shader)), name_(std::move(name)) {}

std::shared_ptr<Material> Material::find(std::string_view name) {
    // Without an engine there is neither a cache nor an asset table to search, so this case gives
    // null without a log line.
    if (!Engine::exists()) {
        return nullptr;
    }
    detail::RenderState& state = detail::RenderState::get();
    if (auto cached = state.materials.find(name); cached != state.materials.end()) {
        return cached->second;
    }
    const nlohmann::json* entry = Engine::current().assets().find("materials", name);
    // A miss is not cached, so asking again for the same absent name searches and logs again.
    if (entry == nullptr) {
        Log::error("Material \"", name, "\" is not in the asset table");
        return nullptr;
    }
    // "Standard" remains the shader when the entry has no "shader" string. An entry that is not an
    // object still gives a usable material with no properties set.
    auto material = std::make_shared<Material>("Standard", std::string(name));
    if (entry->is_object()) {
        if (auto shader = entry->find("shader"); shader != entry->end() && shader->is_string()) {
            material->setShader(shader->get<std::string>());
        }
        if (auto floats = entry->find("floats"); floats != entry->end() && floats->is_object()) {
            for (const auto& [key, value] : floats->items()) {
                if (value.is_number()) {
                    material->setFloat(key, value.get<float>());
                } else {
                    Log::error("Material \"", name, "\": float \"", key, "\" is not a number");
                }
            }
        }
        if (auto colors = entry->find("colors"); colors != entry->end() && colors->is_object()) {
            for (const auto& [key, value] : colors->items()) {
                // The try sits inside the loop so that one malformed colour loses only its own
                // property; the remaining colours and the textures still load.
                try {
                    Color color;
                    FieldReadContext context;
                    context.file = "assets.json";
                    context.object = "materials/" + std::string(name);
                    context.field = key;
                    readColor(value, color, context);
                    material->setColor(key, color);
                } catch (const ContentError& error) {
                    Log::error(error.what());
                }
            }
        }
        if (auto textures = entry->find("textures"); textures != entry->end() && textures->is_object()) {
            for (const auto& [key, value] : textures->items()) {
                if (value.is_string()) {
                    material->setTexture(key, Texture::find(value.get<std::string>()));
                }
            }
        }
    }
    // Cached only once it is filled in. The cache holds a reference of its own, so the material
    // outlives the callers that drop theirs.
    state.materials.emplace(std::string(name), material);
    return material;
}

// The maps are copied, so later property changes on either material stay apart. The textures map
// copies pointers, so both still refer to the same Texture objects.
std::shared_ptr<Material> Material::clone() const {
    auto copy = std::make_shared<Material>(shader_, name_ + " (Instance)");
    copy->floats_ = floats_;
    copy->colors_ = colors_;
    copy->vectors_ = vectors_;
    copy->textures_ = textures_;
    return copy;
}

void Material::setFloat(std::string_view property, float value) {
    floats_.insert_or_assign(std::string(property), value);
}
float Material::getFloat(std::string_view property) const {
    const auto found = floats_.find(property);
    return found != floats_.end() ? found->second : 0.0f;
}
void Material::setColor(std::string_view property, const Color& color) {
    colors_.insert_or_assign(std::string(property), color);
}
Color Material::getColor(std::string_view property) const {
    const auto found = colors_.find(property);
    return found != colors_.end() ? found->second : Color::white();
}
void Material::setVector(std::string_view property, const glm::vec4& value) {
    vectors_.insert_or_assign(std::string(property), value);
}
glm::vec4 Material::getVector(std::string_view property) const {
    const auto found = vectors_.find(property);
    return found != vectors_.end() ? found->second : glm::vec4(0.0f);
}
void Material::setTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    textures_.insert_or_assign(std::string(property), std::move(texture));
}
std::shared_ptr<Texture> Material::getTexture(std::string_view property) const {
    const auto found = textures_.find(property);
    return found != textures_.end() ? found->second : nullptr;
}
// Tells a property that was set from one that merely reads as its default. A texture set to null
// counts as present, since the key is in the map.
bool Material::hasProperty(std::string_view property) const {
    return floats_.contains(property) || colors_.contains(property) || vectors_.contains(property) ||
           textures_.contains(property);
}

glm::vec2 Material::mainTextureOffset() const {
    const auto found = vectors_.find(std::string_view("_MainTex_ST"));
    return found != vectors_.end() ? glm::vec2(found->second.z, found->second.w) : glm::vec2(0.0f);
}
void Material::setMainTextureOffset(const glm::vec2& offset) {
    // Scale and offset share one vector, so the half that is not changing has to be read back
    // first. With a scale of (2, 2), setting the offset to (0.5, 0) stores (2, 2, 0.5, 0).
    const glm::vec2 scale = mainTextureScale();
    setVector("_MainTex_ST", {scale.x, scale.y, offset.x, offset.y});
}
glm::vec2 Material::mainTextureScale() const {
    const auto found = vectors_.find(std::string_view("_MainTex_ST"));
    // An unset scale reads as 1, not as the zero that getVector gives, so setting only an offset
    // does not shrink the texture coordinates to a point.
    return found != vectors_.end() ? glm::vec2(found->second.x, found->second.y) : glm::vec2(1.0f);
}
void Material::setMainTextureScale(const glm::vec2& scale) {
    const glm::vec2 offset = mainTextureOffset();
    setVector("_MainTex_ST", {scale.x, scale.y, offset.x, offset.y});
}

float MaterialPropertyBlock::getFloat(std::string_view property) const {
    const auto found = floats_.find(property);
    return found != floats_.end() ? found->second : 0.0f;
}
// An override that was never set reads as clear here, while Material::getColor gives white. Use
// hasProperty to tell whether the block overrides a colour at all.
Color MaterialPropertyBlock::getColor(std::string_view property) const {
    const auto found = colors_.find(property);
    return found != colors_.end() ? found->second : Color::clear();
}
glm::vec4 MaterialPropertyBlock::getVector(std::string_view property) const {
    const auto found = vectors_.find(property);
    return found != vectors_.end() ? found->second : glm::vec4(0.0f);
}
std::shared_ptr<Texture> MaterialPropertyBlock::getTexture(std::string_view property) const {
    const auto found = textures_.find(property);
    return found != textures_.end() ? found->second : nullptr;
}
bool MaterialPropertyBlock::hasProperty(std::string_view property) const {
    return floats_.contains(property) || colors_.contains(property) || vectors_.contains(property) ||
           textures_.contains(property);
}

void FieldCodec<std::shared_ptr<Material>>::read(const nlohmann::json& value, std::shared_ptr<Material>& out,
                                                 FieldReadContext& context) {
    // Material::find as the lookup means that fields naming the same material share one cached
    // object; clone it before changing it for a single user.
    readAssetByName(value, out, context, Material::find, "material", "asset table");
}

void FieldCodec<std::shared_ptr<Texture>>::read(const nlohmann::json& value, std::shared_ptr<Texture>& out,
                                                FieldReadContext& context) {
    readAssetByName(value, out, context, Texture::find, "texture", "asset table");
}

} // namespace engine
