/*
 * Fills caller-owned word arrays with fixed parameters for effect objects; nothing is spawned or
 * kept here. Each function writes its whole array, so it may arrive uninitialised. Floats are
 * stored as raw bits among the integer words.
 */
#include "object_blocks.h"

#include "effects/objects/eft_tether.h"

namespace {

constexpr uint32_t kEffectList = 18;
constexpr uint32_t kEndless = static_cast<uint32_t>(-1);

// Keeps the bit pattern, not the value: 1.0f becomes 0x3F800000, where a plain cast would store 1.
uint32_t f32(float v) { return __builtin_bit_cast(uint32_t, v); }

// N is deduced from both arguments, so a list one word too long or short fails to compile.
template <uint32_t N>
void put(uint32_t (&block)[N], const uint32_t (&words)[N]) {
  for (uint32_t k = 0; k < N; ++k) block[k] = words[k];
}

}  // namespace

void lightning_block(uint32_t (&block)[21]) {
  put(block, {0x8, 0, 0, 0, f32(40.0f), 0, 0, 0, 0, 2, 8, 8, 12, 3, 10, f32(6.0f), f32(12.0f), f32(0.5f), f32(30.0f),
              f32(0.1f), 0});
}

void trail_ribbon_block(uint32_t (&block)[18]) {
  // Word 2 is the head's white, not an endless count, though its bits equal kEndless.
  put(block, {0x8, 0, 0xFFFFFFFF, 0x80FFFFFF, f32(1.0f), 0, f32(3.0f), f32(0.9f), f32(10.0f), f32(2.0f), 0, 0, 0, 4,
              kEndless, 8, 1, 0});
}

void tether_block(uint32_t (&block)[25]) {
  put(block, {kEftTetherNoBones | 0x8, 0, 0, kEndless, 4, 0, 0, 0, 0, 0, f32(8.0f), f32(8.0f), f32(20.0f), 6, 0, 0, 0,
              0, 0, 0xFFFF8040, 0, 0, 0, 0, 0x80FFFFFF});
}

void screen_wave_block(uint32_t (&block)[20], float amplitude) {
  put(block, {0x4, kEffectList, 0, 0, kEndless, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0});
  // Fills words 6 to 17, left zero above, as three groups of four; wave k = 2 gets speed 0.15 in
  // word 8.
  for (uint32_t k = 0; k < 4; ++k) {
    block[6 + k] = f32(0.05f * static_cast<float>(k + 1));
    block[10 + k] = f32(amplitude);
    block[14 + k] = f32(0.3f);
  }
}

void shatter_block(uint32_t (&block)[34], uint32_t columns, uint32_t rings) {
  put(block, {0x80000008u, kEffectList, columns, rings, 1, 0, 4, 0, 10, 30000, 30001, 1, 1, kEndless, 0, 0, 0, 0, 0,
              0, 0, 0, 0, 0, 0, 0, kEndless, 0xC0FFFFFF, 0x00FF8040, 0, 0, 0, 0, 0});
  const float motion[12] = {0.5f, 2.0f, 50.0f, 150.0f, 5.0f, 20.0f, 0.0f, 60.0f, 0.0f, 360.0f, 0.9f, 1.0f};
  // Words 14 to 25; word 26 keeps its kEndless.
  for (uint32_t k = 0; k < 12; ++k) block[14 + k] = f32(motion[k]);
}

void weapon_trail_block(uint32_t (&block)[62]) {
  // Must come first: the lines below set only the nonzero words.
  for (uint32_t& w : block) w = 0;
  block[0] = 0x8, block[1] = 0x200, block[4] = 4, block[9] = kEndless;
  // Hex indices are byte offsets, so 0x30 / 4 is word 12.
  block[0x30 / 4] = f32(10.0f), block[0x38 / 4] = 6, block[0x40 / 4] = f32(100.0f), block[0x58 / 4] = f32(100.0f);
  block[0x4c / 4] = 0x80FFFFFF, block[0x60 / 4] = 0x00FF0000;
  block[0x64 / 4] = 8, block[0x68 / 4] = 8, block[0x80 / 4] = f32(100.0f), block[0x88 / 4] = f32(100.0f);
  block[0xa0 / 4] = block[0xa4 / 4] = f32(0.3f), block[0xa8 / 4] = kEndless;
  block[0xb0 / 4] = f32(10.0f), block[0xc0 / 4] = 8, block[0xc4 / 4] = kEndless;
  block[0xc8 / 4] = block[0xdc / 4] = kEndless, block[0xe4 / 4] = f32(3.0f);
}
