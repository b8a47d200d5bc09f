/*
 * Wraps single SSE instructions as static functions over four float lanes (F) or four integer
 * lanes (I), so span code written against these names can run at this width. Comparisons give
 * masks whose lanes are all ones or all zeros, and select, keep, count and the bit operations take
 * such masks. Nothing here keeps state, and the loads and stores accept unaligned pointers.
 */
#pragma once
// Four lanes of SSE4.1 for the wide span group (span_group_wide.h). Included only by the file
// compiled with -msse4.1.
#include <smmintrin.h>

#include "kelprun/types.h"

namespace talvok {
namespace {

struct LanesSse41 {
  static constexpr int kLanes = 4;
  using F = __m128;
  using I = __m128i;

  static F set(float f) { return _mm_set1_ps(f); }
  // w, w + d, (w + d) + d, ... added one after another as the one-pixel loop steps; w moves past.
  static F steps(float& w, float d) {
    // Repeated addition rounds at each step as the scalar loop does, where w + i * d could differ
    // in the last bit. With w = 1 and d = 0.5 the lanes are 1, 1.5, 2, 2.5 and w leaves as 3.
    const float a = w, b = a + d, c = b + d, e = c + d;
    w = e + d;
    return _mm_setr_ps(a, b, c, e);
  }
  static F add(F a, F b) { return _mm_add_ps(a, b); }
  static F sub(F a, F b) { return _mm_sub_ps(a, b); }
  static F mul(F a, F b) { return _mm_mul_ps(a, b); }
  static F div(F a, F b) { return _mm_div_ps(a, b); }
  // a > b ? a : b and a < b ? a : b, NaN in a giving b.
  static F max(F a, F b) { return _mm_max_ps(a, b); }
  static F min(F a, F b) { return _mm_min_ps(a, b); }
  static F floor(F a) { return _mm_floor_ps(a); }
  // A value compares as ordered with itself unless it is NaN, so NaN lanes give a zero mask.
  static I ordered(F a) { return _mm_castps_si128(_mm_cmpord_ps(a, a)); }
  // NaN counts as not zero, and -0 counts as zero.
  static I not_zero(F a) { return _mm_castps_si128(_mm_cmpneq_ps(a, _mm_setzero_ps())); }
  static F select(F off, F on, I mask) { return _mm_blendv_ps(off, on, _mm_castsi128_ps(mask)); }
  static F keep(F a, I mask) { return _mm_and_ps(a, _mm_castsi128_ps(mask)); }
  // Rounds toward zero, so -1.5 gives -1; NaN and values outside the int range give 0x80000000.
  static I truncate(F a) { return _mm_cvttps_epi32(a); }
  static F to_float(I a) { return _mm_cvtepi32_ps(a); }
  static I less(F a, F b) { return _mm_castps_si128(_mm_cmplt_ps(a, b)); }

  static I set(int i) { return _mm_set1_epi32(i); }
  static I zero() { return _mm_setzero_si128(); }
  static I iota() { return _mm_setr_epi32(0, 1, 2, 3); }
  // Lane i is set when n > i: n = 3 sets lanes 0 to 2, n <= 0 sets none and n >= 4 sets all four.
  static I first(int n) { return _mm_cmpgt_epi32(_mm_set1_epi32(n), iota()); }
  static I add(I a, I b) { return _mm_add_epi32(a, b); }
  static I sub(I a, I b) { return _mm_sub_epi32(a, b); }
  static I mul(I a, I b) { return _mm_mullo_epi32(a, b); }
  // The 16-bit operations treat each lane as two halves that wrap separately, with no carry from
  // the low half into the high one.
  static I add16(I a, I b) { return _mm_add_epi16(a, b); }
  static I mul16(I a, I b) { return _mm_mullo_epi16(a, b); }
  static I sub16(I a, I b) { return _mm_sub_epi16(a, b); }
  static I left16(I a, int n) { return _mm_slli_epi16(a, n); }
  static I bits_and(I a, I b) { return _mm_and_si128(a, b); }
  static I bits_or(I a, I b) { return _mm_or_si128(a, b); }
  static I bits_xor(I a, I b) { return _mm_xor_si128(a, b); }
  static I and_not(I a, I b) { return _mm_andnot_si128(a, b); }  // ~a & b
  // A logical shift: zeros come in at the top, also for negative lanes.
  static I right(I a, int n) { return _mm_srli_epi32(a, n); }
  static I left(I a, int n) { return _mm_slli_epi32(a, n); }
  static I equal(I a, I b) { return _mm_cmpeq_epi32(a, b); }
  static I greater(I a, I b) { return _mm_cmpgt_epi32(a, b); }
  static I max(I a, I b) { return _mm_max_epi32(a, b); }
  static I min(I a, I b) { return _mm_min_epi32(a, b); }
  // Negative lanes count as large values here, so -1 against 255 gives 255.
  static I min_unsigned(I a, I b) { return _mm_min_epu32(a, b); }
  // Chooses byte by byte from each mask byte's top bit, so the mask must fill whole lanes.
  static I select(I off, I on, I mask) { return _mm_blendv_epi8(off, on, mask); }
  static int count(I mask) { return __builtin_popcount(static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(mask)))); }

  static I load_u16(const kelprun::u16* p) {
    // Reads exactly eight bytes, the four values, and widens them with zeros.
    return _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  }
  // Values of 0 to 65535, stored in lane order.
  static void store_u16(kelprun::u16* p, I v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi32(v, v)); }
  static I load_u32(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
  static void store_u32(void* p, I v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
  // SSE4.1 has no gather: four loads.
  static I gather(const kelprun::u32* base, I index) {
    // The index counts u32 elements, not bytes, and all four lanes are read, so unused lanes need
    // a readable index too.
    return _mm_setr_epi32(static_cast<int>(base[_mm_cvtsi128_si32(index)]),
                          static_cast<int>(base[_mm_extract_epi32(index, 1)]),
                          static_cast<int>(base[_mm_extract_epi32(index, 2)]),
                          static_cast<int>(base[_mm_extract_epi32(index, 3)]));
  }
};

}  // namespace
}  // namespace talvok
