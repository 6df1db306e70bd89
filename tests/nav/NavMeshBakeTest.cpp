/*
 * Writes navigation meshes to a bake file, reads them back, and checks that a level can take its
 * mesh from such a file instead of building it. TwoEntries builds real tiles with their keys for
 * the round-trip and damage tests; the last test bakes what the shared cache built for a whole
 * level. The damage cases run through one test body, which spoils either a tile before writing or
 * the file after it. Because the cache is shared, the last test clears it first and compares
 * counters by their differences.
 */
#include <DetourNavMesh.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/nav/NavMeshBakeFile.h"
#include "engine/nav/NavMeshBuildCache.h"
#include "tests/nav/NavFixture.h"
#include "tests/support/TempFolder.h"

namespace nav_test {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadAll(const std::filesystem::path& path) {
  // Binary mode keeps the bytes as they are on disk; newline translation would shift the offsets
  // the damages rely on.
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void WriteAll(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Two real entries: a 20 x 20 floor with and without a crate in its middle.
std::vector<NavMeshBakeEntry> TwoEntries() {
  std::vector<NavMeshBakeEntry> entries;
  NavMeshBuildInput input;
  // Centre, axes, then half extents: 10 to each side gives the 20 x 20 floor, and 0.5 around y =
  // -0.5 puts its top at y = 0.
  NavMeshBuildInput::Box floor{Vector3(0, -0.5f, 0), {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)},
                               Vector3(10, 0.5f, 10)};
  input.floors.push_back(floor);
  const NavMeshBuildSettings settings;
  for (int i = 0; i < 2; ++i) {
    NavMeshBakeEntry e;
    e.key = NavMeshBuildCache::Key(input, settings);
    std::string error;
    EXPECT_TRUE(NavMeshBuilder::BuildTile(input, settings, e.tile, error)) << error;
    entries.push_back(std::move(e));
    // The crate goes in after the entry is stored, so entry 0 has no obstacle and entry 1 has one.
    // The round-trip test counts on this when it expects i obstacles.
    input.obstacles.push_back({Vector3(0, 1, 0), {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)}, Vector3(1)});
  }
  return entries;
}

TEST(NavMeshBake, AWrittenFileReadsBackEntryForEntryAndEachKeyGivesItsInput) {
  tiptoe_test::TempFolder folder;
  const auto entries = TwoEntries();
  std::string error;
  ASSERT_TRUE(NavMeshBakeFile::Write(folder / "levels.navbake", entries, error)) << error;
  std::vector<NavMeshBakeEntry> read;
  ASSERT_TRUE(NavMeshBakeFile::Read(folder / "levels.navbake", read, error)) << error;
  ASSERT_EQ(read.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read[i].key, entries[i].key);
    EXPECT_EQ(read[i].tile, entries[i].tile);
    NavMeshBuildInput input;
    NavMeshBuildSettings settings;
    ASSERT_TRUE(NavMeshBuildCache::ReadKey(read[i].key, input, settings));
    EXPECT_EQ(input.obstacles.size(), i);
    // Making the key again from the decoded input must give the same bytes, which shows that
    // ReadKey loses nothing the key holds.
    EXPECT_EQ(NavMeshBuildCache::Key(input, settings), entries[i].key);
  }
  EXPECT_FALSE(NavMeshBakeFile::Read(folder / "missing", read, error));
  EXPECT_FALSE(NavMeshBakeFile::Read(folder.path(), read, error));  // a folder in its place
  // Neither failed read touched the two entries read earlier.
  EXPECT_EQ(read.size(), 2u);
  Bytes cut = entries[1].key;
  cut.pop_back();
  NavMeshBuildInput input;
  NavMeshBuildSettings settings;
  EXPECT_FALSE(NavMeshBuildCache::ReadKey(cut, input, settings));
}

// Offsets in the file of TwoEntries: magic 0, byte-order mark 8, format 12, Detour version 16,
// builder 20..51, count 52, then the first entry's sizes (56, 60), checksum (64) and key (72).
// A damage is done to the written file, or to the first tile before it is written (with a sound
// checksum, so that only the tile check can refuse it).
struct Damage {
  const char* name;
  std::function<void(Bytes& file)> file;
  // An empty function means that this side is left alone; the test calls only the one that is set.
  std::function<void(Bytes& tile)> tile;
};
// Found by GoogleTest when it prints a parameter, so a failure shows the case's name and not raw
// bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// XOR with a single bit changes the byte whatever it held, so the damage can't turn out to be a
// no-op.
void Flip(Bytes& bytes, size_t at) { bytes.at(at) ^= 0x40; }
void SetCount(Bytes& file, uint32_t count) { std::memcpy(&file.at(52), &count, 4); }
template <class T>
void SetHeaderField(Bytes& tile, size_t offset, const std::function<T(T)>& change) {
  T value;
  std::memcpy(&value, tile.data() + offset, sizeof value);
  value = change(value);
  std::memcpy(tile.data() + offset, &value, sizeof value);
}

class ADamagedBake : public ::testing::TestWithParam<Damage> {};

TEST_P(ADamagedBake, IsRefusedWholeWithAReason) {
  tiptoe_test::TempFolder folder;
  auto entries = TwoEntries();
  if (GetParam().tile) GetParam().tile(entries[0].tile);
  std::string error;
  ASSERT_TRUE(NavMeshBakeFile::Write(folder / "b", entries, error)) << error;
  if (GetParam().file) {
    Bytes file = ReadAll(folder / "b");
    GetParam().file(file);
    WriteAll(folder / "b", file);
  }
  // With one entry beforehand, a size of 1 afterwards tells an untouched list from a cleared one
  // (0) and from the file's two entries.
  std::vector<NavMeshBakeEntry> read(1);  // left as it was on refusal
  EXPECT_FALSE(NavMeshBakeFile::Read(folder / "b", read, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(read.size(), 1u);
}

// The numbers follow the offsets listed above: cutting to 30 bytes ends inside the builder field
// (20..51), flipping 21 hits that field's second byte, and 80 lies 8 bytes into the first key. A
// count of 3 is one more than the file holds. The final lambda turns each name into part of the
// test's name, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, ADamagedBake,
    ::testing::Values(
        Damage{"CutShort", [](Bytes& f) { f.pop_back(); }, {}},
        Damage{"CutInItsHeader", [](Bytes& f) { f.resize(30); }, {}},
        Damage{"Empty", [](Bytes& f) { f.clear(); }, {}},
        Damage{"ATileByteFlipped", [](Bytes& f) { Flip(f, f.size() - 3); }, {}},
        Damage{"AKeyByteFlipped", [](Bytes& f) { Flip(f, 80); }, {}},
        Damage{"NotOurMagic", [](Bytes& f) { Flip(f, 0); }, {}},
        Damage{"TheOtherByteOrder", [](Bytes& f) { std::swap(f.at(8), f.at(11)); }, {}},
        Damage{"AnotherBuilder", [](Bytes& f) { Flip(f, 21); }, {}},
        Damage{"MoreEntriesThanItHolds", [](Bytes& f) { SetCount(f, 3); }, {}},
        Damage{"AnEntryCountBeyondTheLimit", [](Bytes& f) { SetCount(f, 1u << 30); }, {}},
        Damage{"BytesAfterTheLastEntry", [](Bytes& f) { f.push_back(0); }, {}},
        Damage{"ATileThatIsNoDetourTile", {}, [](Bytes& t) { t.assign(400, 7); }},
        Damage{"ATileOfAnotherDetourVersion", {},
               [](Bytes& t) { SetHeaderField<int>(t, offsetof(dtMeshHeader, version), [](int v) { return v + 1; }); }},
        Damage{"ATileWhoseCountsOverrunIt", {},
               [](Bytes& t) { SetHeaderField<int>(t, offsetof(dtMeshHeader, vertCount), [](int v) { return v + 1000; }); }},
        Damage{"ATileWithANegativeCount", {},
               [](Bytes& t) { SetHeaderField<int>(t, offsetof(dtMeshHeader, polyCount), [](int) { return -1; }); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

using BakedNavigation = NavTest;

// A level whose input is in the bake gets its mesh without a build, path for path what a build
// gives; another input builds; a damaged bake file leaves no baked meshes and every level builds.
TEST_F(BakedNavigation, ABakedLevelLoadsWithoutABuildAndAnyOtherInputBuilds) {
  NavMeshBuildCache& cache = NavMeshBuildCache::Shared();
  // Meshes left by earlier tests would otherwise spare the first build or end up in the bake.
  cache.Clear();
  Ground();
  GameObject* wall = WallWithGapRight();
  // Holds the function, not its result: each call plans again on the mesh of that moment.
  const auto corners = CornersAcrossTheWall;
  ASSERT_TRUE(surface->BuildNavMesh());
  const auto built = corners();
  tiptoe_test::TempFolder folder;
  std::string error;
  ASSERT_TRUE(NavMeshBakeFile::Write(folder / "b", cache.BuiltEntries(), error)) << error;
  // Forgets the mesh just built, so the next BuildNavMesh can be served only by the bake.
  cache.Clear();
  ASSERT_TRUE(cache.UseBakedFile(folder / "b", error)) << error;
  const size_t builds = cache.builds(), baked = cache.bakedHits();
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_EQ(cache.builds(), builds);
  EXPECT_EQ(cache.bakedHits() - baked, 1u);
  EXPECT_EQ(corners(), built);
  // The 16 wide wall now spans x -6 to 10, which moves the gap to the left and makes a key the
  // bake lacks.
  wall->transform()->SetPosition(Vector3(2, 1, 0));
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_EQ(cache.builds() - builds, 1u);

  Bytes file = ReadAll(folder / "b");
  Flip(file, file.size() - 3);  // a damaged tile
  WriteAll(folder / "c", file);
  // The refused file also ends the use of the good bake loaded before it, hence the count of 0.
  EXPECT_FALSE(cache.UseBakedFile(folder / "c", error));
  EXPECT_EQ(cache.bakedCount(), 0u);
  // The wall returns to its baked place, but with cache and bake both empty this is a second
  // build, and its path must equal the first.
  cache.Clear();
  wall->transform()->SetPosition(Vector3(-2, 1, 0));
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_EQ(cache.builds() - builds, 2u);
  EXPECT_EQ(corners(), built);
  // Leaves no baked meshes in the shared cache for later tests, even if the bakedCount expectation
  // failed.
  cache.UseBaked({});
}

}  // namespace
}  // namespace nav_test
