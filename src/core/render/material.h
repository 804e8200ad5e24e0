#pragma once
// A material: a shader plus named float, colour and texture values. Renderers share a material to batch
// together; a renderer that needs its own values (a pulsing "_Color") takes a copy with Clone().
// Setting a property the shader does not read is allowed (it is stored and ignored by GL).
#include <map>
#include <memory>
#include <string>

#include "core/math.h"
#include "core/render/shader.h"
#include "core/render/texture.h"

namespace pel {

class Material {
public:
    explicit Material(ShaderPtr shader, std::string name = {});
    // A material of a built-in shader by name (see Shader::Find).
    static std::shared_ptr<Material> Create(const std::string& shaderName, std::string name = {});
    std::shared_ptr<Material> Clone() const;

    const std::string& name() const { return name_; }
    const ShaderPtr& shader() const { return shader_; }

    bool HasProperty(const std::string& n) const;
    void SetFloat(const std::string& n, float v);
    // 0 (with one warning per name) when the material has no such float.
    float GetFloat(const std::string& n) const;
    void SetColor(const std::string& n, Color c);
    // White (with one warning per name) when there is no such colour.
    Color GetColor(const std::string& n) const;
    void SetTexture(const std::string& n, TexturePtr t);
    TexturePtr GetTexture(const std::string& n) const;

    // "_Color", the tint every built-in shader applies.
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    // "_MainTex": what meshes draw with (sprites always use their own texture).
    TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(TexturePtr t) { SetTexture("_MainTex", std::move(t)); }

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, TexturePtr>& textures() const { return textures_; }

private:
    void WarnMissing(const std::string& n, const char* kind) const;
    ShaderPtr shader_;
    std::string name_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, TexturePtr> textures_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace pel
