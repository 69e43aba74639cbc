// Cost of one encrypted preference read or write. A write is encrypted when its stored text is
// first needed (a save, or a look at the raw store), so each write here is followed by that
// look; a read decrypts a stored text as a save file gives it. Warm: the key's cipher was
// derived before (the usual case, since each key derives once per run). Cold: every operation
// derives it again (PBKDF2, 1000 rounds of HMAC-SHA1), as the first touch of each key does.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/PrefStore.h"
#include "shell/CPlayerPrefs.h"

namespace {

// Writes `value` under `key` and makes its stored text, as saving it would.
void WriteAndSeal(const std::string& key, int value) {
  CPlayerPrefs::SetInt(key, value);
  benchmark::DoNotOptimize(PrefStore::Instance().GetString(key));
}

// `key` holds the stored text of `value`, as loaded from a save file.
void StoreAsLoaded(const std::string& key, int value) {
  CPlayerPrefs::SetInt(key, value);
  PrefStore::Instance().SetString(key, PrefStore::Instance().GetString(key));
}

void BM_WriteEncryptedIntWarm(benchmark::State& state) {
  int value = 0;
  for (auto _ : state) {
    WriteAndSeal("coins", ++value);
  }
}
BENCHMARK(BM_WriteEncryptedIntWarm);

void BM_ReadEncryptedIntWarm(benchmark::State& state) {
  StoreAsLoaded("coins", 1234);
  for (auto _ : state) {
    benchmark::DoNotOptimize(CPlayerPrefs::GetInt("coins"));
  }
}
BENCHMARK(BM_ReadEncryptedIntWarm);

void BM_WriteEncryptedIntCold(benchmark::State& state) {
  int value = 0;
  for (auto _ : state) {
    CPlayerPrefs::ClearCipherCache();
    WriteAndSeal("coins", ++value);
  }
}
BENCHMARK(BM_WriteEncryptedIntCold)->Unit(benchmark::kMicrosecond);

void BM_ReadEncryptedIntCold(benchmark::State& state) {
  StoreAsLoaded("coins", 1234);
  for (auto _ : state) {
    CPlayerPrefs::ClearCipherCache();
    benchmark::DoNotOptimize(CPlayerPrefs::GetInt("coins"));
  }
}
BENCHMARK(BM_ReadEncryptedIntCold)->Unit(benchmark::kMicrosecond);

// A value written and read back before anything looks at the stored text, as a play session
// does with most of its keys: no key derivation at all.
void BM_WriteThenReadUnsaved(benchmark::State& state) {
  int value = 0;
  for (auto _ : state) {
    CPlayerPrefs::ClearCipherCache();
    CPlayerPrefs::SetInt("coins", ++value);
    benchmark::DoNotOptimize(CPlayerPrefs::GetInt("coins"));
  }
}
BENCHMARK(BM_WriteThenReadUnsaved);

}  // namespace
