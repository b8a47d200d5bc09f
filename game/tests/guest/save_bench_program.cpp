// The save image's work for the benchmark: save_bench_mode (set by the benchmark before the
// run; 0 in the Linux build) picks the scramble of a record holding every byte value (1,024
// failed key draws, then plain), of a typical record, or the judge of a loaded image; 0 runs
// all three. Each runs kSaveBenchRounds times.
#include "core/base/heap.h"
#include "guest_test.h"
#include "network/save_dialog.h"
#include "network/save_image.h"
#include "network/save_progress.h"
#include "network/save_record.h"
#include "sdk/string.h"

extern "C" {
unsigned save_bench_mode;
}

namespace {

alignas(64) uint8_t area[0x40000];
constexpr uint32_t kSaveBenchRounds = 20;
enum Mode : unsigned { kAll = 0, kAllValues = 1, kTypical = 2, kCompare = 3 };

uint8_t* body() { return reinterpret_cast<uint8_t*>(&GameSave) + kSaveHeaderBytes; }

void scramble_rounds() {
  uint32_t check = 0;
  for (uint32_t i = 0; i < kSaveBenchRounds; ++i) check += SaveScramble()->sum + SaveScramble()->key_a;
  result_put(check);
}

void all_values() {
  for (uint32_t i = 0; i < kSaveBodyBytes; ++i) body()[i] = static_cast<uint8_t>(i);
  scramble_rounds();
}

// A new record: options, rankings and flags, mostly zeros.
void typical() {
  SaveInit();
  scramble_rounds();
}

void compare() {
  SaveInit();
  SaveCommitStamp();
  memcpy(GameSaveDialog.data_buffer, SaveScramble(), sizeof(SaveImage));
  uint32_t check = 0;
  for (uint32_t i = 0; i < kSaveBenchRounds; ++i) check += static_cast<uint32_t>(SaveCompareImage());
  result_put(check);
}

}  // namespace

extern "C" void test_main(void) {
  HeapInit(&MainHeap, area, sizeof area);
  SaveDialogInit();
  SaveAllocBuffers();
  if (save_bench_mode == kAll || save_bench_mode == kAllValues) all_values();
  if (save_bench_mode == kAll || save_bench_mode == kTypical) typical();
  if (save_bench_mode == kAll || save_bench_mode == kCompare) compare();
}
