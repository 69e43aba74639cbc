// Cost of one encrypted preference read or write. Warm: the key's cipher was derived before
// (the usual case, since each key derives once per run). Cold: every operation derives it again
// (PBKDF2, 1000 rounds of HMAC-SHA1), as the first touch of each key does.

#include <benchmark/benchmark.h>

#include "shell/CPlayerPrefs.h"

namespace {

void BM_WriteEncryptedIntWarm(benchmark::State& state) {
  int value = 0;
  for (auto _ : state) {
    CPlayerPrefs::SetInt("coins", ++value);
  }
}
BENCHMARK(BM_WriteEncryptedIntWarm);

void BM_ReadEncryptedIntWarm(benchmark::State& state) {
  CPlayerPrefs::SetInt("coins", 1234);
  for (auto _ : state) {
    benchmark::DoNotOptimize(CPlayerPrefs::GetInt("coins"));
  }
}
BENCHMARK(BM_ReadEncryptedIntWarm);

void BM_WriteEncryptedIntCold(benchmark::State& state) {
  int value = 0;
  for (auto _ : state) {
    CPlayerPrefs::ClearCipherCache();
    CPlayerPrefs::SetInt("coins", ++value);
  }
}
BENCHMARK(BM_WriteEncryptedIntCold)->Unit(benchmark::kMicrosecond);

void BM_ReadEncryptedIntCold(benchmark::State& state) {
  CPlayerPrefs::SetInt("coins", 1234);
  for (auto _ : state) {
    CPlayerPrefs::ClearCipherCache();
    benchmark::DoNotOptimize(CPlayerPrefs::GetInt("coins"));
  }
}
BENCHMARK(BM_ReadEncryptedIntCold)->Unit(benchmark::kMicrosecond);

}  // namespace
