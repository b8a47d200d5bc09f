// The save image built both ways (recompiled and under qemu-mipsel): images of records filled
// from a fixed generator, each from its own seed of the game's random generator, then the
// edge cases of scrambling and judging one row each.
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "guest_test.h"
#include "network/save_dialog.h"
#include "network/save_image.h"
#include "network/save_progress.h"
#include "network/save_record.h"
#include "sdk/string.h"

namespace {

alignas(64) uint8_t area[0x40000];
constexpr uint32_t kRandomRecords = 6;
constexpr uint32_t kFillMultiplier = 1103515245u, kFillIncrement = 12345u;
constexpr uint32_t kFnvBasis = 2166136261u, kFnvPrime = 16777619u;

uint8_t* record_bytes() { return reinterpret_cast<uint8_t*>(&GameSave); }
uint8_t* loaded() { return GameSaveDialog.data_buffer; }

// The XOR comes before the multiply, as in FNV-1a, and the product wraps at 32 bits. A count of 0
// returns the basis.
uint32_t fnv(const uint8_t* bytes, uint32_t count) {
  uint32_t hash = kFnvBasis;
  for (uint32_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
  return hash;
}

// Record n: every byte from the fill generator, one in `zeros` of them 0, the others below
// `values`.
void fill_record(uint32_t n) {
  // Over the six records `zeros` runs 2, 3, 4, 2, 3, 4 while `values` doubles from 8 to 256, so
  // both the density of zeros and the spread of bytes vary.
  const uint32_t zeros = 2 + n % 3;
  const uint32_t values = 8u << n;
  uint32_t state = n + 1;
  for (uint32_t i = 0; i < kSaveRecordBytes; ++i) {
    state = state * kFillMultiplier + kFillIncrement;
    // The low bits of such a generator repeat with short periods, so the draw comes from the high
    // half.
    const uint32_t draw = state >> 16;
    // Nonzero bytes run from 1 to `values`. The cap at 255 matters for record 5: with 256, 1 + 255
    // would wrap to an extra 0.
    record_bytes()[i] = draw % zeros == 0 ? 0 : static_cast<uint8_t>(1 + draw % (values < 255 ? values : 255));
  }
}

void put_image(const SaveImage* image) {
  result_put(image->key_a);
  result_put(image->key_b);
  result_put(image->sum);
  // The hash covers the whole image, so a difference in any byte shows up without writing the
  // image out.
  result_put(fnv(reinterpret_cast<const uint8_t*>(image), sizeof *image));
}

// A new record whose stamp is the header's tick (2); its image in the data buffer.
void save_new(void) {
  SaveInit();
  GameSave.tick[0] = 2;
  SaveScramble();
  // Clears the whole buffer, so bytes past the image do not depend on the row that ran before.
  memset(loaded(), 0, kSaveDataBufferBytes);
  memcpy(loaded(), &GameSaveImage, sizeof GameSaveImage);
  SaveCommitStamp();
}

void row_every_value(void) {
  SaveInit();
  // 1 + i % 255 stays within 1 to 255, so the body holds no zero byte. The header keeps what
  // SaveInit wrote.
  for (uint32_t i = kSaveHeaderBytes; i < kSaveRecordBytes; ++i) record_bytes()[i] = static_cast<uint8_t>(1 + i % 255);
  put_image(SaveScramble());
  memcpy(loaded(), &GameSaveImage, sizeof GameSaveImage);
  result_put(SaveDecodeLoaded() != nullptr ? 1 : 0);
}

void row_plain_ignores_b(void) {
  // Works on the image row_every_value left in the buffer, so it has to run straight after that
  // row.
  SaveImage* image = reinterpret_cast<SaveImage*>(loaded());
  image->key_b = static_cast<uint8_t>(image->key_b + 1);
  result_put(SaveDecodeLoaded() != nullptr ? 1 : 0);
}

void row_zero_body(void) {
  memset(loaded(), 0, sizeof(SaveImage));
  SaveImage* image = reinterpret_cast<SaveImage*>(loaded());
  const uint8_t key_bytes[] = {0, 5, 127};
  for (const uint8_t a : key_bytes) {
    image->key_a = a;
    // Gives 1, 16 and 126 for the three keys; the last is 382 cut to a byte.
    image->key_b = static_cast<uint8_t>(3 * a + 1);
    result_put(SaveUnscramble(image, &GameSave));
    result_put(fnv(record_bytes() + kSaveHeaderBytes, kSaveBodyBytes));
  }
}

void row_flipped_byte(void) {
  save_new();
  result_put(static_cast<uint32_t>(SaveCompareImage()));
  loaded()[6000] ^= 0x40;
  // Nothing but one flipped bit separates this comparison from the one above.
  result_put(static_cast<uint32_t>(SaveCompareImage()));
}

void row_other_version(void) {
  SaveInit();
  GameSave.version[10] = '9';
  GameSave.tick[0] = 7;
  SaveScramble();
  memcpy(loaded(), &GameSaveImage, sizeof GameSaveImage);
  // The image is already copied out, so this resets only the live record. The buffer keeps the '9'
  // and tick 7, and the stamp set next carries the same tick.
  SaveInit();
  GameSave.stamp.tick[0] = 7;
  // A marker: reading it back after SaveApplyImage shows whether the record's value was replaced.
  GameSave.value16 = 0x55;
  result_put(static_cast<uint32_t>(SaveCompareImage()));
  result_put(static_cast<uint32_t>(SaveApplyImage()));
  result_put(static_cast<uint32_t>(GameSave.value16));
  result_put(GameSave.tick[0]);
}

void row_start_up_and_same_save(void) {
  SaveInit();
  SaveCommitStamp();
  // The buffer still holds row_other_version's image here, so this result depends on the order of
  // the rows.
  result_put(static_cast<uint32_t>(SaveCompareImage()));
  save_new();
  result_put(static_cast<uint32_t>(SaveCompareImage()));
}

}  // namespace

extern "C" void test_main(void) {
  HeapInit(&MainHeap, area, sizeof area);
  SaveDialogInit();
  SaveAllocBuffers();
  for (uint32_t n = 0; n < kRandomRecords; ++n) {
    fill_record(n);
    GameMath.random_seed = 0x1000u * n + 77u;
    put_image(SaveScramble());
    // The seed after scrambling shows whether both builds advanced the generator equally.
    result_put(GameMath.random_seed);
  }
  row_every_value();
  row_plain_ignores_b();
  row_zero_body();
  row_flipped_byte();
  row_other_version();
  row_start_up_and_same_save();
}
