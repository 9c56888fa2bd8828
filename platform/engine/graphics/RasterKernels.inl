// The rasteriser's kernels, written once over a vector of kW lanes. Included
// by RasterKernelsScalar.cpp, RasterKernelsSse2.cpp and RasterKernelsAvx2.cpp
// inside their own namespace, after each has defined the lane types and
// operations below for its level:
//
//   VF (kW floats), VI (kW 32-bit ints); comparisons give lanes of all ones
//   or zero. MinF(a, b) is a < b ? a : b and MaxF(a, b) is a > b ? a : b per
//   lane, as the processor's instructions are, so NaN falls to the second
//   operand. MulAdd16(x, a, y, b) = x·a + y·b and Mul16(x, a) = x·a for lanes
//   in 0…32767. Gather reads base[index] per lane.
//
// Nothing here may include a header: see RasterKernels.h.

namespace {

constexpr int kMaxCoordinate = 10000000;  // Tame's bound, as the sampler's

inline VF Clamp01(VF v) { return MinF(MaxF(v, SetF(0.0f)), SetF(1.0f)); }
// Keeps coordinates finite and within int range; NaN reads the first texel.
inline VF Tame(VF v) {
  return MinF(MaxF(v, SetF(-static_cast<float>(kMaxCoordinate))), SetF(static_cast<float>(kMaxCoordinate)));
}
inline VI FloorI(VF v) {
  VI t = TruncI(v);
  return AddI(t, LtF(v, ToF(t)));  // −1 where truncation went up
}
// 0…1 to a byte, rounding half up: v·255 + 0.5, truncated.
inline VI ToByte(VF v) { return TruncI(AddF(MulF(Clamp01(v), SetF(255.0f)), SetF(0.5f))); }
// round(t / 255) for t ≤ 255·255: ((t + 128)·257) >> 16, in 16-bit steps.
inline VI Div255(VI t) {
  VI x = AddI(t, SetI(128));
  return SrlI(AddI(x, SrlI(x, 8)), 8);
}
inline VI Channel(VI pixel, int c) { return AndI(SrlI(pixel, 8 * c), SetI(255)); }
inline VI Pack(VI r, VI g, VI b, VI a) { return OrI(OrI(r, SllI(g, 8)), OrI(SllI(b, 16), SllI(a, 24))); }

// Straight-alpha over of source channels on the pixels `old`.
inline VI Over(VI r, VI g, VI b, VI a, VI old) {
  VI inv = SubI(SetI(255), a);
  VI outR = Div255(MulAdd16(r, a, Channel(old, 0), inv));
  VI outG = Div255(MulAdd16(g, a, Channel(old, 1), inv));
  VI outB = Div255(MulAdd16(b, a, Channel(old, 2), inv));
  VI outA = AddI(a, Div255(Mul16(Channel(old, 3), inv)));
  return Pack(outR, outG, outB, outA);
}

// One axis of a texel pair under a wrap mode, for lanes off the fast path.
inline void NeighbourPair(int i, int size, int repeat, int& a, int& b) {
  if (i >= 0 && i + 1 < size) {
    a = i;
    b = i + 1;
  } else if (repeat) {
    a = i % size;
    if (a < 0) a += size;
    b = a + 1 == size ? 0 : a + 1;
  } else {
    a = i < 0 ? 0 : (i >= size ? size - 1 : i);
    b = i + 1 < 0 ? 0 : (i + 1 >= size ? size - 1 : i + 1);
  }
}
inline int WrapOne(int i, int size, int repeat) {
  if (repeat) {
    int m = i % size;
    return m < 0 ? m + size : m;
  }
  return i < 0 ? 0 : (i >= size ? size - 1 : i);
}

// The offsets of the four texels around (ix, iy) and whether all lanes were
// inside, where no wrapping is needed.
inline void FourTexels(VI ix, VI iy, int width, int height, int repeat, VI& o00, VI& o10, VI& o01, VI& o11) {
  VI inside = AndI(AndI(GtI(ix, SetI(-1)), LtI(ix, SetI(width - 1))),
                   AndI(GtI(iy, SetI(-1)), LtI(iy, SetI(height - 1))));
  if (AllOnes(inside)) {
    o00 = AddI(MulLo(iy, SetI(width)), ix);
    o10 = AddI(o00, SetI(1));
    o01 = AddI(o00, SetI(width));
    o11 = AddI(o01, SetI(1));
    return;
  }
  int32_t xs[kW], ys[kW], a[kW], b[kW], c[kW], d[kW];
  ToArray(ix, xs);
  ToArray(iy, ys);
  for (int k = 0; k < kW; ++k) {
    int x0, x1, y0, y1;
    NeighbourPair(xs[k], width, repeat, x0, x1);
    NeighbourPair(ys[k], height, repeat, y0, y1);
    a[k] = y0 * width + x0;
    b[k] = y0 * width + x1;
    c[k] = y1 * width + x0;
    d[k] = y1 * width + x1;
  }
  o00 = FromArray(a);
  o10 = FromArray(b);
  o01 = FromArray(c);
  o11 = FromArray(d);
}

// The texel nearest each uv.
inline VI PointTexel(const TexturedRun& run, VF u, VF v) {
  VI x = FloorI(Tame(MulF(u, SetF(static_cast<float>(run.width)))));
  VI y = FloorI(Tame(MulF(v, SetF(static_cast<float>(run.height)))));
  VI inside = AndI(AndI(GtI(x, SetI(-1)), LtI(x, SetI(run.width))), AndI(GtI(y, SetI(-1)), LtI(y, SetI(run.height))));
  VI offset;
  if (AllOnes(inside)) {
    offset = AddI(MulLo(y, SetI(run.width)), x);
  } else {
    int32_t xs[kW], ys[kW], o[kW];
    ToArray(x, xs);
    ToArray(y, ys);
    for (int k = 0; k < kW; ++k)
      o[k] = WrapOne(ys[k], run.height, run.repeat) * run.width + WrapOne(xs[k], run.width, run.repeat);
    offset = FromArray(o);
  }
  return Gather(run.texels, offset);
}

// Bilinear in fixed point: weights in 1/128, two lerps along x then one
// along y, rounded once.
inline VI BilinearTexel(const TexturedRun& run, VF u, VF v) {
  VF fx = Tame(SubF(MulF(u, SetF(static_cast<float>(run.width))), SetF(0.5f)));
  VF fy = Tame(SubF(MulF(v, SetF(static_cast<float>(run.height))), SetF(0.5f)));
  VI ix = FloorI(fx), iy = FloorI(fy);
  VI wx = TruncI(AddF(MulF(SubF(fx, ToF(ix)), SetF(128.0f)), SetF(0.5f)));
  VI wy = TruncI(AddF(MulF(SubF(fy, ToF(iy)), SetF(128.0f)), SetF(0.5f)));
  VI o00, o10, o01, o11;
  FourTexels(ix, iy, run.width, run.height, run.repeat, o00, o10, o01, o11);
  VI t00 = Gather(run.texels, o00), t10 = Gather(run.texels, o10);
  VI t01 = Gather(run.texels, o01), t11 = Gather(run.texels, o11);
  VI ux = SubI(SetI(128), wx), uy = SubI(SetI(128), wy);
  VI out[4];
  for (int c = 0; c < 4; ++c) {
    VI bottom = MulAdd16(Channel(t00, c), ux, Channel(t10, c), wx);  // ≤ 255·128
    VI top = MulAdd16(Channel(t01, c), ux, Channel(t11, c), wx);
    out[c] = SrlI(AddI(MulAdd16(bottom, uy, top, wy), SetI(1 << 13)), 14);
  }
  return Pack(out[0], out[1], out[2], out[3]);
}

// Pixels [i, i + kW) of a textured run over `old`.
inline VI TexturedLanes(const TexturedRun& run, int i, VI old, int blend) {
  VF fi = AddF(SetF(static_cast<float>(i)), LanesF());
  VF u = AddF(SetF(run.u0), MulF(SetF(run.du), fi));
  VF v = AddF(SetF(run.v0), MulF(SetF(run.dv), fi));
  VI texel = run.bilinear ? BilinearTexel(run, u, v) : PointTexel(run, u, v);
  VI s[4] = {Channel(texel, 0), Channel(texel, 1), Channel(texel, 2), Channel(texel, 3)};
  if (run.tint != kTexel) {
    VI colour[4];
    for (int c = 0; c < 4; ++c)
      colour[c] = ToByte(AddF(SetF(run.colour[c]), MulF(SetF(run.colourStep[c]), fi)));
    if (run.tint == kTexelTimesColour) {
      for (int c = 0; c < 4; ++c) s[c] = Div255(Mul16(s[c], colour[c]));
    } else {
      s[3] = Div255(Mul16(s[3], colour[3]));
      for (int c = 0; c < 3; ++c) s[c] = colour[c];
    }
  }
  if (!blend) return Pack(s[0], s[1], s[2], s[3]);
  return Over(s[0], s[1], s[2], s[3], old);
}

// Pixels [i, i + kW) of float pixels over `old`.
inline VI FloatLanes(const float* r, const float* g, const float* b, const float* a, const uint8_t* keep, VI old,
                     int blend) {
  VI kept = LoadKeep(keep);
  if (AllZero(kept)) return old;
  VI sr = ToByte(LoadF(r)), sg = ToByte(LoadF(g)), sb = ToByte(LoadF(b)), sa = ToByte(LoadF(a));
  VI out = blend ? Over(sr, sg, sb, sa, old) : Pack(sr, sg, sb, sa);
  return SelectI(kept, out, old);
}

}  // namespace

void WriteFloat(uint32_t* dst, const FloatPixels& src, int count, int blend) {
  int i = 0;
  for (; i + kW <= count; i += kW)
    StoreU(dst + i, FloatLanes(src.r + i, src.g + i, src.b + i, src.a + i, src.keep + i, LoadU(dst + i), blend));
  if (i == count) return;
  // The tail through full-width buffers, so it takes the same steps.
  const int rest = count - i;
  float r[kW] = {}, g[kW] = {}, b[kW] = {}, a[kW] = {};
  uint8_t keep[kW] = {};
  uint32_t pixels[kW] = {};
  for (int k = 0; k < rest; ++k) {
    r[k] = src.r[i + k];
    g[k] = src.g[i + k];
    b[k] = src.b[i + k];
    a[k] = src.a[i + k];
    keep[k] = src.keep[i + k];
    pixels[k] = dst[i + k];
  }
  StoreU(pixels, FloatLanes(r, g, b, a, keep, LoadU(pixels), blend));
  for (int k = 0; k < rest; ++k) dst[i + k] = pixels[k];
}

void WriteTextured(uint32_t* dst, const TexturedRun& run, int count, int blend) {
  int i = 0;
  for (; i + kW <= count; i += kW) StoreU(dst + i, TexturedLanes(run, i, LoadU(dst + i), blend));
  if (i == count) return;
  const int rest = count - i;
  uint32_t pixels[kW] = {};
  for (int k = 0; k < rest; ++k) pixels[k] = dst[i + k];
  StoreU(pixels, TexturedLanes(run, i, LoadU(pixels), blend));
  for (int k = 0; k < rest; ++k) dst[i + k] = pixels[k];
}

void BilinearFloat(const BilinearFloatRun& run, int count, float* r, float* g, float* b, float* a) {
  float* outs[4] = {r, g, b, a};
  for (int i = 0; i < count; i += kW) {
    VF fi = AddF(SetF(static_cast<float>(i)), LanesF());
    VF u = AddF(SetF(run.u0), MulF(SetF(run.du), fi)), v = AddF(SetF(run.v0), MulF(SetF(run.dv), fi));
    VF fx = Tame(SubF(MulF(u, SetF(static_cast<float>(run.width))), SetF(0.5f)));
    VF fy = Tame(SubF(MulF(v, SetF(static_cast<float>(run.height))), SetF(0.5f)));
    VI ix = FloorI(fx), iy = FloorI(fy);
    VF tx = SubF(fx, ToF(ix)), ty = SubF(fy, ToF(iy));
    VI o00, o10, o01, o11;
    FourTexels(ix, iy, run.width, run.height, run.repeat, o00, o10, o01, o11);
    VI t00 = Gather(run.texels, o00), t10 = Gather(run.texels, o10);
    VI t01 = Gather(run.texels, o01), t11 = Gather(run.texels, o11);
    const int n = count - i < kW ? count - i : kW;
    for (int c = 0; c < 4; ++c) {
      VF p00 = ToF(Channel(t00, c)), p10 = ToF(Channel(t10, c)), p01 = ToF(Channel(t01, c)), p11 = ToF(Channel(t11, c));
      VF bottom = AddF(p00, MulF(SubF(p10, p00), tx));
      VF top = AddF(p01, MulF(SubF(p11, p01), tx));
      VF mixed = DivF(AddF(bottom, MulF(SubF(top, bottom), ty)), SetF(255.0f));
      if (n == kW) {
        StoreF(outs[c] + i, mixed);
      } else {
        float lanes[kW];
        StoreF(lanes, mixed);
        for (int k = 0; k < n; ++k) outs[c][i + k] = lanes[k];
      }
    }
  }
}

void MultiplyByRun(float* p, float start, float step, int count) {
  int i = 0;
  for (; i + kW <= count; i += kW) {
    VF fi = AddF(SetF(static_cast<float>(i)), LanesF());
    StoreF(p + i, MulF(LoadF(p + i), AddF(SetF(start), MulF(SetF(step), fi))));
  }
  for (; i < count; ++i) p[i] *= start + step * static_cast<float>(i);
}
