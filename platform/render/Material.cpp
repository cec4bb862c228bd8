/*
 * Keeps a material's parameters by name and derives its stencil role from the shader name, so a
 * stored mask takes effect only under a stencil shader. Parameters that were not set read as 0.
 */
#include "platform/render/Material.hpp"

#include "platform/core/Archive.hpp"

namespace {
bool IsStencilShader(const std::string& s) { return s == Material::kStencilWrite || s == Material::kStencilMasked; }
}  // namespace

bool Material::HasProperty(std::string_view name) const {
    // A stencil shader has the mask even before it is set; GetInt then gives 0.
    if (name == "_StencilMask" && IsStencilShader(shader)) return true;
    return ints_.find(name) != ints_.end() || floats_.find(name) != floats_.end();
}

int Material::GetInt(std::string_view name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

int Material::stencilWrite() const { return shader == kStencilWrite ? GetInt("_StencilMask") : 0; }
int Material::stencilTest() const { return shader == kStencilMasked ? GetInt("_StencilMask") : 0; }

void Material::Fields(Archive& a) {
    int mask = GetInt("_StencilMask");
    a("shader", shader)("_StencilMask", mask);
    // Stored even when the shader is the default one, so HasProperty finds the mask after a read.
    if (a.reading()) SetInt("_StencilMask", mask);
    if (a.reading() && shader != kDefault && !IsStencilShader(shader)) a.Fail("unknown shader '" + shader + "'");
}
