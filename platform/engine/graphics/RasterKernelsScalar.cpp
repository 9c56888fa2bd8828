// The plain C++ level of the rasteriser's kernels: one lane, the reference
// every other level is tested against.

#include "platform/engine/graphics/RasterKernels.h"

namespace engine::kernels::scalar {

namespace {

// With one lane a vector is a plain value. Masks are still −1 or 0, the bits a vector lane would
// hold, so AndI and OrI work on them unchanged.
constexpr int kW = 1;
using VF = float;
using VI = int32_t;

inline VF SetF(float v) { return v; }
inline VF LoadF(const float* p) { return *p; }
inline void StoreF(float* p, VF v) { *p = v; }
inline VF AddF(VF a, VF b) { return a + b; }
inline VF SubF(VF a, VF b) { return a - b; }
inline VF MulF(VF a, VF b) { return a * b; }
inline VF DivF(VF a, VF b) { return a / b; }
// When either side is NaN the comparison fails and b is returned, as the x86 min and max
// instructions do. The operand order therefore decides what a NaN turns into.
inline VF MinF(VF a, VF b) { return a < b ? a : b; }
inline VF MaxF(VF a, VF b) { return a > b ? a : b; }
inline VF LanesF() { return 0.0f; }
inline VI TruncI(VF v) { return static_cast<int32_t>(v); }  // every caller's value is within int range
inline VF ToF(VI v) { return static_cast<float>(v); }
inline VI LtF(VF a, VF b) { return a < b ? -1 : 0; }

inline VI SetI(int v) { return v; }
// Adding as unsigned makes overflow wrap, as a vector lane does; signed overflow would be
// undefined.
inline VI AddI(VI a, VI b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline VI SubI(VI a, VI b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline VI AndI(VI a, VI b) { return a & b; }
inline VI OrI(VI a, VI b) { return a | b; }
// The unsigned shift brings in zeros: 0xFF000000 shifted by 24 gives 255, where a signed shift
// would give −1. n must be 0…31.
inline VI SrlI(VI v, int n) { return static_cast<int32_t>(static_cast<uint32_t>(v) >> n); }
inline VI SllI(VI v, int n) { return static_cast<int32_t>(static_cast<uint32_t>(v) << n); }
inline VI GtI(VI a, VI b) { return a > b ? -1 : 0; }
inline VI LtI(VI a, VI b) { return a < b ? -1 : 0; }
inline VI SelectI(VI mask, VI a, VI b) { return mask ? a : b; }
// These are full 32-bit products. They equal the 16-bit multiply-add of the vector levels while
// all four values lie in 0…32767.
inline VI MulAdd16(VI x, VI a, VI y, VI b) { return x * a + y * b; }
inline VI Mul16(VI x, VI a) { return x * a; }
inline VI MulLo(VI a, VI b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
inline VI Gather(const uint32_t* base, VI offset) { return static_cast<int32_t>(base[offset]); }
inline VI LoadU(const uint32_t* p) { return static_cast<int32_t>(*p); }
inline void StoreU(uint32_t* p, VI v) { *p = static_cast<uint32_t>(v); }
inline VI LoadKeep(const uint8_t* keep) { return *keep ? -1 : 0; }
inline bool AllZero(VI mask) { return mask == 0; }
inline bool AllOnes(VI mask) { return mask == -1; }
inline void ToArray(VI v, int32_t* out) { *out = v; }
inline VI FromArray(const int32_t* in) { return *in; }

}  // namespace

#include "platform/engine/graphics/RasterKernels.inl"

// The entries must follow the field order of Table.
const Table kTable = {Level::Scalar, "scalar", WriteFloat, WriteTextured, BilinearFloat, MultiplyByRun};

}  // namespace engine::kernels::scalar
