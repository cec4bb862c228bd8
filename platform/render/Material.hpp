#pragma once
#include <map>
#include <string>
#include <string_view>

class Archive;

// A renderer's own material: a shader name and its parameters. The sprite shaders:
//   "Sprites/Default"       plain drawing
//   "Sprites/StencilWrite"  draws, and marks its pixels with the reference "_StencilMask"
//   "Sprites/StencilMasked" draws only on pixels marked with its "_StencilMask" this frame
class Material {
public:
    static constexpr const char* kDefault = "Sprites/Default";
    static constexpr const char* kStencilWrite = "Sprites/StencilWrite";
    static constexpr const char* kStencilMasked = "Sprites/StencilMasked";

    std::string shader = kDefault;

    bool HasProperty(std::string_view name) const;
    void SetInt(std::string_view name, int value) { ints_[std::string(name)] = value; }
    int GetInt(std::string_view name) const;
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    float GetFloat(std::string_view name) const;

    // The stencil reference this material writes or tests; 0 when its shader does neither.
    int stencilWrite() const;
    int stencilTest() const;

    void Fields(Archive& a);

private:
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
};
