// The AVX2 level of the rasteriser's kernels: eight lanes, hardware gathers.
// The only file built with -mavx2; it runs only where the processor says it
// has AVX2, and includes nothing whose inline functions another file shares.

#include "platform/engine/graphics/RasterKernels.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace engine::kernels::avx2 {

namespace {

// The number of pixels one vector holds. LoadKeep reads exactly this many mask bytes, and LanesF
// numbers this many lanes.
constexpr int kW = 8;
using VF = __m256;
using VI = __m256i;

inline VF SetF(float v) { return _mm256_set1_ps(v); }
inline VF LoadF(const float* p) { return _mm256_loadu_ps(p); }
inline void StoreF(float* p, VF v) { _mm256_storeu_ps(p, v); }
inline VF AddF(VF a, VF b) { return _mm256_add_ps(a, b); }
inline VF SubF(VF a, VF b) { return _mm256_sub_ps(a, b); }
inline VF MulF(VF a, VF b) { return _mm256_mul_ps(a, b); }
inline VF DivF(VF a, VF b) { return _mm256_div_ps(a, b); }
inline VF MinF(VF a, VF b) { return _mm256_min_ps(a, b); }
inline VF MaxF(VF a, VF b) { return _mm256_max_ps(a, b); }
// The arguments run from the highest lane down, so lane i holds the value i.
inline VF LanesF() { return _mm256_set_ps(7, 6, 5, 4, 3, 2, 1, 0); }
inline VI TruncI(VF v) { return _mm256_cvttps_epi32(v); }
inline VF ToF(VI v) { return _mm256_cvtepi32_ps(v); }
// The ordered compare is false when either side is NaN, just as the scalar < is. Each lane of the
// mask comes out all ones or all zeros.
inline VI LtF(VF a, VF b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_LT_OQ)); }

inline VI SetI(int v) { return _mm256_set1_epi32(v); }
inline VI AddI(VI a, VI b) { return _mm256_add_epi32(a, b); }
inline VI SubI(VI a, VI b) { return _mm256_sub_epi32(a, b); }
inline VI AndI(VI a, VI b) { return _mm256_and_si256(a, b); }
inline VI OrI(VI a, VI b) { return _mm256_or_si256(a, b); }
inline VI SrlI(VI v, int n) { return _mm256_srl_epi32(v, _mm_cvtsi32_si128(n)); }
inline VI SllI(VI v, int n) { return _mm256_sll_epi32(v, _mm_cvtsi32_si128(n)); }
inline VI GtI(VI a, VI b) { return _mm256_cmpgt_epi32(a, b); }
inline VI LtI(VI a, VI b) { return _mm256_cmpgt_epi32(b, a); }
// blendv takes its second operand where the mask is set, hence the order b, a. It tests just the
// top bit of each byte, so a mask lane must be all ones or all zeros.
inline VI SelectI(VI mask, VI a, VI b) { return _mm256_blendv_epi8(b, a, mask); }
inline VI MulAdd16(VI x, VI a, VI y, VI b) {
  // x and y share one lane as 16-bit halves, and so do a and b, so a single multiply-add gives x·a
  // + y·b: 200·100 + 50·28 = 21400. The halves are read as signed, so all four values must lie in
  // 0…32767; a negative x would also overwrite y's half.
  return _mm256_madd_epi16(_mm256_or_si256(x, _mm256_slli_epi32(y, 16)), _mm256_or_si256(a, _mm256_slli_epi32(b, 16)));
}
inline VI Mul16(VI x, VI a) { return _mm256_madd_epi16(x, a); }
inline VI MulLo(VI a, VI b) { return _mm256_mullo_epi32(a, b); }
inline VI Gather(const uint32_t* base, VI offset) {
  // The scale of 4 turns texel indices into byte offsets.
  return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), offset, 4);
}
inline VI LoadU(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const VI*>(p)); }
inline void StoreU(uint32_t* p, VI v) { _mm256_storeu_si256(reinterpret_cast<VI*>(p), v); }
inline VI LoadKeep(const uint8_t* keep) {
  // Eight bytes are read and widened to one per lane. Comparing with zero and inverting turns any
  // non-zero byte into a full mask: 0 gives 0, while 1 and 200 both give −1.
  VI bytes = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(keep)));
  return _mm256_xor_si256(_mm256_cmpeq_epi32(bytes, _mm256_setzero_si256()), _mm256_set1_epi32(-1));
}
inline bool AllZero(VI mask) { return _mm256_testz_si256(mask, mask) != 0; }
// The 32 byte signs fill the whole int, so a full mask reads as −1.
inline bool AllOnes(VI mask) { return _mm256_movemask_epi8(mask) == -1; }
inline void ToArray(VI v, int32_t* out) { _mm256_storeu_si256(reinterpret_cast<VI*>(out), v); }
inline VI FromArray(const int32_t* in) { return _mm256_loadu_si256(reinterpret_cast<const VI*>(in)); }

}  // namespace

#include "platform/engine/graphics/RasterKernels.inl"

const Table kTable = {Level::Avx2, "avx2", WriteFloat, WriteTextured, BilinearFloat, MultiplyByRun};

}  // namespace engine::kernels::avx2

#else

// A compiler without AVX2: the level falls back to SSE2 and is never chosen.
namespace engine::kernels::avx2 {
const Table kTable = sse2::kTable;
}

#endif
