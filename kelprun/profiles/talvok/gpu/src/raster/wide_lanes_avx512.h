#pragma once
// Sixteen lanes of AVX-512 (F, BW and DQ) for the wide span group (span_group_wide.h), each
// operation giving what its AVX2 twin gives: comparisons come out as lane masks of all ones, and
// selections go by the mask's sign bits (per byte where the AVX2 one does). Included only by the
// file compiled with -mavx512f -mavx512bw -mavx512dq.

// GCC 12 reports the _mm512_undefined_* starting values inside its AVX-512 intrinsics as maybe uninitialized.
#ifndef __clang__
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#ifndef __clang__
#pragma GCC diagnostic pop
#endif

#include "kelprun/types.h"

namespace talvok {
namespace {

struct LanesAvx512 {
  static constexpr int kLanes = 16;
  using F = __m512;
  using I = __m512i;

  static F set(float f) { return _mm512_set1_ps(f); }
  // w, w + d, (w + d) + d, ... added one after another as the one-pixel loop steps; w moves past.
  static F steps(float& w, float d) {
    alignas(64) float lanes[kLanes];
    for (float& lane : lanes) {
      lane = w;
      w = w + d;
    }
    return _mm512_load_ps(lanes);
  }
  static F add(F a, F b) { return _mm512_add_ps(a, b); }
  static F sub(F a, F b) { return _mm512_sub_ps(a, b); }
  static F mul(F a, F b) { return _mm512_mul_ps(a, b); }
  static F div(F a, F b) { return _mm512_div_ps(a, b); }
  // a > b ? a : b and a < b ? a : b, NaN in a giving b.
  static F max(F a, F b) { return _mm512_max_ps(a, b); }
  static F min(F a, F b) { return _mm512_min_ps(a, b); }
  static F floor(F a) { return _mm512_roundscale_ps(a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
  static I ordered(F a) { return _mm512_movm_epi32(_mm512_cmp_ps_mask(a, a, _CMP_ORD_Q)); }
  static I not_zero(F a) { return _mm512_movm_epi32(_mm512_cmp_ps_mask(a, _mm512_setzero_ps(), _CMP_NEQ_UQ)); }
  static F select(F off, F on, I mask) { return _mm512_mask_blend_ps(_mm512_movepi32_mask(mask), off, on); }
  static F keep(F a, I mask) { return _mm512_castsi512_ps(_mm512_and_si512(_mm512_castps_si512(a), mask)); }
  static I truncate(F a) { return _mm512_cvttps_epi32(a); }
  static F to_float(I a) { return _mm512_cvtepi32_ps(a); }
  static I less(F a, F b) { return _mm512_movm_epi32(_mm512_cmp_ps_mask(a, b, _CMP_LT_OQ)); }

  static I set(int i) { return _mm512_set1_epi32(i); }
  static I zero() { return _mm512_setzero_si512(); }
  static I iota() { return _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15); }
  static I first(int n) { return greater(_mm512_set1_epi32(n), iota()); }
  static I add(I a, I b) { return _mm512_add_epi32(a, b); }
  static I sub(I a, I b) { return _mm512_sub_epi32(a, b); }
  static I mul(I a, I b) { return _mm512_mullo_epi32(a, b); }
  static I add16(I a, I b) { return _mm512_add_epi16(a, b); }
  static I mul16(I a, I b) { return _mm512_mullo_epi16(a, b); }
  static I sub16(I a, I b) { return _mm512_sub_epi16(a, b); }
  static I left16(I a, int n) { return _mm512_slli_epi16(a, static_cast<unsigned>(n)); }
  static I bits_and(I a, I b) { return _mm512_and_si512(a, b); }
  static I bits_or(I a, I b) { return _mm512_or_si512(a, b); }
  static I bits_xor(I a, I b) { return _mm512_xor_si512(a, b); }
  static I and_not(I a, I b) { return _mm512_andnot_si512(a, b); }  // ~a & b
  static I right(I a, int n) { return _mm512_srli_epi32(a, static_cast<unsigned>(n)); }
  static I left(I a, int n) { return _mm512_slli_epi32(a, static_cast<unsigned>(n)); }
  static I equal(I a, I b) { return _mm512_movm_epi32(_mm512_cmpeq_epi32_mask(a, b)); }
  static I greater(I a, I b) { return _mm512_movm_epi32(_mm512_cmpgt_epi32_mask(a, b)); }
  static I max(I a, I b) { return _mm512_max_epi32(a, b); }
  static I min(I a, I b) { return _mm512_min_epi32(a, b); }
  static I min_unsigned(I a, I b) { return _mm512_min_epu32(a, b); }
  static I select(I off, I on, I mask) { return _mm512_mask_blend_epi8(_mm512_movepi8_mask(mask), off, on); }
  static int count(I mask) { return __builtin_popcount(static_cast<unsigned>(_mm512_movepi32_mask(mask))); }

  static I load_u16(const kelprun::u16* p) {
    return _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  }
  // Values of 0 to 65535, stored in lane order (saturated as the AVX2 pack does).
  static void store_u16(kelprun::u16* p, I v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm512_cvtusepi32_epi16(_mm512_max_epi32(v, zero())));
  }
  static I load_u32(const void* p) { return _mm512_loadu_si512(p); }
  static void store_u32(void* p, I v) { _mm512_storeu_si512(p, v); }
  static I gather(const kelprun::u32* base, I index) { return _mm512_i32gather_epi32(index, base, 4); }
};

}  // namespace
}  // namespace talvok
