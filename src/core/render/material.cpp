/*
 * Keeps the values a shader is drawn with in three maps keyed by property name. The constructor
 * fills them from the shader's declared properties, and the setters then overwrite or add entries
 * without checking the shader. The float and colour getters fall back to a default and report the
 * gap through WarnMissing.
 */
#include "core/render/material.h"

#include <set>

#include "core/log.h"

namespace pel {

Material::Material(ShaderPtr shader, std::string name)
    : shader_(shader ? std::move(shader) : Shader::Find("Sprite")), name_(std::move(name)) {
    for (const ShaderProperty& p : shader_->properties()) {
        switch (p.type) {
            case PropertyType::Float: floats_[p.name] = p.floatValue; break;
            case PropertyType::Color: colors_[p.name] = p.colorValue; break;
            case PropertyType::Texture: textures_[p.name] = nullptr; break;
        }
    }
    // Guarantees the tint exists even if the shader does not declare it, so color() on a new
    // material returns white without a warning.
    if (!colors_.count("_Color")) colors_["_Color"] = Color{1, 1, 1, 1};
}

std::shared_ptr<Material> Material::Create(const std::string& shaderName, std::string name) {
    return std::make_shared<Material>(Shader::Find(shaderName), name.empty() ? shaderName : std::move(name));
}

// Copies the value maps, so later Set calls on the clone leave this material alone; the shader and
// textures stay shared through their pointers.
std::shared_ptr<Material> Material::Clone() const { return std::make_shared<Material>(*this); }

bool Material::HasProperty(const std::string& n) const {
    return floats_.count(n) || colors_.count(n) || textures_.count(n);
}

void Material::SetFloat(const std::string& n, float v) { floats_[n] = v; }
void Material::SetColor(const std::string& n, Color c) { colors_[n] = c; }
void Material::SetTexture(const std::string& n, TexturePtr t) { textures_[n] = std::move(t); }

void Material::WarnMissing(const std::string& n, const char* kind) const {
    // Shared by all materials and keyed by shader and property, so a second material of the same
    // shader stays quiet about the same name.
    static std::set<std::string> warned;
    const std::string key = shader_->name() + "/" + n;
    if (warned.insert(key).second)
        Log::Warning("render: material \"" + name_ + "\" (shader \"" + shader_->name() + "\") has no " + kind + " \"" +
                     n + "\"");
}

float Material::GetFloat(const std::string& n) const {
    auto it = floats_.find(n);
    if (it != floats_.end()) return it->second;
    WarnMissing(n, "float");
    return 0;
}

Color Material::GetColor(const std::string& n) const {
    auto it = colors_.find(n);
    if (it != colors_.end()) return it->second;
    WarnMissing(n, "colour");
    return {1, 1, 1, 1};
}

TexturePtr Material::GetTexture(const std::string& n) const {
    auto it = textures_.find(n);
    // No warning here: a declared texture also starts as null, so callers must handle null either
    // way.
    return it != textures_.end() ? it->second : nullptr;
}

}  // namespace pel
