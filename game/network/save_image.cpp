#include "network/save_image.h"

#include "core/base/game_rand.h"
#include "network/save_constants.h"
#include "network/save_dialog.h"
#include "network/save_record.h"
#include "sdk/rand.h"
#include "sdk/rtc.h"
#include "sdk/string.h"

namespace {

// A loaded image is decoded here, never into the record, so a bad one changes nothing.
SaveRecord SaveScratch;

uint8_t* body_of(SaveRecord& record) { return reinterpret_cast<uint8_t*>(&record) + kSaveHeaderBytes; }

uint8_t key_of(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>(a + kSaveScramble[0] + b + kSaveScramble[1]);
}

// Which byte values the body holds: one pass, so that each key draw costs one lookup.
struct ByteSet {
  uint32_t words[8];
  void add(uint8_t value) { words[value >> 5] |= 1u << (value & 31); }
  bool has(uint8_t value) const { return (words[value >> 5] >> (value & 31) & 1) != 0; }
};

// Key bytes A and B whose key is neither 0 nor any body byte; A is 0xFF (plain) when
// 1,024 draws found none.
void draw_key(const uint8_t* body, SaveImage& image) {
  ByteSet present = {};
  for (uint32_t i = 0; i < kSaveBodyBytes; ++i) present.add(body[i]);
  for (uint32_t failures = 0; failures < kSaveKeyFailures; ++failures) {
    image.key_a = static_cast<uint8_t>(game_rand() & 0x7F);
    image.key_b = static_cast<uint8_t>(game_rand());
    const uint8_t key = key_of(image.key_a, image.key_b);
    if (key != 0 && !present.has(key)) return;
  }
  image.key_a = kSaveImagePlain;
}

// Copies the body with zeros kept and every other byte XORed with the key (0: a plain copy);
// the sum of the plain bytes.
uint16_t code_body(const uint8_t* in, uint8_t* out, uint8_t key, bool in_is_plain) {
  uint16_t sum = 0;
  for (uint32_t i = 0; i < kSaveBodyBytes; ++i) {
    const uint8_t b = in[i];
    const uint8_t coded = b == 0 ? 0 : static_cast<uint8_t>(b ^ key);
    out[i] = coded;
    sum = static_cast<uint16_t>(sum + (in_is_plain ? b : coded));
  }
  return sum;
}

}  // namespace

extern "C" {

SaveImage* SaveScramble(void) {
  SaveRecord& record = GameSave;
  SaveImage& image = GameSaveImage;
  const SaveStamp own = record.stamp;
  record.stamp.tick[0] = record.tick[0];
  record.stamp.tick[1] = record.tick[1];
  record.stamp.random = record.random;
  memset(&image, 0, kSaveHeaderBytes);
  draw_key(body_of(record), image);
  const uint8_t key = image.key_a == kSaveImagePlain ? 0 : key_of(image.key_a, image.key_b);
  image.sum = code_body(body_of(record), image.body, key, true);
  record.stamp = own;
  return &image;
}

uint16_t SaveUnscramble(const SaveImage* image, SaveRecord* destination) {
  const uint8_t key = image->key_a == kSaveImagePlain ? 0 : key_of(image->key_a, image->key_b);
  return code_body(image->body, body_of(*destination), key, false);
}

const SaveRecord* SaveDecodeLoaded(void) {
  const uint8_t* buffer = GameSaveDialog.data_buffer;
  if (buffer == nullptr) return nullptr;
  const SaveImage* image = reinterpret_cast<const SaveImage*>(buffer);
  memset(&SaveScratch, 0, kSaveHeaderBytes);
  return SaveUnscramble(image, &SaveScratch) == image->sum ? &SaveScratch : nullptr;
}

int32_t SaveCompareImage(void) {
  static const SaveStamp kNoStamp = {};
  if (memcmp(&GameSave.stamp, &kNoStamp, sizeof kNoStamp) == 0) return kSaveCompareNoStamp;
  const SaveRecord* loaded = SaveDecodeLoaded();
  if (loaded == nullptr) return kSaveCompareBadSum;
  return memcmp(&loaded->stamp, &GameSave.stamp, sizeof(SaveStamp)) == 0 ? kSaveCompareSame : kSaveCompareOther;
}

int32_t SaveRememberStamp(void) {
  if (GameSaveDialog.data_buffer == nullptr || GameSaveDialog.stamp_buffer == nullptr) return 0;
  SaveDecodeLoaded();
  memcpy(GameSaveDialog.stamp_buffer, &SaveScratch.stamp, kSaveStampBytes);
  return 1;
}

int32_t SaveStampMatches(void) {
  if (GameSaveDialog.data_buffer == nullptr || GameSaveDialog.stamp_buffer == nullptr) return -1;
  SaveDecodeLoaded();
  return memcmp(GameSaveDialog.stamp_buffer, &SaveScratch.stamp, kSaveStampBytes) == 0 ? 1 : 0;
}

void SaveCommitStamp(void) {
  GameSave.stamp.tick[0] = GameSave.tick[0];
  GameSave.stamp.tick[1] = GameSave.tick[1];
  GameSave.stamp.random = GameSave.random;
}

void SaveStampNow(void) {
  uint64_t tick = 0;
  sceRtcGetCurrentTick(&tick);
  GameSave.tick[0] = static_cast<uint32_t>(tick);
  GameSave.tick[1] = static_cast<uint32_t>(tick >> 32);
  GameSave.random = static_cast<uint32_t>(rand());
}

}  // extern "C"
