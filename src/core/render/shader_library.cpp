// The game's built-in looks. Every fragment stage gets the same prelude: the interpolated texture
// coordinate and colour, the main texture, "_Color", the time in seconds and the target size in pixels.
#include <map>

#include "core/log.h"
#include "core/render/shader.h"

namespace pel {
namespace {

const char* kPrelude = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Time;
uniform vec2 _ScreenSize;
)";

// Plain sprites, text, tiles and meshes: texture times vertex colour times "_Color", blended.
const char* kSprite = R"(
void main() {
    vec4 c = texture(_MainTex, vUV) * vColor * _Color;
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// Pixel-art transparency: alpha picks which texels of a 4x4 ordered pattern are drawn; the rest are left
// out, so nothing is ever half see-through. The pattern is fixed to the texture's own pixels, so it moves
// with the sprite and keeps its size at any zoom.
const char* kSpriteDither = R"(
float Bayer4(ivec2 p) {
    const float m[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0,
                                  3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
    return (m[(p.y & 3) * 4 + (p.x & 3)] + 0.5) / 16.0;
}
void main() {
    vec4 c = texture(_MainTex, vUV) * vColor * _Color;
    ivec2 texel = ivec2(floor(vUV * vec2(textureSize(_MainTex, 0))));
    if (c.a < Bayer4(texel)) discard;
    fragColor = vec4(c.rgb, 1.0);
}
)";

// The water surface: shows the reflection texture over the water colour. Reflected pixels darker than
// "_CutoutLow" show plain water; the rest mix in by "_Blend" (0 water only, 1 reflection only). A cutout
// above 1 so turns the reflection off entirely.
const char* kWater = R"(
uniform float _CutoutLow;
uniform float _Blend;
void main() {
    vec4 r = texture(_MainTex, vUV);
    vec4 base = _Color * vColor;
    float lum = max(r.r, max(r.g, r.b)) * r.a;
    vec3 rgb = lum < _CutoutLow ? base.rgb : mix(base.rgb, r.rgb, _Blend);
    fragColor = vec4(rgb, base.a);
}
)";

// Light shafts and rain sheets: the texture slides by ("_ScrollX", "_ScrollY") texture widths per second.
// Give the texture TextureWrap::Repeat.
const char* kScrolling = R"(
uniform float _ScrollX;
uniform float _ScrollY;
void main() {
    vec2 uv = vUV + vec2(_ScrollX, _ScrollY) * _Time;
    vec4 c = texture(_MainTex, uv) * vColor * _Color;
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// Heat haze and water: samples a copy of the frame behind the quad. The mesh's texture coordinates are
// screen positions (0..1), which the caller may already wobble; "_WobbleAmp" adds a sine wobble of its own,
// and "_ScreenUV" = 1 ignores the mesh coordinates and uses the pixel's own screen position.
const char* kRefraction = R"(
uniform sampler2D _GrabTexture;
uniform float _WobbleAmp;
uniform float _WobbleFreq;
uniform float _ScreenUV;
void main() {
    vec2 uv = mix(vUV, gl_FragCoord.xy / _ScreenSize, _ScreenUV);
    uv += _WobbleAmp * vec2(sin(uv.y * _WobbleFreq + _Time * 3.0), sin(uv.x * _WobbleFreq + _Time * 2.3));
    vec4 g = texture(_GrabTexture, uv);
    fragColor = vec4(g.rgb * _Color.rgb * vColor.rgb, _Color.a * vColor.a);
}
)";

// A picture the renderer made itself, copied onto the target as it is: no blending and no cut-out, which
// lets a software rasterizer fill whole tiles at once.
const char* kPictureCopy = R"(
void main() {
    fragColor = texture(_MainTex, vUV);
}
)";

ShaderProperty F(const char* n, float v) { return {n, PropertyType::Float, v, {}}; }
ShaderProperty C(const char* n, Color c) { return {n, PropertyType::Color, 0, c}; }

std::shared_ptr<Shader> Make(const std::string& name) {
    const Color white{1, 1, 1, 1};
    if (name == "Sprite")
        return std::make_shared<Shader>(name, std::string(kPrelude) + kSprite, std::vector{C("_Color", white)});
    if (name == "Sprite Dither")
        return std::make_shared<Shader>(name, std::string(kPrelude) + kSpriteDither, std::vector{C("_Color", white)},
                                        BlendMode::Opaque);
    if (name == "Water")
        return std::make_shared<Shader>(
            name, std::string(kPrelude) + kWater,
            std::vector{C("_Color", {0.16f, 0.28f, 0.45f, 1}), F("_CutoutLow", 0.2f), F("_Blend", 0.5f)});
    if (name == "Scrolling UV")
        return std::make_shared<Shader>(name, std::string(kPrelude) + kScrolling,
                                        std::vector{C("_Color", white), F("_ScrollX", 0), F("_ScrollY", 0)});
    // The renderer's own, not a look content can name (it is not in BuiltInNames).
    if (name == "Picture Copy")
        return std::make_shared<Shader>(name, std::string(kPrelude) + kPictureCopy, std::vector<ShaderProperty>{},
                                        BlendMode::Opaque);
    if (name == "Refraction")
        return std::make_shared<Shader>(
            name, std::string(kPrelude) + kRefraction,
            std::vector{C("_Color", {1, 1, 1, 0.3f}), F("_WobbleAmp", 0), F("_WobbleFreq", 40), F("_ScreenUV", 0)},
            BlendMode::Alpha, true);
    return nullptr;
}

}  // namespace

const std::vector<std::string>& Shader::BuiltInNames() {
    static const std::vector<std::string> names = {"Sprite", "Sprite Dither", "Water", "Scrolling UV", "Refraction"};
    return names;
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Shader>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    std::shared_ptr<Shader> s = Make(name);
    if (!s) {
        Log::Warning("render: unknown shader \"" + name + "\"; using \"Sprite\"");
        return Find("Sprite");
    }
    cache.emplace(name, s);
    return s;
}

}  // namespace pel
