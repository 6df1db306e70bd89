// The settings store on a real file: a frame of writes with its commit, and reads.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/PrefsFrameCommit.h"
#include "engine/storage/SqliteKeyValueStore.h"

using namespace engine;

namespace {

// A store on prefs.sqlite3 in a fresh temporary folder, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tiptoe-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
    Prefs::Use(SqliteKeyValueStore::OpenInFolder(folder_));
    for (int i = 0; i < 100; ++i) keys_.push_back("Counter" + std::to_string(i));
  }
  ~BenchStore() {
    Prefs::Use(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  const std::vector<std::string>& keys() const { return keys_; }

 private:
  std::filesystem::path folder_;
  std::vector<std::string> keys_;
};

}  // namespace

// 100 SetInt writes, then the end-of-frame commit that the runtime runs after LateUpdate.
static void BM_PrefsSetIntFrame(benchmark::State& state) {
  BenchStore store;
  Runtime runtime;
  PrefsFrameCommit& commit = runtime.Require<PrefsFrameCommit>();
  int value = 0;
  for (auto _ : state) {
    ++value;
    for (const std::string& key : store.keys()) Prefs::SetInt(key, value);
    commit.EndOfFrame();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(store.keys().size()));
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrefsSetIntFrame)->Unit(benchmark::kMicrosecond);

// Reads of committed keys (the store answers from its copy of the table).
static void BM_PrefsGetInt(benchmark::State& state) {
  BenchStore store;
  for (const std::string& key : store.keys()) Prefs::SetInt(key, 1);
  Prefs::Save();
  int64_t sum = 0;
  for (auto _ : state)
    for (const std::string& key : store.keys()) sum += Prefs::GetInt(key, 0);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(store.keys().size()));
}
BENCHMARK(BM_PrefsGetInt);

// Reads of keys written this frame and not committed yet.
static void BM_PrefsGetIntPending(benchmark::State& state) {
  BenchStore store;
  for (const std::string& key : store.keys()) Prefs::SetInt(key, 1);
  int64_t sum = 0;
  for (auto _ : state)
    for (const std::string& key : store.keys()) sum += Prefs::GetInt(key, 0);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(store.keys().size()));
}
BENCHMARK(BM_PrefsGetIntPending);

// Reads of a key that is not there.
static void BM_PrefsGetIntMissing(benchmark::State& state) {
  BenchStore store;
  int64_t sum = 0;
  for (auto _ : state) sum += Prefs::GetInt("NeverWritten", 3);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetIntMissing);
