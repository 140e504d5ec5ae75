/*
 * Checks when renderers share a material and when one gets its own, and how renderer fields and
 * materials are read from JSON. Renderers of equal colour start on one shared material, and
 * writing a float through one of them moves that renderer to a copy. Reading goes through the
 * registered type's ReadFields or through Serializer, with a ReadContext that keeps the JSON path
 * an AssetError reports. The tests compare material pointers to tell sharing from equal values.
 */
#include "support/SceneTestContext.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::ShaderKind;

class MaterialTest : public ::testing::Test
{
protected:
    testing_support::SceneTestContext context;

    MeshRenderer& MakeRenderer(const std::string& name, Color color)
    {
        MeshRenderer& renderer = engine::GameObject::Create(name).AddComponent<MeshRenderer>();
        renderer.SetColor(color);
        return renderer;
    }

    // Returns void because a fatal assertion such as ASSERT_NE returns from the function it stands
    // in. Such a failure ends this helper, not the test that called it.
    static void ReadFields(engine::Component& component, const engine::Json& fields)
    {
        const engine::TypeInfo* type = engine::ComponentRegistry::Instance().Of(component);
        ASSERT_NE(type, nullptr);
        engine::ReadContext read("test.json");
        type->ReadFields(component, fields, read);
    }
};

TEST_F(MaterialTest, AFloatSetOnOneRendererLeavesRenderersThatSharedItsMaterialAlone)
{
    MeshRenderer& flashing = MakeRenderer("Player", Color(1, 0, 0));
    MeshRenderer& other = MakeRenderer("Enemy", Color(1, 0, 0));
    // Holding the shared material here keeps it alive and comparable after `flashing` has moved to
    // its own copy.
    const std::shared_ptr<Material> shared = other.SharedMaterial();
    ASSERT_EQ(flashing.SharedMaterial(), shared);

    // The write goes through the interface, so the copy has to be made there too and not just in
    // calls on MeshRenderer itself.
    engine::IFloatProperties& properties = flashing;
    properties.SetFloat(Material::RIM_INTENSITY, 0.1f);

    EXPECT_FLOAT_EQ(properties.GetFloat(Material::RIM_INTENSITY), 0.1f);
    EXPECT_TRUE(flashing.HasOwnMaterial());
    EXPECT_NE(flashing.SharedMaterial(), shared);
    // A float that was never set reads as 0, so 0 here means the write did not reach the shared
    // material.
    EXPECT_FLOAT_EQ(other.GetFloat(Material::RIM_INTENSITY), 0.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat(Material::RIM_INTENSITY), 0.0f);
    // The copy keeps what the shared material had.
    EXPECT_EQ(flashing.GetMaterial().GetColor(), Color(1, 0, 0));
    EXPECT_EQ(flashing.GetMaterial().Shader(), ShaderKind::Lit);
}

TEST_F(MaterialTest, ACopyGivenToARendererIsNotCopiedAgain)
{
    MeshRenderer& renderer = MakeRenderer("Player", Color(0, 0, 1));
    std::shared_ptr<Material> copy = renderer.SharedMaterial()->Clone();
    copy->SetFloat("_RimLigInt", 0.05f);
    // SetMaterial hands the clone over as the renderer's own. The two writes below must therefore
    // land in `copy` itself, which the pointer comparison and the values read from `copy` prove.
    renderer.SetMaterial(copy);

    renderer.SetFloat("_RimLigInt", 0.08f);
    renderer.SetColor(Color(0, 1, 0));

    EXPECT_EQ(renderer.SharedMaterial(), copy);
    EXPECT_FLOAT_EQ(copy->GetFloat("_RimLigInt"), 0.08f);
    EXPECT_EQ(copy->GetColor(), Color(0, 1, 0));
}

TEST_F(MaterialTest, PropertyIdsAndNamesReachTheSameValue)
{
    Material material(ShaderKind::Lit);
    const int id = Material::PropertyToId("_RimLigInt");
    EXPECT_EQ(Material::PropertyToId("_RimLigInt"), id);
    material.SetFloat(id, 0.3f);
    EXPECT_FLOAT_EQ(material.GetFloat("_RimLigInt"), 0.3f);
    EXPECT_FALSE(material.HasFloat("_Unknown"));
    // An unset float and one set to 0 read alike; HasFloat tells them apart.
    EXPECT_FLOAT_EQ(material.GetFloat("_Unknown"), 0.0f);
}

TEST_F(MaterialTest, InstantiateCopiesTheRenderersFieldsAndItsCopyStartsShared)
{
    MeshRenderer& original = MakeRenderer("Saw", Color(0.5f, 0.5f, 0.5f));
    original.SetMesh(engine::PrimitiveMesh::Torus);
    // This write gives the original its own material before it is copied, so the checks below can
    // tell copied fields from a copied runtime material.
    original.SetFloat("_RimLigInt", 1.0f);

    engine::GameObject& copy = engine::Instantiate(original.GetGameObject());
    MeshRenderer* copied = copy.GetComponent<MeshRenderer>();

    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetMesh(), engine::PrimitiveMesh::Torus);
    EXPECT_EQ(copied->GetColor(), Color(0.5f, 0.5f, 0.5f));
    // Runtime copies are the original's own; the clone starts from the shared material again.
    EXPECT_FALSE(copied->HasOwnMaterial());
    EXPECT_FLOAT_EQ(copied->GetFloat("_RimLigInt"), 0.0f);
}

TEST_F(MaterialTest, RendererFieldsReadFromAssetsByName)
{
    MeshRenderer& renderer = MakeRenderer("Coin", Color::White());
    ReadFields(renderer,
               {{"_mesh", "Cylinder"}, {"_material", "Unlit"}, {"_color", "#FFCC00"}, {"_castShadows", false}});
    EXPECT_EQ(renderer.GetMesh(), engine::PrimitiveMesh::Cylinder);
    EXPECT_FALSE(renderer.CastShadows());
    EXPECT_EQ(renderer.SharedMaterial()->Shader(), ShaderKind::Unlit);
    // The green part of the colour is CC, which is 204, and 204 / 255 = 0.8.
    EXPECT_NEAR(renderer.SharedMaterial()->GetColor().g, 0.8f, 1e-3f);
}

TEST_F(MaterialTest, AnUnknownMeshNameIsAnAssetError)
{
    MeshRenderer& renderer = MakeRenderer("Coin", Color::White());
    try {
        ReadFields(renderer, {{"_mesh", "Teapot"}});
        // Reached when nothing was thrown. FAIL records the failure and returns, so the handler
        // below is not involved.
        FAIL() << "an unknown mesh was accepted";
    } catch (const engine::AssetError& error) {
        EXPECT_EQ(error.JsonPath, "/_mesh");
        EXPECT_NE(error.Reason.find("Teapot"), std::string::npos);
    }
}

struct MaterialFieldCase
{
    // Becomes the end of the test's name, so it must be unique in the table and hold letters,
    // digits or underscores alone.
    const char* name;
    engine::Json value;
    bool ok;
    ShaderKind shader;
    // Compared when `ok` is false; in those rows `shader` is not looked at.
    const char* errorPath;
};

class MaterialFieldTest : public ::testing::TestWithParam<MaterialFieldCase>
{
protected:
    testing_support::SceneTestContext context;
};

TEST_P(MaterialFieldTest, ReadsShaderNamesFilesAndInlineMaterials)
{
    const MaterialFieldCase& test = GetParam();
    std::shared_ptr<Material> field;
    engine::ReadContext read("scene.json");
    // Puts the field's name in front of paths reported while it lives, so a bad "shader" key is
    // reported as /_skyMaterial/shader.
    engine::ReadContext::Scope scope(read, "_skyMaterial");
    if (!test.ok) {
        try {
            engine::Serializer<std::shared_ptr<Material>>::Read(test.value, field, read);
            FAIL() << "accepted " << test.value.dump();
        } catch (const engine::AssetError& error) {
            EXPECT_EQ(error.JsonPath, test.errorPath);
        }
        return;
    }
    engine::Serializer<std::shared_ptr<Material>>::Read(test.value, field, read);
    // A JSON null is a valid value that means no material, so it must neither throw nor create a
    // default one.
    if (test.value.is_null()) {
        EXPECT_EQ(field, nullptr);
        return;
    }
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Shader(), test.shader);
}

// A string is either a shader name or a file path, and an object is an inline material. The
// failing rows pin how deep the reported path goes: to the float, to the key, or just to the field
// when the value as a whole cannot be used.
const MaterialFieldCase MATERIAL_FIELDS[] = {
    {"Null", nullptr, true, ShaderKind::Lit, ""},
    {"ShaderName", "Sky", true, ShaderKind::Sky, ""},
    {"Inline", {{"shader", "Unlit"}, {"color", {1, 0, 0}}}, true, ShaderKind::Unlit, ""},
    {"InlineWithoutShaderIsLit", {{"floats", {{"_RimLigInt", 0.2}}}}, true, ShaderKind::Lit, ""},
    {"UnknownShader", {{"shader", "Glass"}}, false, ShaderKind::Lit, "/_skyMaterial/shader"},
    {"UnknownKey", {{"shader", "Sky"}, {"texture", "x.png"}}, false, ShaderKind::Sky, "/_skyMaterial/texture"},
    {"BadFloat", {{"floats", {{"_Exponent", "steep"}}}}, false, ShaderKind::Lit, "/_skyMaterial/floats/_Exponent"},
    {"FloatsNotAnObject", {{"floats", 0.5}}, false, ShaderKind::Lit, "/_skyMaterial/floats"},
    {"MissingFile", "materials/DoesNotExist.json", false, ShaderKind::Lit, "/_skyMaterial"},
    {"Number", 3, false, ShaderKind::Lit, "/_skyMaterial"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MaterialFieldTest, ::testing::ValuesIn(MATERIAL_FIELDS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaterialTest, AMaterialFileIsReadOnceAndShared)
{
    const std::filesystem::path root = testing_support::TempPath("tobble-material-test");
    std::filesystem::create_directories(root / "materials");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is read.
    std::ofstream(root / "materials" / "Dusk.json")
        << R"({"shader": "Sky", "colors": {"_TopColor": [0.1, 0.0, 0.3]}, "floats": {"_Exponent": 1.5}})";
    const std::filesystem::path previous = engine::Assets::Root();
    engine::Assets::SetRoot(root);

    std::shared_ptr<Material> first;
    std::shared_ptr<Material> second;
    engine::ReadContext read("scene.json");
    engine::Serializer<std::shared_ptr<Material>>::Read("materials/Dusk.json", first, read);
    engine::Serializer<std::shared_ptr<Material>>::Read("materials/Dusk.json", second, read);
    // The root is put back and the files are removed before the assertions, because a failed
    // ASSERT leaves the test and would leave the changed root to later tests.
    engine::Assets::SetRoot(previous);
    std::filesystem::remove_all(root);

    ASSERT_NE(first, nullptr);
    // Compares pointers: the second read must return the same object, not an equal one.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->Shader(), ShaderKind::Sky);
    EXPECT_FLOAT_EQ(first->GetFloat("_Exponent"), 1.5f);
    EXPECT_NEAR(first->GetColor("_TopColor").b, 0.3f, 1e-6f);
}

} // namespace
