/*
 * Checks who owns a material and how materials are read from JSON. A renderer starts out drawing a
 * shared material and gets a copy of its own the first time material() is called; from then on
 * sharedMaterial() returns that copy too. The ownership tests follow the copy through replacement,
 * destruction and object copying. The asset tests write small files to a temporary folder, or use
 * the game's own assets, and check both the loaded values and the errors reported.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/render/MeshRenderer.h"
#include "tests/render/TempAssets.h"

using namespace engine;

namespace {
class Materials : public ::testing::Test {
 protected:
  Runtime runtime;
  // A plain member that no shared_ptr owns, so its weak_from_this() is empty. The expiry test uses
  // it as the contrast to a renderer's copy, which can be tracked.
  Material asset{"Wall", Color(0.2f, 0.4f, 0.6f, 1.0f)};

  MeshRenderer* MakeRenderer(const char* name) {
    auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(&asset);
    return r;
  }
};
}  // namespace

TEST_F(Materials, AnOwnCopyChangesOneObjectAndLeavesTheSharedMaterialAlone) {
  MeshRenderer* a = MakeRenderer("a");
  MeshRenderer* b = MakeRenderer("b");
  // Calling material() is what makes the copy, so even a caller that just wants to read a colour
  // would detach the renderer from the shared material. Such callers should use sharedMaterial().
  Material* own = a->material();
  own->SetColor(Color(0.12f, 0.09f, 0.09f, 1));

  EXPECT_NE(own, &asset);
  EXPECT_EQ(a->material(), own) << "the copy is made once";
  EXPECT_EQ(a->sharedMaterial(), own) << "the object now draws its copy";
  EXPECT_EQ(b->sharedMaterial(), &asset);
  EXPECT_EQ(asset.color(), Color(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(own->name(), "Wall (Instance)");
}

TEST_F(Materials, SettingASharedMaterialDropsTheOwnCopy) {
  MeshRenderer* r = MakeRenderer("r");
  r->material()->SetColor(Color(1, 0, 0, 1));
  Material other("Caught");
  r->SetSharedMaterial(&other);
  // This has to be asked before material() is called below, since that call makes a new copy.
  EXPECT_FALSE(r->HasOwnMaterial());
  EXPECT_EQ(r->sharedMaterial(), &other);
  EXPECT_EQ(r->material()->name(), "Caught (Instance)") << "a new copy starts from the new material";
}

TEST_F(Materials, AnOwnCopyExpiresWithItsRendererUnlessAnotherRendererUsesIt) {
  MeshRenderer* a = MakeRenderer("a");
  MeshRenderer* b = MakeRenderer("b");
  Material* own = a->material();
  // A weak pointer watches the copy without keeping it alive, so expiry shows exactly when the
  // last renderer let go.
  std::weak_ptr<Material> tracked = own->weak_from_this();
  ASSERT_FALSE(tracked.expired());
  EXPECT_TRUE(asset.weak_from_this().expired()) << "a material that is not shared-owned is not tracked";

  // Although b is handed a raw pointer, it must take a share in the ownership. Otherwise the copy
  // would die with a, and b would be left pointing at freed memory.
  b->SetSharedMaterial(own);
  Destroy(a->gameObject());
  runtime.Step(0.02f);
  ASSERT_FALSE(tracked.expired()) << "b still draws it";
  EXPECT_EQ(b->sharedMaterial()->name(), "Wall (Instance)");

  Destroy(b->gameObject());
  runtime.Step(0.02f);
  EXPECT_TRUE(tracked.expired()) << "a colour tween on it would stop here";
}

TEST_F(Materials, ACopiedObjectKeepsTheLookOfItsOriginalAndOutlivesIt) {
  MeshRenderer* original = MakeRenderer("guard");
  original->material()->SetColor(Color(0.12f, 0.09f, 0.09f, 1));
  GameObject* copy = Instantiate(original->gameObject());
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<MeshRenderer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->sharedMaterial()->color(), Color(0.12f, 0.09f, 0.09f, 1));

  // The colour is read again once the original is gone, which proves that the copied renderer does
  // not lean on its original to keep the material alive.
  Destroy(original->gameObject());
  runtime.Step(0.02f);
  EXPECT_EQ(copied->sharedMaterial()->color(), Color(0.12f, 0.09f, 0.09f, 1));
  copied->material()->SetColor(Color(1, 1, 1, 1));  // and it can take a copy of its own
  EXPECT_EQ(copied->sharedMaterial()->color(), Color(1, 1, 1, 1));
}

TEST(MaterialAssets, LoadFromJsonWithTheirColourAndMode) {
  TempAssets files;
  // The last two hex digits are the alpha: 80 is 128, so w is expected to be 128 / 255, about
  // 0.502.
  files.Write("materials/glass.json", R"({"type": "Material", "color": "#FF000080", "mode": "Transparent"})");
  AssetDatabase db(files.root());
  DataErrors errors;
  Material* glass = db.Load<Material>("materials/glass.json", errors);
  ASSERT_NE(glass, nullptr) << (errors.empty() ? "" : errors[0].ToString());
  EXPECT_EQ(glass->mode(), MaterialMode::Transparent);
  EXPECT_TRUE(glass->IsTransparent());
  EXPECT_NEAR(glass->color().x, 1.0f, 1e-6);
  EXPECT_NEAR(glass->color().w, 128 / 255.0f, 1e-6);
  EXPECT_EQ(db.Load<Material>("materials/glass.json", errors), glass) << "loaded once and shared";
  EXPECT_FALSE(glass->HasSilhouette());

  files.Write("materials/hero.json", R"({"type": "Material", "silhouette": [0.5, 0.7, 1, 0.6]})");
  const Material* hero = db.Load<Material>("materials/hero.json", errors);
  ASSERT_NE(hero, nullptr);
  EXPECT_TRUE(hero->HasSilhouette());
  // The copy constructor has to carry the silhouette over, because a renderer's own material is a
  // copy of the shared one.
  EXPECT_EQ(Material(*hero).silhouette(), hero->silhouette()) << "an object's own copy still shows behind walls";
}

TEST(MaterialAssets, ReportEveryBadFieldWithItsPointer) {
  TempAssets files;
  // Two mistakes in one file: a mode that does not exist and a misspelt key, since the field is
  // "color". Both must be reported in one load, with /colour first even though the file has it
  // last.
  files.Write("materials/bad.json", R"({"type": "Material", "mode": "Shiny", "colour": [1, 1, 1]})");
  AssetDatabase db(files.root());
  DataErrors errors;
  EXPECT_EQ(db.Load<Material>("materials/bad.json", errors), nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].pointer, "/colour");
  EXPECT_EQ(errors[1].pointer, "/mode");
}

TEST(MaterialAssets, TheDefaultLitMaterialShipsWithTheGame) {
  DataErrors errors;
  Material* m = AssetDatabase::Default().Load<Material>("materials/default.json", errors);
  ASSERT_NE(m, nullptr) << (errors.empty() ? "" : errors[0].ToString());
  EXPECT_EQ(m->mode(), MaterialMode::Lit);
  EXPECT_EQ(m->color(), Color(1, 1, 1, 1));
}

TEST(MaterialAssets, ARendererInATemplateTakesItsMaterialAndMesh) {
  Runtime runtime;
  Template t{"templates/crate.json", nlohmann::json::parse(R"({
    "name": "Crate",
    "components": [
      {"type": "MeshFilter", "mesh": {"asset": "builtin/box"}},
      {"type": "MeshRenderer", "material": {"asset": "materials/default.json"}, "sortingOrder": 2}
    ]})")};
  DataErrors errors;
  // The checked variant gathers problems in errors, so a failing test can print the first one.
  GameObject* crate = InstantiateChecked(&t, nullptr, errors);
  ASSERT_NE(crate, nullptr) << (errors.empty() ? "" : errors[0].ToString());
  auto* r = crate->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->sharedMaterial()->name(), "Default");
  EXPECT_EQ(r->sortingOrder(), 2);
  ASSERT_NE(r->DrawnMesh(), nullptr);
  // Comparing pointers shows that the mesh came from the MeshFilter on the same object and that
  // the built-in box is shared, not copied.
  EXPECT_EQ(r->DrawnMesh(), Mesh::Builtin(PrimitiveType::Box));
}
