/*
 * Gives the span templates their eight-lane vector operations, so the row code names no intrinsic
 * itself. Comparisons return integer masks, all ones or all zeros per 32-bit lane, which the
 * select, keep, count and bitwise operations then consume. Loads and stores always touch eight
 * pixels, which is why span_fill_target passes a shorter last group through full-sized copies.
 */
#pragma once
// Eight lanes of AVX2 for the wide span group (span_group_wide.h). Included only by the file
// compiled with -mavx2.
#include <immintrin.h>

#include "kelprun/types.h"

namespace talvok {
namespace {

struct LanesAvx2 {
  static constexpr int kLanes = 8;
  using F = __m256;
  using I = __m256i;

  static F set(float f) { return _mm256_set1_ps(f); }
  // w, w + d, (w + d) + d, ... added one after another as the one-pixel loop steps; w moves past.
  static F steps(float& w, float d) {
    // The additions stay chained because each one rounds: w + 3 * d can differ in its last bit
    // from three single steps, and edge pixels would then be decided differently. From w = 0 and d
    // = 0.5 the lanes hold 0 to 3.5 and w leaves as 4.
    const float a = w, b = a + d, c = b + d, e = c + d, f = e + d, g = f + d, h = g + d, i = h + d;
    w = i + d;
    return _mm256_setr_ps(a, b, c, e, f, g, h, i);
  }
  static F add(F a, F b) { return _mm256_add_ps(a, b); }
  static F sub(F a, F b) { return _mm256_sub_ps(a, b); }
  static F mul(F a, F b) { return _mm256_mul_ps(a, b); }
  static F div(F a, F b) { return _mm256_div_ps(a, b); }
  // a > b ? a : b and a < b ? a : b, NaN in a giving b.
  static F max(F a, F b) { return _mm256_max_ps(a, b); }
  // The order of operands matters: a NaN in b comes through, so a limit belongs in b.
  static F min(F a, F b) { return _mm256_min_ps(a, b); }
  static F floor(F a) { return _mm256_floor_ps(a); }
  static I ordered(F a) { return _mm256_castps_si256(_mm256_cmp_ps(a, a, _CMP_ORD_Q)); }
  // Unordered compare: NaN counts as not zero, while -0 counts as zero.
  static I not_zero(F a) { return _mm256_castps_si256(_mm256_cmp_ps(a, _mm256_setzero_ps(), _CMP_NEQ_UQ)); }
  static F select(F off, F on, I mask) { return _mm256_blendv_ps(off, on, _mm256_castsi256_ps(mask)); }
  static F keep(F a, I mask) { return _mm256_and_ps(a, _mm256_castsi256_ps(mask)); }
  // NaN and values outside the int range become 0x80000000, so limit them beforehand.
  static I truncate(F a) { return _mm256_cvttps_epi32(a); }
  static F to_float(I a) { return _mm256_cvtepi32_ps(a); }
  static I less(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_LT_OQ)); }

  static I set(int i) { return _mm256_set1_epi32(i); }
  static I zero() { return _mm256_setzero_si256(); }
  static I iota() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
  // Mask of the lanes below n: 3 marks lanes 0 to 2, 0 marks none, 8 or more marks all.
  static I first(int n) { return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), iota()); }
  static I add(I a, I b) { return _mm256_add_epi32(a, b); }
  static I sub(I a, I b) { return _mm256_sub_epi32(a, b); }
  static I mul(I a, I b) { return _mm256_mullo_epi32(a, b); }
  static I add16(I a, I b) { return _mm256_add_epi16(a, b); }
  // Keeps the low 16 bits of each product, with no carry into the neighbouring half: 300 * 300
  // gives 24464.
  static I mul16(I a, I b) { return _mm256_mullo_epi16(a, b); }
  static I sub16(I a, I b) { return _mm256_sub_epi16(a, b); }
  static I left16(I a, int n) { return _mm256_slli_epi16(a, n); }
  static I bits_and(I a, I b) { return _mm256_and_si256(a, b); }
  static I bits_or(I a, I b) { return _mm256_or_si256(a, b); }
  static I bits_xor(I a, I b) { return _mm256_xor_si256(a, b); }
  static I and_not(I a, I b) { return _mm256_andnot_si256(a, b); }  // ~a & b
  static I right(I a, int n) { return _mm256_srli_epi32(a, n); }
  static I left(I a, int n) { return _mm256_slli_epi32(a, n); }
  static I equal(I a, I b) { return _mm256_cmpeq_epi32(a, b); }
  static I greater(I a, I b) { return _mm256_cmpgt_epi32(a, b); }
  static I max(I a, I b) { return _mm256_max_epi32(a, b); }
  static I min(I a, I b) { return _mm256_min_epi32(a, b); }
  // A negative lane compares as a huge number, so min_unsigned of -1 and 7 is 7.
  static I min_unsigned(I a, I b) { return _mm256_min_epu32(a, b); }
  // Chooses byte by byte from each byte's top bit, unlike the float select, which reads only the
  // lane's sign bit.
  static I select(I off, I on, I mask) { return _mm256_blendv_epi8(off, on, mask); }
  static int count(I mask) {
    return __builtin_popcount(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(mask))));
  }

  static I load_u16(const kelprun::u16* p) {
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  // Values of 0 to 65535, stored in lane order.
  static void store_u16(kelprun::u16* p, I v) {
    // The pack works within each 128-bit half, leaving lanes 0-3 in quarter 0 and 4-7 in quarter
    // 2; 0x08 brings those two together at the bottom.
    const I packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(v, v), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(packed));
  }
  static I load_u32(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
  static void store_u32(void* p, I v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
  // Every lane is read, including ones a mask later discards, so each index must be valid. Indices
  // count u32 elements and are signed.
  static I gather(const kelprun::u32* base, I index) {
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), index, 4);
  }
};

}  // namespace
}  // namespace talvok
