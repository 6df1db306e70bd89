/*
 * Writes JSON files into a temporary folder, loads them through the default AssetDatabase and
 * checks the objects, fields and errors that result. The reflected types at the top give the files
 * something to fill: Sentry holds an enum, a nested struct, references and asset pointers.
 * Templates go through the fixture's Write and Build; scenes use LoadSceneFile, and plain data
 * assets are loaded directly. Two rules run through the tests: references are in place before
 * Awake, and faulty data yields an error with file and pointer while leaving no objects behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneFile.h"

using namespace engine;

namespace {

enum class Mood { CALM, ALERT };
// The numbers must agree with the enumerators' values; the names are what a file may write.
TIPTOE_ENUM(Mood, {{"CALM", 0}, {"ALERT", 1}});

struct Stats {
  using TiptoeReflected = Stats;
  int hits = 0;
  float speed = 1;
};
// The quoted names are the keys used in the files. A key that is not registered is reported as an
// unknown field, so renaming one here breaks the data that uses it.
TIPTOE_STRUCT(Stats) {
  type.Field("hits", &Stats::hits);
  type.Field("speed", &Stats::speed);
}

struct Settings {
  std::string title;
  std::vector<int> numbers;
};
// Settings is a data asset, with a file of its own whose "type" must be this name; Stats is
// written inline within a component.
TIPTOE_ASSET(Settings) {
  type.Field("title", &Settings::title);
  type.Field("numbers", &Settings::numbers);
}

struct Sentry : Behaviour {
  Mood mood = Mood::CALM;
  Color tint{1, 1, 1, 1};
  Vector3 offset{0, 0, 0};
  Stats stats;
  Ref<Transform> eye;
  // A path names an object, and the component is then looked up on it. The path starts at the
  // template's root and not at the object holding the field: in a child, "." still means the root.
  Ref<Sentry> buddy;
  std::vector<Ref<GameObject>> marks;
  // Assets are held by plain pointers, which are shared between users and do not turn null by
  // themselves as a Ref does.
  Settings* settings = nullptr;
  Template* spawn = nullptr;
  // Left unregistered, so no file can set it. It records whether eye was already resolved when
  // Awake ran, which cannot be seen afterwards.
  bool eyeSetAtAwake = false;
  void Awake() override { eyeSetAtAwake = bool(eye); }
};
TIPTOE_COMPONENT(Sentry, Behaviour) {
  type.Field("mood", &Sentry::mood);
  type.Field("tint", &Sentry::tint);
  type.Field("offset", &Sentry::offset);
  type.Field("stats", &Sentry::stats);
  type.Field("eye", &Sentry::eye);
  type.Field("buddy", &Sentry::buddy);
  type.Field("marks", &Sentry::marks);
  type.Field("settings", &Sentry::settings);
  type.Field("spawn", &Sentry::spawn);
}

class Templates : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep parallel runs apart; whatever an earlier run left
    // under the same name is removed first.
    root = std::filesystem::temp_directory_path() /
           ("tiptoe-data-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "templates");
    AssetDatabase::SetDefaultRoot(root);
    runtime.time().fixedDeltaTime = 1000.0f;
  }
  void TearDown() override {
    // Live objects go first, because they may still point at assets. The default root then moves
    // to a folder that does not exist, so that later loads cannot pick up files from this test.
    runtime.DestroyAllImmediate();
    AssetDatabase::SetDefaultRoot(root / "none");
    std::filesystem::remove_all(root);
  }
  // Creates the parent folders too, so a test can name a path such as scenes/main.json without
  // preparing it.
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  }
  Template* Load(const std::string& path, DataErrors& errors) { return AssetDatabase::Default().Load<Template>(path, errors); }
  // Null means that loading or instantiating failed; both steps report into the same errors.
  GameObject* Build(const std::string& path, DataErrors& errors) {
    Template* t = Load(path, errors);
    return t ? InstantiateChecked(t, nullptr, errors) : nullptr;
  }
  std::filesystem::path root;
  Runtime runtime;
};

const char* kGuard = R"({
  "name": "Guard", "layer": "Default", "tag": "Enemy",
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
  "components": [{"type": "Sentry", "mood": "ALERT", "tint": "#FF800080", "offset": [0, 1, 0],
                  "stats": {"hits": 3}, "eye": {"ref": "Head/Eye"}, "marks": [{"ref": "."}, {"ref": "Head"}],
                  "settings": {"asset": "settings.json"}}],
  "children": [{"name": "Head", "transform": {"position": [0, 1, 0]},
                "children": [{"name": "Eye", "active": false}]}]
})";
const char* kSettings = R"({"type": "Settings", "title": "tuning", "numbers": [1, 2, 3]})";

}  // namespace

TEST_F(Templates, ATemplateBuildsItsTreeWithFieldsAndInternalReferencesBeforeAwake) {
  Write("templates/guard.json", kGuard);
  Write("settings.json", kSettings);
  DataErrors errors;
  GameObject* guard = Build("templates/guard.json", errors);
  ASSERT_TRUE(guard) << (errors.empty() ? "" : errors[0].ToString());
  EXPECT_EQ(guard->tag(), "Enemy");
  EXPECT_NEAR(guard->transform()->localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(guard->transform()->localScale(), Vector3(2, 2, 2));
  auto* sentry = guard->GetComponent<Sentry>();
  ASSERT_TRUE(sentry);
  EXPECT_EQ(sentry->mood, Mood::ALERT);
  // The tint "#FF800080" reads as red, green, blue, alpha, so green and alpha are both 0x80 = 128,
  // or about 0.502.
  EXPECT_NEAR(sentry->tint[1], 128 / 255.0f, 1e-6f);
  EXPECT_NEAR(sentry->tint[3], 128 / 255.0f, 1e-6f);
  EXPECT_EQ(sentry->stats.hits, 3);
  EXPECT_EQ(sentry->stats.speed, 1.0f);  // unset fields keep their defaults
  EXPECT_TRUE(sentry->eyeSetAtAwake);
  EXPECT_EQ(sentry->eye->gameObject()->name(), "Eye");
  // An inactive object can be the target of a reference, and its inactive state survives the
  // build.
  EXPECT_FALSE(sentry->eye->gameObject()->activeSelf());
  ASSERT_EQ(sentry->marks.size(), 2u);
  // The mark was written as ".", the root of the template.
  EXPECT_EQ(sentry->marks[0].Get(), guard);
  ASSERT_TRUE(sentry->settings);
  EXPECT_EQ(sentry->settings->numbers, (std::vector<int>{1, 2, 3}));
  // The data asset is loaded once and shared.
  DataErrors more;
  // Comparing pointers, not contents: a second load must return the very object the sentry uses.
  EXPECT_EQ(AssetDatabase::Default().Load<Settings>("settings.json", more), sentry->settings);
}

// The module places the guard template twice and changes the first copy. A "components" entry of a
// type the nested template already has sets fields on that component, while an unknown child name
// adds a child. The path of an override starts at the module's root, since it is written there;
// the paths in guard.json start at the guard, so each guard finds its own Head/Eye.
TEST_F(Templates, NestedTemplatesTakeOverridesAndResolveReferencesInTheirOwnScope) {
  Write("templates/guard.json", kGuard);
  Write("settings.json", kSettings);
  Write("templates/module.json", R"({
    "name": "Module",
    "children": [
      {"template": "templates/guard.json", "name": "Guard_1", "transform": {"position": [5, 0, 0]},
       "components": [{"type": "Sentry", "mood": "CALM", "buddy": {"ref": "Guard_2"}}],
       "children": [{"name": "Extra"}]},
      {"template": "templates/guard.json", "name": "Guard_2"}
    ]})");
  DataErrors errors;
  GameObject* module = Build("templates/module.json", errors);
  ASSERT_TRUE(module) << (errors.empty() ? "" : errors[0].ToString());
  Transform* g1 = module->transform()->Find("Guard_1");
  Transform* g2 = module->transform()->Find("Guard_2");
  ASSERT_TRUE(g1 && g2);
  auto* s1 = g1->GetComponent<Sentry>();
  EXPECT_EQ(g1->gameObject()->GetComponents<Sentry>().size(), 1u);  // overridden, not added
  EXPECT_EQ(s1->mood, Mood::CALM);
  EXPECT_EQ(s1->stats.hits, 3);  // the nested template's values stay where not overridden
  EXPECT_EQ(g1->localPosition(), Vector3(5, 0, 0));
  EXPECT_EQ(s1->eye.Get(), g1->Find("Head/Eye"));  // the nested template's own reference
  EXPECT_EQ(s1->buddy.Get(), g2->GetComponent<Sentry>());  // the override's, from the module root
  EXPECT_TRUE(g1->Find("Extra"));
  // Head from the nested template plus the added Extra.
  EXPECT_EQ(g1->childCount(), 2);
}

TEST_F(Templates, BrokenDataIsReportedWithFileAndPointerAndBuildsNothing) {
  Write("settings.json", kSettings);
  Write("templates/guard.json", kGuard);
  Write("templates/loop.json", R"({"children": [{"template": "templates/loop.json"}]})");
  // Two templates that name each other through asset fields: instantiating either spawns the other forever.
  Write("templates/ping.json", R"({"components": [{"type": "Sentry", "spawn": {"asset": "templates/pong.json"}}]})");
  Write("templates/pong.json", R"({"children": [{"components": [{"type": "Sentry", "spawn": {"asset": "templates/ping.json"}}]}]})");
  // Each level includes the next twice: 2^20 objects unless the builder stops it.
  for (int level = 0; level < 20; ++level) {
    // None of these files leads back to itself, so a check for cycles cannot stop them. The last
    // one, twice19, is an empty object; the whole tree would be 2^20 - 1 = 1048575 objects.
    const std::string next = "templates/twice" + std::to_string(level + 1) + ".json";
    Write("templates/twice" + std::to_string(level) + ".json",
          level == 19 ? std::string("{}") : R"({"children": [{"template": ")" + next + R"("}, {"template": ")" + next + R"("}]})");
  }
  // Problems inside a nested template name its own file; after it the outer file's pointers go on.
  Write("templates/bad_inner.json", R"({"children": [{"name": 3}]})");
  std::filesystem::create_directories(root / "folder.json");
  // Far beyond the limit of 128 levels: it must end in a reported error and not in an exhausted
  // stack.
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  const std::string longKey(100000, 'k');
  // The large numbers test narrowing. 4294967297 is 2^32 + 1, so cutting it to 32 bits would give
  // 1, a plausible count for hits and a valid Mood, ALERT. 1e19 is beyond a signed 64-bit integer.
  // 1e300 fits a double but not a float, so the field is at fault, whereas 1e400 does not fit a
  // double and the file itself is refused.
  struct Case {
    std::string text;
    // "templates/t.json" stands for the file written for the case; another name is expected as it
    // is, when the problem lies in a file the case refers to.
    const char* file;
    // A JSON Pointer from the top of that file, empty when the whole file is at fault. "~" is
    // written ~0 and "/" is written ~1, so the key a/b~c appears as a~1b~0c.
    std::string pointer;
    // A part of the message and not the full text, so the wording around it can change freely.
    const char* words;
  } cases[] = {
      {R"({"name": "x",)", "templates/t.json", "", "not valid JSON"},
      {R"({"components": [{"type": "Nope"}]})", "templates/t.json", "/components/0/type", "unknown component type"},
      {R"({"components": [{"type": "Sentry", "moood": 1}]})", "templates/t.json", "/components/0/moood", "unknown field"},
      {R"({"components": [{"type": "Sentry", "stats": {"hits": "many"}}]})", "templates/t.json", "/components/0/stats/hits",
       "expected an integer"},
      {R"({"components": [{"type": "Sentry", "mood": "ANGRY"}]})", "templates/t.json", "/components/0/mood", "ANGRY"},
      {R"({"components": [{"type": "Sentry", "eye": {"ref": "Nobody"}}]})", "templates/t.json", "/components/0/eye",
       "dangling reference"},
      {R"({"children": [{"components": [{"type": "Sentry", "buddy": {"ref": "."}}]}], "components": []})", "templates/t.json",
       "/children/0/components/0/buddy", "has no component"},
      {R"({"components": [{"type": "Sentry", "settings": {"asset": "missing.json"}}]})", "missing.json", "", "file not found"},
      {R"({"components": [{"type": "Sentry", "settings": {"asset": "../secret.json"}}]})", "../secret.json", "",
       "may not leave"},
      {R"({"children": [{"template": "templates/loop.json"}]})", "templates/loop.json", "", "refers back to itself"},
      {R"({"children": [{"template": "templates/ping.json"}]})", "templates/ping.json", "", "refers back to itself"},
      {R"({"children": [{"template": "templates/twice0.json"}]})", "templates/t.json", "", "more than 100000 objects"},
      {R"({"components": [{"type": "Sentry", "settings": {"asset": "folder.json"}}]})", "folder.json", "", "is a folder"},
      {R"({"components": [{"type": "Sentry", "offset": [1e400, 0, 0]}]})", "templates/t.json", "", "not valid JSON"},
      {R"({"components": [{"type": "Sentry", "offset": [1e300, 0, 0]}]})", "templates/t.json", "/components/0/offset/0", "out of range"},
      {R"({"components": [{"type": "Sentry", "stats": {"hits": 4294967297}}]})", "templates/t.json", "/components/0/stats/hits", "out of range"},
      {R"({"components": [{"type": "Sentry", "stats": {"hits": 1e19}}]})", "templates/t.json", "/components/0/stats/hits", "out of range"},
      {R"({"components": [{"type": "Sentry", "mood": 4294967297}]})", "templates/t.json", "/components/0/mood", "no enumeration value"},
      {R"({"layer": 4294967297})", "templates/t.json", "/layer", "unknown layer"},
      {R"({"children": )" + deep + "}", "templates/t.json", "", "nest more than 128 deep"},
      {R"({"layer": "NoSuchLayer"})", "templates/t.json", "/layer", "unknown layer"},
      {R"({"colour": 1})", "templates/t.json", "/colour", "unknown member"},
      {R"({"children": [{}, {"template": "templates/bad_inner.json"}]})", "templates/bad_inner.json", "/children/0/name",
       "expected a string"},
      {R"({"children": [{"template": "templates/guard.json"}, {"name": 5}]})", "templates/t.json", "/children/1/name",
       "expected a string"},
      {R"({"children": [{"template": "templates/guard.json", "components": [{"type": "Sentry", "a/b~c": 1}]}]})",
       "templates/t.json", "/children/0/components/0/a~1b~0c", "unknown field"},
      {R"({"components": [{"type": "Sentry", "marks": [{"ref": "."}, 7]}]})", "templates/t.json", "/components/0/marks/1",
       "expected a reference"},
      {"{\"" + longKey + "\": 1}", "templates/t.json", "/" + longKey, "unknown member \"kkkkkkkkkk"},
  };
  int index = 0;
  for (const Case& c : cases) {
    // A new name for each case, t0.json, t1.json and so on, because one database serves the whole
    // test and shares what it has loaded.
    const std::string path = "templates/t" + std::to_string(index++) + ".json";
    Write(path, c.text);
    DataErrors errors;
    // Counted before the build, so that a half-built object left in the scene shows up as an extra
    // root.
    const size_t rootsBefore = runtime.scene().roots().size();
    GameObject* built = Build(path, errors);
    EXPECT_FALSE(built) << c.text.substr(0, 200);
    EXPECT_EQ(runtime.scene().roots().size(), rootsBefore) << c.text.substr(0, 200);
    const std::string file = std::string(c.file) == "templates/t.json" ? path : c.file;
    bool found = false;
    // One error matching in file, pointer and words is enough; further errors for the same input
    // are allowed.
    for (const DataError& e : errors)
      found = found || (e.file == file && e.pointer == c.pointer && e.message.find(c.words) != std::string::npos);
    std::string all;
    for (const DataError& e : errors) all += e.ToString() + "\n";
    // The output is cut because the long-key case has a pointer of more than 100000 characters.
    EXPECT_TRUE(found) << c.text.substr(0, 200) << "\ngot:\n" << all.substr(0, 2000);
    // A message quotes a short excerpt of what it complains about, never a huge value whole.
    for (const DataError& e : errors) EXPECT_LT(e.message.size(), 400u) << e.message.substr(0, 200);
  }
}

// Instantiate takes a component, copies the whole object it sits on and returns the matching
// component of the copy. References into the copied tree must move to the copy; otherwise it would
// go on watching the original's eye. The buddy lies outside the tree and stays shared.
TEST_F(Templates, CopiesOfLiveObjectsRemapInternalReferencesAndKeepOutsideOnes) {
  Write("templates/guard.json", kGuard);
  Write("settings.json", kSettings);
  DataErrors errors;
  GameObject* original = Build("templates/guard.json", errors);
  ASSERT_TRUE(original);
  GameObject* outsider = GameObject::Create("Outsider");
  auto* sentry = original->GetComponent<Sentry>();
  sentry->buddy = outsider->AddComponent<Sentry>();
  // Changed after the build, so that a copy made from the template file instead of the live object
  // would be caught: the file says 3 hits and position (1, 2, 3).
  sentry->stats.hits = 9;
  original->transform()->SetLocalPosition({7, 0, 0});

  auto* copy = Instantiate(sentry);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, sentry);
  EXPECT_EQ(copy->stats.hits, 9);
  EXPECT_EQ(copy->transform()->localPosition(), Vector3(7, 0, 0));
  EXPECT_EQ(copy->eye.Get(), copy->transform()->Find("Head/Eye"));  // into the copy
  EXPECT_EQ(copy->buddy.Get(), sentry->buddy.Get());                 // outside: kept
  EXPECT_EQ(copy->marks[0].Get(), copy->gameObject());
  // The references are moved over before the copy's own Awake runs.
  EXPECT_TRUE(copy->eyeSetAtAwake);
}

TEST_F(Templates, AScenesReferencesNameObjectsFromItsRootsAndAllAreBuiltBeforeAnyAwake) {
  Write("settings.json", kSettings);
  Write("scenes/main.json", R"({"roots": [
      {"name": "First", "components": [{"type": "Sentry", "eye": {"ref": "Second/Head"}}]},
      {"name": "Second", "children": [{"name": "Head"}]}]})");
  DataErrors errors;
  ASSERT_TRUE(LoadSceneFile("scenes/main.json", errors)) << (errors.empty() ? "" : errors[0].ToString());
  auto* sentry = FindObjectOfType<Sentry>(false);
  ASSERT_TRUE(sentry);
  // First refers to an object under Second, which comes later in the file. Building and waking one
  // root at a time would leave eye null here.
  EXPECT_TRUE(sentry->eyeSetAtAwake);
  EXPECT_EQ(sentry->eye->gameObject()->name(), "Head");

  Write("scenes/broken.json", R"({"roots": [{"name": "A"}, {"name": "B", "components": [{"type": "Sentry", "eye": {"ref": "A/Gone"}}]}]})");
  errors.clear();
  // Taken after the good scene has loaded: a failed load must neither add root A, which is valid
  // by itself, nor remove what is already there.
  const size_t roots = runtime.scene().roots().size();
  EXPECT_FALSE(LoadSceneFile("scenes/broken.json", errors));
  EXPECT_EQ(runtime.scene().roots().size(), roots);
  ASSERT_FALSE(errors.empty());
  // The pointer names the field holding the reference, not the place where A/Gone was looked for.
  EXPECT_EQ(errors[0].pointer, "/roots/1/components/0/eye");
}

TEST_F(Templates, AFileLongerThanAReadBlockLoadsWhole) {
  std::string numbers;
  // Gives 88890 digits and 19999 separators of two characters, nearly 129000 characters in all.
  for (int i = 0; i < 20000; ++i) numbers += (i ? ", " : "") + std::to_string(i);
  Write("long.json", R"({"type": "Settings", "title": "long", "numbers": [)" + numbers + "]}");
  DataErrors errors;
  const Settings* settings = AssetDatabase::Default().Load<Settings>("long.json", errors);
  ASSERT_TRUE(settings) << (errors.empty() ? "" : errors[0].ToString());
  ASSERT_EQ(settings->numbers.size(), 20000u);
  // The count together with the last value would show a lost tail or a block read twice.
  EXPECT_EQ(settings->numbers.back(), 19999);
}

TEST_F(Templates, DataAssetsCheckTheirTypeName) {
  Write("wrong.json", R"({"type": "Other", "title": "x"})");
  DataErrors errors;
  // The title is valid, so the type name alone causes the refusal.
  EXPECT_FALSE(AssetDatabase::Default().Load<Settings>("wrong.json", errors));
  ASSERT_EQ(errors.size(), 1u);
  // The message quotes the line the file should contain, which tells the author of the data what
  // to write.
  EXPECT_NE(errors[0].message.find("\"type\": \"Settings\""), std::string::npos);
  // Asking again reports the same problem without a half-loaded asset.
  DataErrors again;
  EXPECT_FALSE(AssetDatabase::Default().Load<Settings>("wrong.json", again));
  // A second request must fail with its own error; a cached empty result would come back with
  // nothing to explain it.
  EXPECT_EQ(again.size(), 1u);
}
