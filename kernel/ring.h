// A view of a ring from some position on. ring[0] is the slot at that position, one float for each
// of the C channels. The position moves down as time passes, so ring[k] is what was there k frames
// ago.
#pragma once

#include <stdint.h>

namespace quarvel {

template <int C>
class Ring {
 public:
  Ring(float* floats, uint32_t mask, uint32_t position)
      : floats_(floats), mask_(mask), position_(position & mask) {}

  uint32_t position() const { return position_; }

  // The view that starts this many slots further on.
  Ring operator+(uint32_t slots) const { return {floats_, mask_, position_ + C * slots}; }
  Ring operator-(uint32_t slots) const { return *this + (0 - slots); }

  float* operator[](uint32_t slot) const { return floats_ + (*this + slot).position_; }

  // The first `slots` slots side by side: in the ring itself, or copied to `spare` if they wrap.
  const float* Unwrapped(uint32_t slots, float* spare) const {
    if (position_ + C * slots <= mask_ + 1) [[likely]] {
      return floats_ + position_;
    }
#pragma nounroll
    for (uint32_t k = 0; k < slots; ++k) {
      __builtin_memcpy(&spare[C * k], (*this)[k], C * sizeof(float));
    }
    return spare;
  }

 private:
  float* floats_;
  uint32_t mask_;
  uint32_t position_;
};

}  // namespace quarvel
