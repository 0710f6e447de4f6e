#include "dsp/SampleKernels.h"

#include <cstring>

// GCC and clang compute on vectors of four doubles (lane by lane, in IEEE double like scalar code);
// other compilers run the scalar loops only. On x86-64 the same source is built a second time for
// 256-bit vectors (AVX, which has no fused multiply-add) and chosen at run time: the loops are
// inlined into each set's entry points, so each is compiled for that set's instructions. Keep the
// loops small enough that no 256-bit value is spilled: Win64 compilers do not align the stack for
// one.
#if defined(__GNUC__)
#define QUORL_VECTORS 1
#define QUORL_INLINE __attribute__((always_inline)) inline
#else
#define QUORL_VECTORS 0
#define QUORL_INLINE inline
#endif
#if QUORL_VECTORS && defined(__x86_64__)
#define QUORL_WIDE_KERNELS 1
#define QUORL_WIDE __attribute__((target("avx")))
#else
#define QUORL_WIDE_KERNELS 0
#endif

namespace Quorl {
namespace {
#if QUORL_VECTORS
typedef double Vec __attribute__((vector_size(32)));
typedef float SingleVec __attribute__((vector_size(16)));
constexpr std::int64_t lanes = 4;
// Samples per step of the main loops: four vectors, all read before any is written, which keeps
// the stores streaming.
constexpr std::int64_t step = 4 * lanes;

// Four samples of the caller's type as doubles (widening is exact), and back (narrowing rounds
// lane by lane as a scalar conversion does).
QUORL_INLINE void Load(Vec& v, const double* p) {
  std::memcpy(&v, p, sizeof v);
}

QUORL_INLINE void Load(Vec& v, const float* p) {
  SingleVec s;
  std::memcpy(&s, p, sizeof s);
  v = __builtin_convertvector(s, Vec);
}

QUORL_INLINE void Store(double* p, const Vec& v) {
  std::memcpy(p, &v, sizeof v);
}

QUORL_INLINE void Store(float* p, const Vec& v) {
  const SingleVec s = __builtin_convertvector(v, SingleVec);
  std::memcpy(p, &s, sizeof s);
}
#endif

struct From {
  const double* values;
  QUORL_INLINE double operator()(std::int64_t i) const { return values[i]; }
#if QUORL_VECTORS
  QUORL_INLINE void Read(Vec& v, std::int64_t i) const {
    Load(v, values + i);
  }
#endif
};

struct Silence {
  QUORL_INLINE double operator()(std::int64_t) const { return 0.0; }
#if QUORL_VECTORS
  QUORL_INLINE void Read(Vec& v, std::int64_t) const {
    v = Vec{0.0, 0.0, 0.0, 0.0};
  }
#endif
};

template <bool ReadsW, typename S, typename Old>
QUORL_INLINE void Mix(const S* x, Old old, double* w, S* y, std::int64_t count,
                      const DelayLineGains& g, std::int64_t together) {
  std::int64_t i = 0;
#if QUORL_VECTORS
  const Vec feedback = {g.feedback, g.feedback, g.feedback, g.feedback};
  const Vec blend = {g.blend, g.blend, g.blend, g.blend};
  const Vec feedforward = {g.feedforward, g.feedforward, g.feedforward, g.feedforward};
  for (; together >= step && i + step <= count; i += step) {
    Vec x0, x1, x2, x3, d0, d1, d2, d3;
    Load(x0, x + i), Load(x1, x + i + lanes), Load(x2, x + i + 2 * lanes),
        Load(x3, x + i + 3 * lanes);
    old.Read(d0, i), old.Read(d1, i + lanes), old.Read(d2, i + 2 * lanes),
        old.Read(d3, i + 3 * lanes);
    const Vec w0 = x0 + feedback * d0, w1 = x1 + feedback * d1;
    const Vec w2 = x2 + feedback * d2, w3 = x3 + feedback * d3;
    const Vec y0 = blend * w0 + feedforward * (ReadsW ? w0 : d0);
    const Vec y1 = blend * w1 + feedforward * (ReadsW ? w1 : d1);
    const Vec y2 = blend * w2 + feedforward * (ReadsW ? w2 : d2);
    const Vec y3 = blend * w3 + feedforward * (ReadsW ? w3 : d3);
    Store(w + i, w0), Store(w + i + lanes, w1), Store(w + i + 2 * lanes, w2),
        Store(w + i + 3 * lanes, w3);
    Store(y + i, y0), Store(y + i + lanes, y1), Store(y + i + 2 * lanes, y2),
        Store(y + i + 3 * lanes, y3);
  }
  for (; together >= lanes && i + lanes <= count; i += lanes) {
    Vec x0, d0;
    Load(x0, x + i);
    old.Read(d0, i);
    const Vec w0 = x0 + feedback * d0;
    const Vec y0 = blend * w0 + feedforward * (ReadsW ? w0 : d0);
    Store(w + i, w0);
    Store(y + i, y0);
  }
#endif
  const double feedback1 = g.feedback;
  const double blend1 = g.blend;
  const double feedforward1 = g.feedforward;
  for (; i < count; ++i) {
    const double d = old(i);
    const double wi = static_cast<double>(x[i]) + feedback1 * d;
    w[i] = wi;
    y[i] = static_cast<S>(blend1 * wi + feedforward1 * (ReadsW ? wi : d));
  }
}

template <typename S>
QUORL_INLINE bool Quiet(const S* x, S* y, std::int64_t count) {
  std::int64_t i = 0;
#if QUORL_VECTORS
  typedef std::uint64_t Bits __attribute__((vector_size(32)));
  constexpr std::int64_t perVector = static_cast<std::int64_t>(sizeof(Bits) / sizeof(S));
  const Bits none = {0, 0, 0, 0};
  for (; i + 4 * perVector <= count; i += 4 * perVector) {
    Bits a, b, c, d;
    std::memcpy(&a, x + i, sizeof a), std::memcpy(&b, x + i + perVector, sizeof b),
        std::memcpy(&c, x + i + 2 * perVector, sizeof c),
        std::memcpy(&d, x + i + 3 * perVector, sizeof d);
    const Bits any = a | b | c | d;
    if ((any[0] | any[1] | any[2] | any[3]) != 0) {
      return false;
    }
    std::memcpy(y + i, &none, sizeof none), std::memcpy(y + i + perVector, &none, sizeof none),
        std::memcpy(y + i + 2 * perVector, &none, sizeof none),
        std::memcpy(y + i + 3 * perVector, &none, sizeof none);
  }
#endif
  for (; i < count; ++i) {
    S value = x[i];
    const S zero = S(0);
    if (std::memcmp(&value, &zero, sizeof value) != 0) {
      return false;
    }
    y[i] = zero;
  }
  return true;
}

// One set of entry points per instruction set, each with the loops above built in.
#define QUORL_MIX_SET(ATTRIBUTES, PREFIX, S)                                                     \
  ATTRIBUTES void PREFIX##Delayed(const S* x, const double* old, double* w, S* y,                \
                                  std::int64_t count, const DelayLineGains& g,                   \
                                  std::int64_t together) {                                       \
    Mix<false>(x, From{old}, w, y, count, g, together);                                          \
  }                                                                                              \
  ATTRIBUTES void PREFIX##Undelayed(const S* x, const double* old, double* w, S* y,              \
                                    std::int64_t count, const DelayLineGains& g,                 \
                                    std::int64_t together) {                                     \
    Mix<true>(x, From{old}, w, y, count, g, together);                                           \
  }                                                                                              \
  ATTRIBUTES void PREFIX##Silent(const S* x, const double*, double* w, S* y, std::int64_t count, \
                                 const DelayLineGains& g, std::int64_t together) {               \
    Mix<true>(x, Silence{}, w, y, count, g, together);                                           \
  }                                                                                              \
  ATTRIBUTES bool PREFIX##Quiet(const S* x, S* y, std::int64_t count) {                          \
    return Quiet(x, y, count);                                                                   \
  }

#define QUORL_KERNEL_SET(ATTRIBUTES, PREFIX)                                                       \
  QUORL_MIX_SET(ATTRIBUTES, PREFIX##Double, double)                                                \
  QUORL_MIX_SET(ATTRIBUTES, PREFIX##Single, float)                                                 \
  const SampleKernels PREFIX##Kernels{                                                             \
      {PREFIX##DoubleDelayed, PREFIX##DoubleUndelayed, PREFIX##DoubleSilent, PREFIX##DoubleQuiet}, \
      {PREFIX##SingleDelayed, PREFIX##SingleUndelayed, PREFIX##SingleSilent,                       \
       PREFIX##SingleQuiet}};

QUORL_KERNEL_SET(, Portable)

#if QUORL_WIDE_KERNELS
QUORL_KERNEL_SET(QUORL_WIDE, Wide)

// The processor has the instructions and the system saves the 256-bit registers.
bool HasWideVectors() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx");
}
#endif
}  // namespace

const SampleKernels& SampleKernels::Portable() {
  return PortableKernels;
}

const SampleKernels* SampleKernels::Wide() {
#if QUORL_WIDE_KERNELS
  static const bool usable = HasWideVectors();
  return usable ? &WideKernels : nullptr;
#else
  return nullptr;
#endif
}

const SampleKernels& SampleKernels::Best() {
  static const SampleKernels& best = Wide() != nullptr ? *Wide() : Portable();
  return best;
}
}  // namespace Quorl
