// The LFOs of a unit: six waveform tables, phases that advance with each group's rate and
// period, and the groups applied to the unit's combined parameters.
#include "gamedata/gd_data.h"
#include "sound/zqv/zqvport.h"

namespace {

constexpr int kTurn = 4096;  // table positions per period: 128 entries of 32 steps

// Saw, triangle and square entries from their formulas; the sine and random tables are data.
constexpr int16_t rising(int i) { return static_cast<int16_t>(i < 64 ? i * 64 : -4096 + (i - 64) * 64); }
constexpr int16_t triangle(int i) {
  return static_cast<int16_t>(i <= 32 ? i * 128 : i <= 96 ? 4096 - (i - 32) * 128 : -4096 + (i - 96) * 128);
}
constexpr int16_t square(int i) { return static_cast<int16_t>(i < 64 ? 4096 : -4096); }

int16_t scaled(int current, int factor) { return static_cast<int16_t>(current * factor >> 12); }

// The value the group's target holds in the combined block.
int target_value(const ZqvUnitParams* p, int target) {
  if (target >= kZqvParamFirst && target <= kZqvParamLast) return zqvParamValue(&p->block, target);
  return p->lfo[(target - kZqvLfoFirst) / kZqvLfoHalfwords][(target - kZqvLfoFirst) % kZqvLfoHalfwords];
}

void set_target(ZqvUnitParams* p, int target, int value) {
  if (target >= kZqvParamFirst && target <= kZqvParamLast) {
    zqvParamSet(&p->block, target, value);
    return;
  }
  p->lfo[(target - kZqvLfoFirst) / kZqvLfoHalfwords][(target - kZqvLfoFirst) % kZqvLfoHalfwords] =
      static_cast<int16_t>(value);
}

bool is_level(int t) { return t == 2 || t == 3 || t == 4 || t == 6 || t == 7 || t == 16 || t == 22 || t == 28 || t == 34; }
bool is_offset(int t) { return t == 5 || t == 8 || t == 11; }
bool is_ratio(int t) { return t == 9 || t == 10 || t == 17 || t == 23 || t == 29 || t == 35; }

// The waveform at a position within one turn, interpolated between its two entries; waveforms
// outside the six give 0.
int wave_at(int wave, int position) {
  if (wave < 0 || wave > 5) return 0;
  const int entry = position >> 5;
  const int16_t* table = wave < 5 ? ZqvLfoTables[wave] : kGdZqvLfoRandom;
  const int next = wave < 5 ? table[entry + 1] : table[(entry + 1) % kZqvLfoPoints];
  return table[entry] + ((next - table[entry]) * (position & 31) >> 5);
}

}  // namespace

extern "C" {

const int16_t ZqvLfoTables[5][kZqvLfoPoints + 1] = {
#define ZQV_ROW(f) {f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8), f(9), f(10), f(11), f(12), f(13), f(14), f(15), f(16), f(17), f(18), f(19), f(20), f(21), f(22), f(23), f(24), f(25), f(26), f(27), f(28), f(29), f(30), f(31), f(32), f(33), f(34), f(35), f(36), f(37), f(38), f(39), f(40), f(41), f(42), f(43), f(44), f(45), f(46), f(47), f(48), f(49), f(50), f(51), f(52), f(53), f(54), f(55), f(56), f(57), f(58), f(59), f(60), f(61), f(62), f(63), f(64), f(65), f(66), f(67), f(68), f(69), f(70), f(71), f(72), f(73), f(74), f(75), f(76), f(77), f(78), f(79), f(80), f(81), f(82), f(83), f(84), f(85), f(86), f(87), f(88), f(89), f(90), f(91), f(92), f(93), f(94), f(95), f(96), f(97), f(98), f(99), f(100), f(101), f(102), f(103), f(104), f(105), f(106), f(107), f(108), f(109), f(110), f(111), f(112), f(113), f(114), f(115), f(116), f(117), f(118), f(119), f(120), f(121), f(122), f(123), f(124), f(125), f(126), f(127), f(0)}
    // floor(4096 sin(2 pi i / 128))
    {0, 200, 401, 601, 799, 995, 1189, 1379, 1567, 1751, 1930, 2105, 2275, 2439, 2598, 2750, 2896, 3034, 3166, 3289, 3405, 3513, 3612, 3702, 3784, 3856, 3919, 3973, 4017, 4051, 4076, 4091, 4096, 4091, 4076, 4051, 4017, 3973, 3919, 3856, 3784, 3702, 3612, 3513, 3405, 3289, 3166, 3034, 2896, 2750, 2598, 2439, 2275, 2105, 1930, 1751, 1567, 1379, 1189, 995, 799, 601, 401, 200, 0, -201, -402, -602, -800, -996, -1190, -1380, -1568, -1752, -1931, -2106, -2276, -2440, -2599, -2751, -2897, -3035, -3167, -3290, -3406, -3514, -3613, -3703, -3785, -3857, -3920, -3974, -4018, -4052, -4077, -4092, -4096, -4092, -4077, -4052, -4018, -3974, -3920, -3857, -3785, -3703, -3613, -3514, -3406, -3290, -3167, -3035, -2897, -2751, -2599, -2440, -2276, -2106, -1931, -1752, -1568, -1380, -1190, -996, -800, -602, -402, -201, 0},
    ZQV_ROW(rising),
#define ZQV_FALLING(i) static_cast<int16_t>(-rising(i))
    ZQV_ROW(ZQV_FALLING),
    ZQV_ROW(triangle),
    ZQV_ROW(square),
#undef ZQV_FALLING
#undef ZQV_ROW
};

void zqvLfoAdvance(const ZqvUnitParams* params, float* phases, float seconds) {
  for (int g = 0; g < kZqvLfoGroups; ++g) {
    const int16_t* lfo = params->lfo[g];
    // A period of 0 would divide by 0: such an LFO stands still.
    if (lfo[kZqvLfoDepth] == 0 || lfo[kZqvLfoPeriod] == 0) continue;
    const float turns = seconds * lfo[kZqvLfoRate] * (1.0f / 4096.0f) * 1000.0f / lfo[kZqvLfoPeriod];
    float phase = phases[g] + turns;
    phase -= static_cast<float>(static_cast<int>(phase));
    if (phase < 0.0f) phase += 1.0f;
    phases[g] = phase < 1.0f ? phase : 0.0f;
  }
}

void zqvLfoApply(ZqvUnitParams* combined, const float* phases) {
  for (int g = 0; g < kZqvLfoGroups; ++g) {
    const int16_t* lfo = combined->lfo[g];
    const int depth = lfo[kZqvLfoDepth];
    if (depth == 0) continue;
    // The offset moves the position within the turn; it never reaches past the table.
    const int position = (static_cast<int>(phases[g] * kTurn) + lfo[kZqvLfoOffset]) & (kTurn - 1);
    const int value = wave_at(lfo[kZqvLfoWave], position);
    const int amount = value * depth >> 12;
    const int target = lfo[kZqvLfoTarget];
    if (target < kZqvParamFirst || target >= kZqvLfoFirst + kZqvLfoGroups * kZqvLfoHalfwords) continue;
    const int current = target_value(combined, target);
    if (is_level(target)) set_target(combined, target, scaled(current, ((amount + 4096) >> 1) + 4096 - depth));
    else if (is_offset(target)) set_target(combined, target, current + amount);
    else if (is_ratio(target)) set_target(combined, target, scaled(current, zqvPitchToRatio(amount * 3 * 1024 >> 12)));
  }
}

}  // extern "C"
