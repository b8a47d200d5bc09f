// The zqv library's tools over the test's input, in both builds: requests of one kind each
// (configuration lookups, name matches, the pitch tables and conversion, parameter-block
// operations, wave geometry, random draws), their answers appended to the result.
#include <stdint.h>

#include "guest_input.h"
#include "guest_test.h"
#include "sdk/string.h"
#include "sound/zqv/zqvsys.h"

namespace {

// Values run from 1 to 7, which leaves 0 out: next_word gives 0 when a read stores nothing, and
// test_main then ends.
enum Request : uint32_t { kConf = 1, kWild, kTables, kPitch, kParams, kGeometry, kRand };

// Holds a text of at most 4095 bytes, since next_text puts a zero after it.
char text_a[4096];
// The first result word counts the answers after it.
uint32_t answers = 0;
char text_b[4096];

uint32_t next_word() {
  uint32_t word = 0;
  guest_input_read(&word, sizeof word);
  return word;
}

// A length word, then the bytes, padded to a word.
void next_text(char* out) {
  const uint32_t length = next_word();
  // A length of 5 reads 8 bytes, so the input stands at the next word afterwards.
  const uint32_t padded = (length + 3) & ~3u;
  guest_input_read(out, padded);
  out[length] = 0;
}

// Answers have to go out through here, not straight through result_put, or the count in the first
// word falls short.
void answer(uint32_t word) {
  result_put(word);
  ++answers;
}

// Masking the low half keeps the sign bits of a negative value out of the high one: 0xFFFFFFFE and
// 1 give 0x0001FFFE.
void put_pair(uint32_t low, uint32_t high) { answer((low & 0xFFFF) | (high << 16)); }

void params(uint32_t op) {
  int16_t raw[2][14];  // 13 half-words and a pad, each block
  guest_input_read(raw, sizeof raw);
  ZqvParamBlock dst;
  ZqvParamBlock src;
  memcpy(&dst, raw[0], sizeof dst);
  memcpy(&src, raw[1], sizeof src);
  if (op == 0) zqvParamCopyChanged(&dst, &src);
  else if (op == 1) zqvParamCopy(&dst, &src);
  else zqvParamMerge(&dst, &src);
  // Thirteen half-words make seven answers; the last carries word 12 with a zero above it.
  for (int i = 0; i < 13; i += 2)
    put_pair(static_cast<uint16_t>(dst.words[i]), i + 1 < 13 ? static_cast<uint16_t>(dst.words[i + 1]) : 0);
}

}  // namespace

extern "C" void test_main(void) {
  zqvSetDebugFlag(0);
  // Holds the place of the answer count, so it has to be the first word put.
  result_put(0);
  for (;;) {
    const uint32_t request = next_word();
    if (request == kConf) {
      next_text(text_a);
      next_text(text_b);
      const int fallback = static_cast<int>(next_word());
      // Preset so that the second answer is known even when the call stores nothing.
      int out = 0x5A5A;
      answer(static_cast<uint32_t>(zqvConfGetInt(text_a, text_b, &out, fallback)));
      answer(static_cast<uint32_t>(out));
    } else if (request == kWild) {
      const uint32_t count = next_word();
      uint32_t bits = 0;
      for (uint32_t i = 0; i < count; ++i) {
        next_text(text_a);
        next_text(text_b);
        // Packs 32 matches to a word, which needs each result to be 0 or 1. A count of 33 gives
        // two answers, the second using bit 0 alone; a count of 0 gives none.
        bits |= static_cast<uint32_t>(zqvWildMatch(text_a, text_b)) << (i & 31);
        if ((i & 31) == 31 || i + 1 == count) {
          answer(bits);
          bits = 0;
        }
      }
    } else if (request == kTables) {
      for (int32_t value : ZqvSemitoneTable) answer(static_cast<uint32_t>(value));
      for (int16_t value : ZqvFineTable) answer(static_cast<uint32_t>(value));
    } else if (request == kPitch) {
      const uint32_t count = next_word();
      for (uint32_t i = 0; i < count; ++i)
        answer(static_cast<uint32_t>(zqvPitchToRatio(static_cast<int>(next_word()))));
    } else if (request == kParams) {
      params(next_word());
    } else if (request == kGeometry) {
      // Each word is read in a statement of its own because C++ leaves the order of evaluating
      // call arguments open.
      const int format = static_cast<int>(next_word());
      const int channels = static_cast<int>(next_word());
      const int block = static_cast<int>(next_word());
      const int flag = static_cast<int>(next_word());
      const int n = static_cast<int>(next_word());
      answer(static_cast<uint32_t>(zqvWaveSamplesToBytes(format, channels, 0, block, flag, n)));
      answer(static_cast<uint32_t>(zqvWaveBytesToSamples(format, channels, 0, block, 0, n)));
      answer(static_cast<uint32_t>(zqvWaveBlockBytes(format, channels, 0, block)));
      answer(static_cast<uint32_t>(zqvWaveBlockSamples(format)));
    } else if (request == kRand) {
      const uint32_t count = next_word();
      for (uint32_t i = 0; i < count; i += 2) {
        // Drawn before the call below, so the pair's order is fixed. A count of 3 makes three
        // draws and two answers, the last with a zero high half.
        const uint32_t a = static_cast<uint32_t>(zqvRand());
        put_pair(a, i + 1 < count ? static_cast<uint32_t>(zqvRand()) : 0);
      }
    } else {
      guest_result[0] = answers;
      return;
    }
  }
}
