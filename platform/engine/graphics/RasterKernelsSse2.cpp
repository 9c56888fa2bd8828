// The SSE2 level of the rasteriser's kernels: four lanes. Every x86-64
// processor has it.

#include "platform/engine/graphics/RasterKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace engine::kernels::sse2 {

namespace {

// Four 32-bit lanes fill one 128-bit register.
constexpr int kW = 4;
using VF = __m128;
using VI = __m128i;

inline VF SetF(float v) { return _mm_set1_ps(v); }
inline VF LoadF(const float* p) { return _mm_loadu_ps(p); }
inline void StoreF(float* p, VF v) { _mm_storeu_ps(p, v); }
inline VF AddF(VF a, VF b) { return _mm_add_ps(a, b); }
inline VF SubF(VF a, VF b) { return _mm_sub_ps(a, b); }
inline VF MulF(VF a, VF b) { return _mm_mul_ps(a, b); }
inline VF DivF(VF a, VF b) { return _mm_div_ps(a, b); }
inline VF MinF(VF a, VF b) { return _mm_min_ps(a, b); }
inline VF MaxF(VF a, VF b) { return _mm_max_ps(a, b); }
// The highest lane comes first in the argument list, so lane 0 holds 0 and lane 3 holds 3.
inline VF LanesF() { return _mm_set_ps(3, 2, 1, 0); }
inline VI TruncI(VF v) { return _mm_cvttps_epi32(v); }
inline VF ToF(VI v) { return _mm_cvtepi32_ps(v); }
// A NaN on either side gives a zero mask, as in the scalar compare.
inline VI LtF(VF a, VF b) { return _mm_castps_si128(_mm_cmplt_ps(a, b)); }

inline VI SetI(int v) { return _mm_set1_epi32(v); }
inline VI AddI(VI a, VI b) { return _mm_add_epi32(a, b); }
inline VI SubI(VI a, VI b) { return _mm_sub_epi32(a, b); }
inline VI AndI(VI a, VI b) { return _mm_and_si128(a, b); }
inline VI OrI(VI a, VI b) { return _mm_or_si128(a, b); }
inline VI SrlI(VI v, int n) { return _mm_srl_epi32(v, _mm_cvtsi32_si128(n)); }
inline VI SllI(VI v, int n) { return _mm_sll_epi32(v, _mm_cvtsi32_si128(n)); }
inline VI GtI(VI a, VI b) { return _mm_cmpgt_epi32(a, b); }
inline VI LtI(VI a, VI b) { return _mm_cmplt_epi32(a, b); }
// SSE2 has no blend instruction, so the two sides are masked and joined bit by bit. A mask lane
// that is neither all ones nor all zeros would mix bits of a and b.
inline VI SelectI(VI mask, VI a, VI b) { return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b)); }
// Both products in one multiply-add of 16-bit halves: (x | y << 16)·(a | b << 16).
inline VI MulAdd16(VI x, VI a, VI y, VI b) {
  // The halves are multiplied as signed 16-bit numbers, so each input must be 0…32767, and x and a
  // must leave their upper halves clear for y and b.
  return _mm_madd_epi16(_mm_or_si128(x, _mm_slli_epi32(y, 16)), _mm_or_si128(a, _mm_slli_epi32(b, 16)));
}
// With the upper halves zero the second product vanishes, leaving x·a.
inline VI Mul16(VI x, VI a) { return _mm_madd_epi16(x, a); }
// The low 32 bits of each lane's product (SSE2 has no single instruction for it).
inline VI MulLo(VI a, VI b) {
  // This multiplies lanes 0 and 2 into 64-bit products.
  VI even = _mm_mul_epu32(a, b);
  // Shifting each 64-bit half down by 32 puts lanes 1 and 3 where the multiply reads them.
  VI odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
  // The shuffles move the low words of the products to the front, and the unpack interleaves them
  // back into lane order 0, 1, 2, 3. The low 32 bits are the same for signed and unsigned factors.
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}
inline VI Gather(const uint32_t* base, VI offset) {
  // SSE2 has no gather, so the offsets go through memory and each lane is loaded by itself. The
  // aligned store needs the 16-byte alignment.
  alignas(16) int32_t o[4];
  _mm_store_si128(reinterpret_cast<VI*>(o), offset);
  return _mm_set_epi32(static_cast<int32_t>(base[o[3]]), static_cast<int32_t>(base[o[2]]),
                       static_cast<int32_t>(base[o[1]]), static_cast<int32_t>(base[o[0]]));
}
inline VI LoadU(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const VI*>(p)); }
inline void StoreU(uint32_t* p, VI v) { _mm_storeu_si128(reinterpret_cast<VI*>(p), v); }
inline VI LoadKeep(const uint8_t* keep) {
  // Four bytes are read one by one, so nothing beyond keep[3] is touched.
  VI bytes = _mm_set_epi32(keep[3], keep[2], keep[1], keep[0]);
  return _mm_xor_si128(_mm_cmpeq_epi32(bytes, _mm_setzero_si128()), _mm_set1_epi32(-1));
}
// Just the top bit of each byte is looked at, which is enough for masks whose lanes are all ones
// or all zeros.
inline bool AllZero(VI mask) { return _mm_movemask_epi8(mask) == 0; }
inline bool AllOnes(VI mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
inline void ToArray(VI v, int32_t* out) { _mm_storeu_si128(reinterpret_cast<VI*>(out), v); }
inline VI FromArray(const int32_t* in) { return _mm_loadu_si128(reinterpret_cast<const VI*>(in)); }

}  // namespace

#include "platform/engine/graphics/RasterKernels.inl"

const Table kTable = {Level::Sse2, "sse2", WriteFloat, WriteTextured, BilinearFloat, MultiplyByRun};

}  // namespace engine::kernels::sse2

#else

// Without SSE2 the level is the plain one.
namespace engine::kernels::sse2 {
// The copy keeps the scalar level and name, so the table reports the code that really runs.
const Table kTable = scalar::kTable;
}

#endif
