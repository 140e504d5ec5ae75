/*
 * Stores a material as a shader, a main colour and small lists of id and value pairs, and reads
 * materials from JSON. Property names turn into ids through one process-wide table, so access by
 * name and by id reaches the same entry. The serializer sends an object to ReadInline and a
 * ".json" string to ReadFile, which itself uses ReadInline for the document. Materials from files
 * are cached by path and shared ones by shader and colour; a reset empties both caches but leaves
 * the name table alone.
 */
#include "engine/render/Material.h"

#include "engine/assets/Assets.h"
#include "engine/core/StaticState.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <tuple>

namespace engine {

namespace {
// Both caches own their materials, so an entry stays alive until the reset even when nothing else
// holds it.
struct MaterialState
{
    std::map<std::tuple<ShaderKind, float, float, float, float>, std::shared_ptr<Material>> shared;
    std::map<std::string, std::shared_ptr<Material>> files;
};

MaterialState materials;
// The reset only drops the caches' references; a material still held elsewhere lives on, and the
// next lookup builds a new one.
const int RESET_TOKEN = StaticState::Register([] { materials = MaterialState{}; });

// Ids outlive runtimes: a component may keep one in a static, computed once.
std::vector<std::string>& PropertyNames()
{
    // Built on the first call, so an id computed while another file's statics are initialised
    // finds the list ready.
    static std::vector<std::string> names;
    return names;
}

// A linear search, as a material has few properties. The pointer is good only until StoreValue
// next appends to the same list; null means the id was never set.
template <class V> const V* FindValue(const std::vector<std::pair<int, V>>& values, int id)
{
    for (const auto& [key, value] : values)
        if (key == id)
            return &value;
    return nullptr;
}

// Overwrites in place or appends, which keeps each id at most once in the list.
template <class V> void StoreValue(std::vector<std::pair<int, V>>& values, int id, V value)
{
    for (auto& [key, stored] : values)
        if (key == id) {
            stored = value;
            return;
        }
    values.emplace_back(id, value);
}

void ReadNamed(const Json& values, ReadContext& context,
               const std::function<void(const std::string&, const Json&)>& read)
{
    if (!values.is_object())
        context.Fail("expected an object of named values, got " + detail::JsonTypeName(values));
    for (auto& [name, value] : values.items()) {
        ReadContext::Scope scope(context, name);
        read(name, value);
    }
}

// Applies the keys over the defaults the material already has, so properties left out keep their
// default. With shader Sky and floats {"_Exponent": 1}, 0.6 becomes 1 and the three gradient
// colours stay.
void ReadMaterialObject(const Json& value, Material& material, ReadContext& context)
{
    for (auto& [key, item] : value.items()) {
        if (key == "shader")
            continue; // read first, by the caller
        ReadContext::Scope scope(context, key);
        if (key == "color") {
            Color color;
            Serializer<Color>::Read(item, color, context);
            material.SetColor(color);
        } else if (key == "floats") {
            ReadNamed(item, context, [&](const std::string& name, const Json& number) {
                float amount = 0.0f;
                Serializer<float>::Read(number, amount, context);
                material.SetFloat(name, amount);
            });
        } else if (key == "colors") {
            ReadNamed(item, context, [&](const std::string& name, const Json& colorValue) {
                Color color;
                Serializer<Color>::Read(colorValue, color, context);
                material.SetColor(name, color);
            });
        } else {
            context.Fail("a material has only \"shader\", \"color\", \"floats\" and \"colors\"");
        }
    }
}

// The shader must be known before the material is made, because the constructor fills in that
// shader's defaults. Without a "shader" key the material is Lit.
std::shared_ptr<Material> ReadInline(const Json& value, ReadContext& context)
{
    ShaderKind shader = ShaderKind::Lit;
    if (value.contains("shader")) {
        ReadContext::Scope scope(context, "shader");
        Serializer<ShaderKind>::Read(value["shader"], shader, context);
    }
    auto material = Material::Create(shader);
    ReadMaterialObject(value, *material, context);
    return material;
}

std::shared_ptr<Material> ReadFile(const std::string& path, ReadContext& context)
{
    (void)RESET_TOKEN;
    // The path text is the key as written, so fields naming the same file get the same object, and
    // a change made through one is seen by the others.
    if (auto found = materials.files.find(path); found != materials.files.end())
        return found->second;
    if (!Assets::Exists(path))
        context.Fail("no material file \"" + path + "\"");
    const Json document = Assets::ReadJson(path);
    ReadContext fileContext(path);
    if (!document.is_object())
        fileContext.Fail("expected a material object");
    auto material = ReadInline(document, fileContext);
    // Stored last, so an exception while reading leaves no entry for the path.
    materials.files[path] = material;
    return material;
}
} // namespace

Material::Material(ShaderKind shader, Color color) : Object("Material"), _shader(shader), _color(color)
{
    SetDefaults();
}

std::shared_ptr<Material> Material::Create(ShaderKind shader, Color color)
{
    return std::make_shared<Material>(shader, color);
}

// The constructor's defaults are replaced whole by the source's lists. The copy enters neither
// cache, so changing it leaves the original as it was.
std::shared_ptr<Material> Material::Clone() const
{
    auto copy = std::make_shared<Material>(_shader, _color);
    copy->_floats = _floats;
    copy->_colors = _colors;
    copy->SetName(Name());
    return copy;
}

// The key is the colour asked for, compared exactly. Calling SetColor on the result changes it for
// every holder and does not move it to another key.
std::shared_ptr<Material> Material::Shared(ShaderKind shader, Color color)
{
    auto key = std::make_tuple(shader, color.r, color.g, color.b, color.a);
    std::shared_ptr<Material>& slot = materials.shared[key];
    if (!slot)
        slot = Create(shader, color);
    return slot;
}

// Runs from the constructor. Unlit stores nothing, so its getters fall back to 0 and black.
void Material::SetDefaults()
{
    switch (_shader) {
    case ShaderKind::Lit:
        SetFloat(RIM_INTENSITY, 0.0f);
        SetFloat("_RimPower", 2.0f);
        // Flash intensities are authored around 0.1; the scale makes that read clearly on screen.
        SetFloat("_RimScale", 8.0f);
        SetColor("_RimColor", Color::White());
        break;
    case ShaderKind::Unlit:
        break;
    case ShaderKind::Sky:
        SetColor("_TopColor", {0.33f, 0.58f, 0.92f, 1.0f});
        SetColor("_HorizonColor", {0.80f, 0.90f, 1.00f, 1.0f});
        SetColor("_BottomColor", {0.55f, 0.60f, 0.68f, 1.0f});
        SetFloat("_Exponent", 0.6f);
        break;
    }
}

// An id is the name's index in the table: the first name gets 0, the next 1. Names must never be
// removed or reordered, or ids kept by callers would point at other properties. Unknown names are
// added even when the caller only wants to read.
int Material::PropertyToId(std::string_view name)
{
    static std::mutex lock;
    // Guards the name table only; a material's own value lists have no lock.
    std::lock_guard guard(lock);
    std::vector<std::string>& names = PropertyNames();
    auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end())
        return static_cast<int>(found - names.begin());
    names.emplace_back(name);
    return static_cast<int>(names.size() - 1);
}

float Material::GetFloat(int id) const
{
    const float* value = FindValue(_floats, id);
    return value ? *value : 0.0f;
}

void Material::SetFloat(int id, float value)
{
    StoreValue(_floats, id, value);
}

// Tells a stored 0 from a missing property, which GetFloat cannot: for RIM_INTENSITY a new Lit
// material gives true and a new Unlit one false, though both read 0.
bool Material::HasFloat(std::string_view property) const
{
    return FindValue(_floats, PropertyToId(property)) != nullptr;
}

Color Material::GetColor(std::string_view property) const
{
    const Color* value = FindValue(_colors, PropertyToId(property));
    return value ? *value : Color::Black();
}

void Material::SetColor(std::string_view property, Color color)
{
    StoreValue(_colors, PropertyToId(property), color);
}

void Serializer<std::shared_ptr<Material>>::Read(const Json& value, std::shared_ptr<Material>& field,
                                                 ReadContext& context)
{
    if (value.is_null()) {
        field.reset();
        return;
    }
    if (value.is_object()) {
        field = ReadInline(value, context);
        return;
    }
    if (!value.is_string())
        context.Fail("expected a material: a shader name, a material file or an object, got " +
                     detail::JsonTypeName(value));
    const std::string text = value.get<std::string>();
    if (text.ends_with(".json")) {
        field = ReadFile(text, context);
        return;
    }
    // A plain shader name makes a new white material for each field read, not the one from Shared.
    ShaderKind shader = ShaderKind::Lit;
    Serializer<ShaderKind>::Read(value, shader, context);
    field = Material::Create(shader);
}

} // namespace engine
