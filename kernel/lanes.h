// Lanes: a few values that take every step together, such as the two channels of a frame.
//
// In the SSE2 builds they share a register. Packed operations round each lane as scalar ones do, so
// no result depends on it. A register's spare lanes hold zero, which none of the operations here
// can turn into a flag. That is why there is no division.
#pragma once

#include "kernel/precision.h"

namespace quarvel {

template <int N>
inline constexpr bool kPacked = kArithmetic == Arithmetic::Sse2 && N > 1;

template <class T, int N>
using Vector [[gnu::vector_size(sizeof(T) * N)]] = T;

template <class T, int N>
struct LaneStorage {
  using Type = T[N];
};

template <class T, int N>
  requires kPacked<N>
struct LaneStorage<T, N> {
  static constexpr int kPerRegister = 16 / sizeof(T);
  using Type = Vector<T, (N > kPerRegister ? N : kPerRegister)>;
};

template <class T, int N>
class Lanes {
 public:
  Lanes() = default;

  // The same value in every lane. Implicit, so that a formula can name plain numbers.
  Lanes(T value) : lanes_{} {
    for (int i = 0; i < N; ++i) lanes_[i] = value;
  }

  // Lane i takes value_of(i).
  static Lanes From(auto value_of) {
    Lanes result{};
    for (int i = 0; i < N; ++i) result.lanes_[i] = static_cast<T>(value_of(i));
    return result;
  }

  T operator[](int lane) const { return lanes_[lane]; }

  // Every lane widened or rounded to U.
  template <class U>
  Lanes<U, N> As() const {
    if constexpr (kPacked<N>) {
      Vector<T, N> used{};
      for (int i = 0; i < N; ++i) used[i] = lanes_[i];
      const auto converted = __builtin_convertvector(used, Vector<U, N>);
      return Lanes<U, N>::From([&](int i) { return converted[i]; });
    } else {
      return Lanes<U, N>::From([&](int i) { return lanes_[i]; });
    }
  }

  friend Lanes operator+(Lanes a, Lanes b) {
    return Combine(a, b, [](auto& x, auto& y) { x += y; });
  }
  friend Lanes operator-(Lanes a, Lanes b) {
    return Combine(a, b, [](auto& x, auto& y) { x -= y; });
  }
  friend Lanes operator*(Lanes a, Lanes b) {
    return Combine(a, b, [](auto& x, auto& y) { x *= y; });
  }
  friend Lanes Abs(Lanes a) {
    return Combine(a, a, [](auto& x, auto&) { x = __builtin_elementwise_abs(x); });
  }

  // Min is a < b ? a : b and Max is a > b ? a : b, so both give b where either is a NaN.
  friend Lanes Min(Lanes a, Lanes b) {
    if constexpr (kArithmetic == Arithmetic::Sse2) {
      const auto min = N == 1 ? __builtin_ia32_minsd(a.Register(), b.Register())
                              : __builtin_ia32_minpd(a.Register(), b.Register());
      return From([&](int i) { return min[i]; });
    } else {
      return From([&](int i) { return a[i] < b[i] ? a[i] : b[i]; });
    }
  }
  friend Lanes Max(Lanes a, Lanes b) {
    if constexpr (kArithmetic == Arithmetic::Sse2) {
      const auto max = N == 1 ? __builtin_ia32_maxsd(a.Register(), b.Register())
                              : __builtin_ia32_maxpd(a.Register(), b.Register());
      return From([&](int i) { return max[i]; });
    } else {
      return From([&](int i) { return a[i] > b[i] ? a[i] : b[i]; });
    }
  }

 private:
  static Lanes Combine(Lanes a, Lanes b, auto update) {
    if constexpr (kPacked<N>) {
      update(a.lanes_, b.lanes_);
    } else {
      for (int i = 0; i < N; ++i) update(a.lanes_[i], b.lanes_[i]);
    }
    return a;
  }

  auto Register() const { return Vector<T, 2>{lanes_[0], lanes_[N - 1]}; }

  LaneStorage<T, N>::Type lanes_;
};

template <int N>
using Floats = Lanes<float, N>;  // As the host's memory holds them.
template <int N>
using Singles = Lanes<Single, N>;
template <int N>
using Doubles = Lanes<Double, N>;

template <class U, class T, int N>
Lanes<U, N> To(Lanes<T, N> x) {
  return x.template As<U>();
}

template <int N>
Singles<N> Load(const float* from) {
  return Singles<N>::From([&](int i) { return from[i]; });
}

template <class T, int N>
void Store(float* to, Lanes<T, N> x) {
  const Floats<N> rounded = To<float>(x);
  for (int i = 0; i < N; ++i) to[i] = rounded[i];
}

template <class T, int N>
Lanes<T, 2 * N> Join(Lanes<T, N> low, Lanes<T, N> high) {
  return Lanes<T, 2 * N>::From([&](int i) { return i < N ? low[i] : high[i - N]; });
}

template <class T, int N>
Lanes<T, N / 2> AddHalves(Lanes<T, N> x) {
  using Half = Lanes<T, N / 2>;
  return Half::From([&](int i) { return x[i]; }) + Half::From([&](int i) { return x[N / 2 + i]; });
}

}  // namespace quarvel
