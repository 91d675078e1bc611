// A plain scalar rendering of the effect: one channel and one masked tap at a time. It shares only
// the memory formats with the kernel. The tests hold every build to it bit for bit, and the
// benchmark measures against it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "kernel/quarvel.h"

namespace reference {

enum class Unit { Sse2, SseAndX87, X87 };

struct Variant {
  bool legacy;
  bool offsets;
  Unit unit;
  bool paired;
};

template <Variant V>
class Effect {
 public:
  static void M(const SampleBuffer* in, int32_t channels, int32_t count, SampleBuffer* out,
                uint32_t /*reserved*/, int32_t* out_count, const KernelParams* params,
                KernelState* state, const WorkBuffer* work) {
    *out_count = count;
    if (channels == 1) Block<1>(*in, count, *out, *params, state->mono, *work, !V.legacy);
  }

  static void S(const SampleBuffer* in, int32_t channels, int32_t count, SampleBuffer* out,
                uint32_t /*reserved*/, int32_t* out_count, const KernelParams* params,
                KernelState* state, const WorkBuffer* work) {
    *out_count = count;
    if (channels == 1) {
      Block<1>(*in, count, *out, *params, state->mono, *work, false);
    } else {
      Block<2>(*in, count, *out, *params, state->stereo, *work, false);
    }
  }

 private:
  using F = std::conditional_t<V.unit == Unit::X87, long double, float>;
  using D = std::conditional_t<V.unit == Unit::Sse2, double, long double>;

  static D Offset(D x) { return V.offsets ? x + D(1e-30F) : x; }

  template <int C>
  static D Section(D s, const BiquadCoeffs& k, BiquadHistory& h) {
    D y = C == 1 ? D(h.x2) * k.b2 + s * k.b0 + D(h.x1) * k.b1
                 : s * k.b0 + D(h.x1) * k.b1 + D(h.x2) * k.b2;
    y = y - D(h.y1) * k.a1 - D(h.y2) * k.a2;
    h.x2 = h.x1;
    h.x1 = float(s);
    h.y2 = h.y1;
    h.y1 = float(y);
    return y;
  }

  template <int C>
  static D Shaper(D u, const KernelParams& p, float* ring, uint32_t pos) {
    const uint32_t mask = p.ring_mask;
    const int n = p.shaper_taps;
    D a = 0;
    D power = u;
    for (int m = 0; m < 6; ++m) {
      if (m > 0) power = Offset(power * u);
      ring[pos] = float(power);
      const auto product = [&](int k) {
        const F value = V.unit == Unit::X87 && k == 0 ? F(power) : F(ring[pos]);
        pos = (pos + C) & mask;
        return D(value * F(p.shaper_fir[m][k + 1]));
      };
      int k = 0;
      if (V.paired && n >= 2) {
        D b = 0;
        for (; k + 1 < n; k += 2) {
          a += product(k);
          b += product(k + 1);
        }
        a += b;
      }
      for (; k < n; ++k) a += product(k);
    }
    return a;
  }

  static D Limit(D a, bool within, float threshold, float smoothing, float& stored) {
    const F target = within ? F(1) : F(D(threshold) / a);
    const F gain = (F(1) - smoothing) * target + F(stored) * smoothing;
    stored = float(gain);
    return a * gain;
  }

  // One channel's way from the input gain to the output gain.
  template <int C, class State>
  static D Channel(F input, int c, const KernelParams& p, State& s, float* work) {
    const uint32_t mask = p.ring_mask;
    const uint32_t pos = s.ring_pos + c;
    float* dry = work + mask + 1;

    D y = C == 1 ? D(float(input)) : D(input);
    dry[pos] = float(input);
    y = Offset(y);
    for (int k = 0; k < p.pre_filter_count; ++k) {
      y = Section<C>(y, p.pre_filter[k], s.pre_filter_history[k][c]);
    }

    const D drive = C == 1 ? F(0) - p.drive : F(p.drive);
    y = drive * int32_t(1U << (p.drive_shift_a & 31)) * int32_t(1U << (p.drive_shift_b & 31)) * y;
    if (D(p.clip_high) < y) y = p.clip_high;
    if (D(p.clip_low) > y) y = p.clip_low;

    y = Shaper<C>(y, p, work, pos);
    y = Limit(y, p.limit_high > y, p.limit_high, p.limit_high_smoothing, s.limit_high_gain[c]);
    y = Limit(y, y > p.limit_low, p.limit_low, p.limit_low_smoothing, s.limit_low_gain[c]);
    for (int k = 0; k < p.post_filter_count; ++k) {
      y = Section<C>(y, p.post_filter[k], s.post_filter_history[k][c]);
    }

    if (p.dry_delay > 0) {
      y = dry[(pos + C * uint32_t(p.dry_delay)) & mask];
    } else {
      y = C == 1 && V.unit != Unit::X87 ? D(float(y)) : D(double(y));
    }
    for (int k = 0; k < 2; ++k)
      y = Section<C>(y, p.output_filter[k], s.output_filter_history[k][c]);

    const D v = (C == 1 ? D(F(0) - p.output_gain) : D(0) - p.output_gain) * double(y);
    const D peak = s.peak[c];
    s.peak[c] = float(peak > std::abs(v) ? peak : std::abs(v));
    return v;
  }

  template <int C, class Sample>
  static F Input(Sample sample, F gain, bool scale_gain) {
    F x = sample;
    if (std::is_same_v<Sample, int16_t>) {
      if (scale_gain) return (F(0) - gain) * F(0x1p-15F) * x;
      x *= F(0x1p-15F);
    }
    return C == 2 && !V.legacy ? F(0) - x * gain : (F(0) - gain) * x;
  }

  static void Output(D v, float& sample) { sample = float(v); }

  static void Output(D v, int16_t& sample) {
    const D w = v * 32767 + D(0.5);
    sample = w >= 32767 ? int16_t{32767} : w > -32768 ? int16_t(w) : int16_t{-32768};
  }

  template <int C, class Sample, class State>
  static void Loop(const SampleBuffer& in, int count, const SampleBuffer& out,
                   const KernelParams& p, State& s, float* work, bool scale_gain) {
    for (ptrdiff_t n = 0; n < count; ++n) {
      const auto at = [n](const ChannelBuffer& buffer) -> Sample& {
        return static_cast<Sample*>(buffer.data)[n * buffer.stride];
      };
      s.ring_pos = int32_t((uint32_t(s.ring_pos) - C) & p.ring_mask);
      D v[C];
      for (int c = 0; c < C; ++c) {
        v[c] = Channel<C>(Input<C>(at(in.channel[c]), p.input_gain, scale_gain), c, p, s, work);
      }
      for (int c = 0; c < C; ++c) Output(v[c], at(out.channel[c]));
    }
  }

  template <int C, class State>
  static void Block(const SampleBuffer& in, int count, const SampleBuffer& out,
                    const KernelParams& p, State& s, float* work, bool scale_gain) {
    if (in.channel[0].format == Float32) Loop<C, float>(in, count, out, p, s, work, scale_gain);
    if (in.channel[0].format == Int16) Loop<C, int16_t>(in, count, out, p, s, work, scale_gain);
  }
};

}  // namespace reference
