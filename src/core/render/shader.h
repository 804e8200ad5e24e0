#pragma once
// A GL program for one look. Every shader shares the vertex stage (position, texture coordinate, colour)
// and brings its own fragment stage, a blend mode and the properties it reads with their defaults.
// Compiled lazily in the current context; a shader that fails to compile says so once, naming itself,
// and the renderer draws with the plain sprite shader instead.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/math.h"

namespace pel {

enum class BlendMode {
    Alpha,     // straight alpha over what is there
    Opaque,    // no blending; the shader may discard (dither, cutout)
    Additive,  // light
};

enum class PropertyType { Float, Color, Texture };

struct ShaderProperty {
    std::string name;
    PropertyType type = PropertyType::Float;
    float floatValue = 0;
    Color colorValue{1, 1, 1, 1};
};

class Shader {
public:
    Shader(std::string name, std::string fragmentSource, std::vector<ShaderProperty> properties,
           BlendMode blend = BlendMode::Alpha, bool readsScreen = false);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // The built-in looks: "Sprite", "Sprite Dither", "Water", "Scrolling UV", "Refraction".
    // Unknown names log a warning and give "Sprite".
    static std::shared_ptr<Shader> Find(const std::string& name);
    static const std::vector<std::string>& BuiltInNames();

    const std::string& name() const { return name_; }
    BlendMode blend() const { return blend_; }
    // True for shaders that sample a copy of the frame behind them ("_GrabTexture").
    bool readsScreen() const { return readsScreen_; }
    const std::vector<ShaderProperty>& properties() const { return properties_; }

    // Compiles on first use; false (and nothing bound) when the program could not be built.
    bool Use();
    bool failed() const { return failed_; }
    // -1 when the program has no such uniform.
    int Location(const std::string& uniform);

    // The shared vertex stage, for tools and tests.
    static const char* VertexSource();

private:
    bool Compile();
    std::string name_;
    std::string fragment_;
    std::vector<ShaderProperty> properties_;
    BlendMode blend_;
    bool readsScreen_;
    uint32_t program_ = 0;
    uint32_t generation_ = 0;
    bool failed_ = false;
    std::unordered_map<std::string, int> locations_;
};

using ShaderPtr = std::shared_ptr<Shader>;

}  // namespace pel
