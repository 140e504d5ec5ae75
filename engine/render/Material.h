#pragma once

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/TweenTargets.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class ShaderKind
{
    Lit,
    Unlit,
    Sky
};

template <> struct EnumNames<ShaderKind>
{
    static constexpr std::pair<const char*, ShaderKind> names[] = {
        {"Lit", ShaderKind::Lit}, {"Unlit", ShaderKind::Unlit}, {"Sky", ShaderKind::Sky}};
};

// A shader with its colour and named properties. Renderers share materials until one asks for its own copy,
// so changing a copy never touches other objects. Materials live as long as someone holds them.
//
// Lit: "_RimLigInt" (rim-light intensity, 0 = none), "_RimPower", "_RimScale", colour "_RimColor".
// Sky: colours "_TopColor", "_HorizonColor", "_BottomColor" and "_Exponent" (how fast the gradient leaves the
// horizon).
class Material : public Object, public IFloatProperties
{
public:
    static constexpr const char* RIM_INTENSITY = "_RimLigInt";

    explicit Material(ShaderKind shader = ShaderKind::Lit, Color color = Color::White());
    static std::shared_ptr<Material> Create(ShaderKind shader, Color color = Color::White());
    // A copy with the same shader, colour and properties.
    std::shared_ptr<Material> Clone() const;
    // The one shared material of a shader and colour (renderers start with these).
    static std::shared_ptr<Material> Shared(ShaderKind shader, Color color);

    ShaderKind Shader() const { return _shader; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    // Property ids are stable for the run; names and ids may be used alike.
    static int PropertyToId(std::string_view name);
    float GetFloat(std::string_view property) const override { return GetFloat(PropertyToId(property)); }
    void SetFloat(std::string_view property, float value) override { SetFloat(PropertyToId(property), value); }
    float GetFloat(int id) const;
    void SetFloat(int id, float value);
    bool HasFloat(std::string_view property) const;
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color color);

private:
    void SetDefaults();

    ShaderKind _shader;
    Color _color;
    std::vector<std::pair<int, float>> _floats;
    std::vector<std::pair<int, Color>> _colors;
};

// A material field: null; a shader name ("Lit", "Unlit", "Sky"); a material file ("materials/Sky.json");
// or the material itself {"shader": "Sky", "color": ..., "floats": {...}, "colors": {...}}.
template <> struct Serializer<std::shared_ptr<Material>>
{
    static void Read(const Json& value, std::shared_ptr<Material>& field, ReadContext& context);
    static void Copy(const std::shared_ptr<Material>& source, std::shared_ptr<Material>& destination,
                     const CopyContext&)
    {
        destination = source;
    }
};

} // namespace engine
