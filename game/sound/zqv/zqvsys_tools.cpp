// The tools every zqv layer shares: slot lists, the sound parameter block, the pitch
// tables and pitch-to-ratio conversion, the wave-format geometry, the random generator and
// the name tools.
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvsys.h"

extern "C" {

// 4096 x 2^(k/12) rounded down, k = -48..48.
const int32_t ZqvSemitoneTable[97] = {
    256, 271, 287, 304, 322, 341, 362, 383, 406, 430,
    456, 483, 512, 542, 574, 608, 645, 683, 724, 767,
    812, 861, 912, 966, 1024, 1084, 1149, 1217, 1290, 1366,
    1448, 1534, 1625, 1722, 1824, 1933, 2048, 2169, 2298, 2435,
    2580, 2733, 2896, 3068, 3250, 3444, 3649, 3866, 4096, 4339,
    4597, 4870, 5160, 5467, 5792, 6137, 6501, 6888, 7298, 7732,
    8192, 8679, 9195, 9741, 10321, 10935, 11585, 12274, 13003, 13777,
    14596, 15464, 16384, 17358, 18390, 19483, 20642, 21870, 23170, 24548,
    26007, 27554, 29192, 30928, 32768, 34716, 36780, 38967, 41285, 43740,
    46340, 49096, 52015, 55108, 58385, 61857, 65536,
};

// 4096 x 2^(f/1536) rounded down, f = -128..127.
const int16_t ZqvFineTable[256] = {
    3866, 3867, 3869, 3871, 3873, 3874, 3876, 3878, 3880, 3881, 3883, 3885, 3887, 3888,
    3890, 3892, 3894, 3895, 3897, 3899, 3901, 3902, 3904, 3906, 3908, 3909, 3911, 3913,
    3915, 3917, 3918, 3920, 3922, 3924, 3925, 3927, 3929, 3931, 3932, 3934, 3936, 3938,
    3940, 3941, 3943, 3945, 3947, 3948, 3950, 3952, 3954, 3956, 3957, 3959, 3961, 3963,
    3965, 3966, 3968, 3970, 3972, 3974, 3975, 3977, 3979, 3981, 3982, 3984, 3986, 3988,
    3990, 3991, 3993, 3995, 3997, 3999, 4001, 4002, 4004, 4006, 4008, 4010, 4011, 4013,
    4015, 4017, 4019, 4020, 4022, 4024, 4026, 4028, 4029, 4031, 4033, 4035, 4037, 4039,
    4040, 4042, 4044, 4046, 4048, 4050, 4051, 4053, 4055, 4057, 4059, 4061, 4062, 4064,
    4066, 4068, 4070, 4072, 4073, 4075, 4077, 4079, 4081, 4083, 4084, 4086, 4088, 4090,
    4092, 4094, 4096, 4097, 4099, 4101, 4103, 4105, 4107, 4108, 4110, 4112, 4114, 4116,
    4118, 4120, 4121, 4123, 4125, 4127, 4129, 4131, 4133, 4135, 4136, 4138, 4140, 4142,
    4144, 4146, 4148, 4149, 4151, 4153, 4155, 4157, 4159, 4161, 4163, 4164, 4166, 4168,
    4170, 4172, 4174, 4176, 4178, 4180, 4181, 4183, 4185, 4187, 4189, 4191, 4193, 4195,
    4197, 4198, 4200, 4202, 4204, 4206, 4208, 4210, 4212, 4214, 4216, 4217, 4219, 4221,
    4223, 4225, 4227, 4229, 4231, 4233, 4235, 4237, 4238, 4240, 4242, 4244, 4246, 4248,
    4250, 4252, 4254, 4256, 4258, 4260, 4261, 4263, 4265, 4267, 4269, 4271, 4273, 4275,
    4277, 4279, 4281, 4283, 4285, 4287, 4288, 4290, 4292, 4294, 4296, 4298, 4300, 4302,
    4304, 4306, 4308, 4310, 4312, 4314, 4316, 4318, 4320, 4321, 4323, 4325, 4327, 4329,
    4331, 4333, 4335, 4337,
};

// The list is a ring closed by its sentinel, so an empty list is a sentinel linked to itself. The
// index -1 marks the end for zqvSlotListIds, so no record in a list may carry it.
void zqvSlotListMake(ZqvSlotLink* sentinel) {
  sentinel->prev = sentinel;
  sentinel->next = sentinel;
  sentinel->index = -1;
  sentinel->state = 0;
}

// Leaves the link pointing at itself, so unlinking it a second time changes nothing. It takes no
// lock of its own; zqvSlotTakeFirst holds the lock around the call.
void zqvSlotUnlink(ZqvSlotLink* link) {
  link->prev->next = link->next;
  link->next->prev = link->prev;
  link->prev = link;
  link->next = link;
}

// The link must be out of every list first, because its old neighbours are not repaired here. The
// former last link has to be updated through list->prev before list->prev is overwritten.
void zqvSlotAppend(ZqvSlotLink* list, ZqvSlotLink* link) {
  link->prev = list->prev;
  link->next = list;
  list->prev->next = link;
  list->prev = link;
}

void zqvSlotPrepend(ZqvSlotLink* list, ZqvSlotLink* link) {
  link->prev = list;
  link->next = list->next;
  list->next->prev = link;
  list->next = link;
}

// Finding and unlinking happen under one lock, so two callers cannot take the same record. The
// null test covers a sentinel whose links are null; an empty list also gives null.
ZqvSlotLink* zqvSlotTakeFirst(ZqvSlotLink* list) {
  zqvPspLock();
  ZqvSlotLink* link = list->next;
  const bool found = link != nullptr && link != list;
  if (found) zqvSlotUnlink(link);
  zqvPspUnlock();
  return found ? link : nullptr;
}

// The list must already be a ring, since prepending writes through list->next. Each record must
// begin with its ZqvSlotLink. Prepending reverses the order: with count 3 the list reads 2, 1, 0,
// and zqvSlotTakeFirst hands out record 2 first.
void zqvSlotListInit(ZqvSlotLink* list, void* records, int count, int stride) {
  auto* bytes = static_cast<uint8_t*>(records);
  for (int i = 0; i < count; ++i) {
    auto* link = reinterpret_cast<ZqvSlotLink*>(bytes + i * stride);
    link->index = i;
    link->state = 0;
    zqvSlotPrepend(list, link);
  }
}

// A null `out` only counts. Otherwise `out` needs room for every link, as no size is passed to
// limit the writes.
int zqvSlotListIds(const ZqvSlotLink* list, int32_t* out) {
  int count = 0;
  for (const ZqvSlotLink* link = list->next; link->index != -1; link = link->next) {
    if (out != nullptr) out[count] = link->index;
    ++count;
  }
  return count;
}

// Parameter n uses words[n] for its value and bit n in both flag words: words[0] for changed,
// words[1] for set. The value is cut to 16 bits before it is compared as well as stored, so 70000
// is kept as 4464 and setting 70000 again raises no new change.
void zqvParamSet(ZqvParamBlock* block, int n, int value) {
  if (n < kZqvParamFirst || n > kZqvParamLast) return;
  const int16_t bit = static_cast<int16_t>(1 << n);
  zqvPspLock();
  if ((block->words[1] & bit) == 0 || block->words[n] != static_cast<int16_t>(value)) {
    block->words[n] = static_cast<int16_t>(value);
    block->words[0] = static_cast<int16_t>(block->words[0] | bit);
    block->words[1] = static_cast<int16_t>(block->words[1] | bit);
  }
  zqvPspUnlock();
}

// Raises only the changed bit. A parameter that was never set stays unset, and zqvParamCopyChanged
// then copies no value for it.
void zqvParamTouch(ZqvParamBlock* block, int n) {
  if (n < kZqvParamFirst || n > kZqvParamLast) return;
  zqvPspLock();
  block->words[0] = static_cast<int16_t>(block->words[0] | (1 << n));
  zqvPspUnlock();
}

namespace {

// Flags are only ever added to the destination. In zqvParamMerge this must come after the loop,
// which reads the destination's set bits to learn whether it has a value to combine.
void or_flags(ZqvParamBlock* dst, const ZqvParamBlock* src) {
  dst->words[1] = static_cast<int16_t>(dst->words[1] | src->words[1]);
  dst->words[0] = static_cast<int16_t>(dst->words[0] | src->words[0]);
}

bool has(const ZqvParamBlock* block, int word, int n) { return (block->words[word] & (1 << n)) != 0; }

}  // namespace

// A value goes over only when it is both changed and set in the source. The source keeps its
// changed bits, so a caller that wants them cleared must do so itself.
void zqvParamCopyChanged(ZqvParamBlock* dst, const ZqvParamBlock* src) {
  if (src->words[0] == 0) return;
  for (int n = kZqvParamFirst; n <= kZqvParamLast; ++n)
    if (has(src, 0, n) && has(src, 1, n)) dst->words[n] = src->words[n];
  or_flags(dst, src);
}

void zqvParamCopy(ZqvParamBlock* dst, const ZqvParamBlock* src) {
  for (int n = kZqvParamFirst; n <= kZqvParamLast; ++n)
    if (has(src, 1, n)) dst->words[n] = src->words[n];
  or_flags(dst, src);
}

// A parameter the destination lacks is taken as it is. The general case multiplies fractions where
// 4096 is 1.0: 2048 with 2048 gives 1024. Pan adds offsets around 8192 and wraps within
// 4096..12287: 10240 with 10240 gives 4096, and 8192 leaves the other value as it was.
void zqvParamMerge(ZqvParamBlock* dst, const ZqvParamBlock* src) {
  for (int n = kZqvParamFirst; n <= kZqvParamLast; ++n) {
    if (!has(src, 1, n)) continue;
    const int a = dst->words[n];
    const int b = src->words[n];
    int merged;
    if (!has(dst, 1, n)) merged = b;
    else if (n == kZqvParamPan) merged = ((a + b - 4096) & 8191) + 4096;
    else if (n == kZqvParamAdditive) merged = a + b;
    else merged = (a * b) >> 12;
    dst->words[n] = static_cast<int16_t>(merged);
  }
  or_flags(dst, src);
}

// One semitone is 128 pitch units and a result of 4096 means 1.0. The magnitude is split and the
// sign applied to both table offsets, so the indices stay in range for negative pitches too. Pitch
// -200 gives 72 fine steps and 1 semitone down: 3965 x 3866 >> 12 = 3742. The clamp at 48
// semitones limits results to 256..65536.
int zqvPitchToRatio(int pitch) {
  const int p = pitch < -6144 ? -6144 : pitch > 6144 ? 6144 : pitch;
  const int m = p < 0 ? -p : p;
  const int s = p < 0 ? -1 : 1;
  return (ZqvFineTable[128 + s * (m & 127)] * ZqvSemitoneTable[48 + s * (m >> 7)]) >> 12;
}

namespace {

enum GeometryRow { kPcm16, kAdpcm, kFormat5, kBlocked, kPcm32 };

// A format number not listed here falls back to two bytes per sample and channel.
GeometryRow row_of(int format) {
  switch (format) {
    case 3: return kAdpcm;
    case 5: return kFormat5;
    case 6: return kBlocked;
    case 16:
    case 17: return kPcm32;
    default: return kPcm16;
  }
}

// A zero divisor (no channels, no block size) gives 0 rather than a division trap.
int divide(int a, int b) { return b == 0 ? 0 : a / b; }

}  // namespace

int zqvWaveBlockSamples(int format) {
  switch (row_of(format)) {
    case kAdpcm: return 28;
    case kFormat5: return 6;
    case kBlocked: return 1536;
    default: return 1;
  }
}

int zqvWaveBlockBytes(int format, int channels, int, int block_bytes) {
  switch (row_of(format)) {
    case kAdpcm: return channels * 16;
    case kFormat5: return channels * 4;
    case kBlocked: return block_bytes;
    case kPcm32: return channels * 4;
    default: return channels * 2;
  }
}

// A negative count passes through unchanged. Partial blocks are dropped for formats 3 and 5: 100
// samples of format 3 in 2 channels give 3 blocks, 96 bytes.
int zqvWaveSamplesToBytes(int format, int channels, int, int block_bytes, int flag, int n) {
  if (n < 0) return n;
  switch (row_of(format)) {
    case kAdpcm: return channels * (n / 28) * 16;
    case kFormat5: return channels * (n / 6) * 4;
    case kBlocked: {
      // With flag 0 a partial block counts as a whole one, so 1537 samples take 2 blocks.
      // Otherwise 256 samples come off first and the rest rounds down: 1791 gives 0 blocks, 1792
      // gives 1.
      if (flag == 0) return block_bytes * ((n + 1535) / 1536);
      const int bytes = block_bytes * ((n - 256) / 1536);
      return bytes < 0 ? 0 : bytes;
    }
    case kPcm32: return n * channels * 4;
    default: return n * channels * 2;
  }
}

// Counts whole blocks only: 100 bytes of format 3 in 2 channels are 3 blocks, 84 samples. The flag
// is ignored, so this does not always undo zqvWaveSamplesToBytes.
int zqvWaveBytesToSamples(int format, int channels, int, int block_bytes, int, int n) {
  if (n < 0) return n;
  switch (row_of(format)) {
    case kAdpcm: return divide(n, channels * 16) * 28;
    case kFormat5: return divide(n, channels * 4) * 6;
    case kBlocked: return divide(n, block_bytes) * 1536;
    case kPcm32: return divide(n, channels * 4);
    default: return divide(n, channels * 2);
  }
}

namespace {
uint32_t rand_seed = 1;
}  // namespace

int zqvRand(void) {
  // The unsigned product wraps modulo 2^32 by design of the type. The low 12 bits, which repeat
  // soonest in such a generator, are dropped. The result lies in 0..32767, so group_choice can
  // take a remainder without a negative index.
  rand_seed = rand_seed * 1664525u + 1u;
  return static_cast<int>((rand_seed >> 12) & 32767u);
}

// Terminates the text whenever size is positive: size 4 turns "abcdef" into "abc". A size of 0 or
// less leaves the destination untouched.
void zqvStrCopy(char* destination, const char* source, int size) {
  if (size <= 0) return;
  int i = 0;
  for (; i < size - 1 && source[i] != 0; ++i) destination[i] = source[i];
  destination[i] = 0;
}

int zqvHasWildcard(const char* pattern) {
  for (; *pattern != 0; ++pattern)
    if (*pattern == '*' || *pattern == '?') return 1;
  return 0;
}

int zqvStrEqual(const char* pattern, const char* name) {
  for (; *pattern != 0 && *pattern == *name; ++pattern, ++name) {
  }
  // The loop stops at the first difference or at the pattern's end, so the two characters agree
  // here only if both strings ended together.
  return *pattern == *name ? 1 : 0;
}

// "*" any run (also empty), "?" any one character. The walk keeps only the latest "*" to
// return to: an earlier one can never match where the later one cannot, so the answers are
// those of the full backtracking search in time bounded by pattern length x name length.
int zqvWildMatch(const char* pattern, const char* name) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name != 0) {
    // The star is tested before the literal comparison; otherwise a '*' in the name would use it
    // up as an ordinary character.
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern != 0 && (*pattern == '?' || *pattern == *name)) {
      ++pattern;
      ++name;
    } else if (star != nullptr) {
      // Lets the star swallow one more character and retries behind it: "*ab" on "aab" fails at
      // the second 'a', then matches from there.
      pattern = star + 1;
      name = ++resume;
    } else {
      return 0;
    }
  }
  while (*pattern == '*') ++pattern;
  // The name is used up and trailing stars matched nothing; any other pattern character left, even
  // '?', is a failure.
  return *pattern == 0 ? 1 : 0;
}

}  // extern "C"
