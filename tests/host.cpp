/*
 * Makes sessions, runs them through a native processor and judges what they leave. PassThrough,
 * RandomSession and ModeSessions supply the settings; Call copies a session's memory into blocks
 * of exact size, lets the processor work there and returns the altered session. A session that is
 * to fault takes a detour through a signal handler, which shares two file-wide variables with its
 * caller, so only one such call can run at a time. SameMemory compares two outcomes word by word,
 * and ExpectPolicy checks the floating-point control registers against the build's rules.
 */
#include "tests/host.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Lends the processor a heap copy that ends with the object's last byte, so a bounds checker can
// notice an access beyond it. The destructor copies the bytes back, so the original shows the
// results only once the block is gone.
class ExactBlock {
 public:
  ExactBlock(void* original, size_t size) : original_(original), bytes_(kSkew + size) {
    std::memcpy(As<void>(), original, size);
  }
  ~ExactBlock() { std::memcpy(original_, As<void>(), bytes_.size() - kSkew); }

  template <class T>
  T* As() {
    return reinterpret_cast<T*>(bytes_.data() + kSkew);
  }

 private:
  // Shifts the data off the allocator's 16-byte alignment, so an instruction that demands that
  // alignment would fault.
  static constexpr size_t kSkew = 4;
  void* original_;
  std::vector<char> bytes_;
};

// The handler gets no argument of the caller's choosing, so the way out and the session to fill in
// are kept here.
sigjmp_buf fault_exit;
Session* faulting;

void CallIntoFault(Session& session, QuarvelProcessor process, Session::Places places) {
  constexpr size_t kPage = 4096;
  auto* pages = static_cast<char*>(
      mmap(nullptr, 2 * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  // The second page permits no access, and the first byte beyond the readable page is already in
  // it.
  places.forbidden_page = pages + kPage;
  mprotect(places.forbidden_page, kPage, PROT_NONE);

  struct sigaction handler = {}, previous = {};
  handler.sa_flags = SA_SIGINFO;
  handler.sa_sigaction = [](int, siginfo_t*, void* context) {
    // These are the registers saved when the signal was delivered, so they show the modes in force
    // at the faulting instruction and not those of the handler.
    const auto* registers = static_cast<ucontext_t*>(context)->uc_mcontext.fpregs;
    faulting->mxcsr_at_fault = registers->mxcsr;
    faulting->x87_control_at_fault = registers->cwd;
    siglongjmp(fault_exit, 1);
  };
  sigaction(SIGSEGV, &handler, &previous);
  faulting = &session;
  // The second argument saves the signal mask. SIGSEGV is blocked while its handler runs, and
  // leaving by a jump without restoring the mask would keep it blocked for the next fault. On the
  // return by siglongjmp the value is 1, so the call is not repeated.
  if (sigsetjmp(fault_exit, 1) == 0) session.Call(process, places);
  faulting = nullptr;
  sigaction(SIGSEGV, &previous, nullptr);
  munmap(pages, 2 * kPage);
}

// Compares bits, so 0 and -0 differ. For floats any two NaNs count as equal, whatever their sign
// or payload. The size must be a multiple of 4.
testing::AssertionResult SameWords(const char* what, const void* a, const void* b, size_t size,
                                   bool floats) {
  for (size_t offset = 0; offset < size; offset += 4) {
    uint32_t x = 0, y = 0;
    std::memcpy(&x, static_cast<const char*>(a) + offset, 4);
    std::memcpy(&y, static_cast<const char*>(b) + offset, 4);
    const auto nan = [&](uint32_t bits) { return floats && (bits & 0x7FFFFFFF) > 0x7F800000; };
    if (x != y && !(nan(x) && nan(y))) {
      return testing::AssertionFailure()
             << what << " at byte " << offset << ": " << std::bit_cast<float>(x) << " (" << x
             << ") against " << std::bit_cast<float>(y) << " (" << y << ")";
    }
  }
  return testing::AssertionSuccess();
}

// Draws all values from one seeded engine, so a seed always gives the same session. Every fourth
// seed, those that leave 3 when divided by 4, is wild and also yields edge values.
class Dice {
 public:
  explicit Dice(unsigned seed) : engine_(seed), wild_(seed % 4 == 3) {}

  int Int(int low, int high) { return low + static_cast<int>(engine_() % (high - low + 1)); }

  float Real(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(engine_);
  }

  // Under a wild seed, now and then a value at one of the edges instead.
  float Value(float low, float high, int one_in = 150) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    constexpr float kEdges[] = {0,      0,      0, 1e-45F, 3e-39F,    2e-38F,
                                1e-35F, 1e-20F, 1, 3e38F,  kInfinity, NAN};
    if (!wild_ || Int(1, one_in) > 1) return Real(low, high);
    // Zero fills three of the twelve places and so comes up more often. The sign is drawn
    // separately, which gives -0 and negative infinity as well.
    return std::copysign(kEdges[Int(0, std::size(kEdges) - 1)], Real(-1, 1));
  }

  BiquadCoeffs Section() {
    // Braces evaluate their items from left to right, so the order of the draws is fixed; function
    // arguments would not promise that.
    return {Value(-1, 1), Value(-1, 1), Value(-1, 1), Value(-0.4F, 0.4F), Value(-0.5F, 0.5F)};
  }

 private:
  std::mt19937 engine_;
  bool wild_;
};

void RandomParams(Dice& dice, int lanes, KernelParams& p) {
  p.shaper_taps = dice.Int(0, 20);
  // The ring is a power of two, so its size less one can serve as a mask. Two lanes and 5 taps
  // need 60 places, which become 64, or 128 after the random doubling.
  const unsigned smallest_ring = std::bit_ceil<unsigned>(lanes * std::max(1, 6 * p.shaper_taps));
  p.ring_mask = static_cast<int32_t>(smallest_ring << dice.Int(0, 1)) - 1;
  p.input_gain = dice.Value(-2, 2, 8);
  p.pre_filter_count = dice.Int(0, 2);
  for (auto& section : p.pre_filter) section = dice.Section();
  p.drive = dice.Value(-1, 1, 20);
  p.drive_shift_a = dice.Int(0, 7) == 0 ? dice.Int(-70, 70) : dice.Int(0, 2);
  // Yields -32, -31, 0, 1, 32 or 33, which are all 0 or 1 modulo 32.
  p.drive_shift_b = dice.Int(0, 1) + 32 * dice.Int(-1, 1);
  p.clip_high = dice.Value(-0.1F, 1.5F, 20);
  p.clip_low = dice.Value(-1.5F, 0.1F, 20);
  for (auto& table : p.shaper_fir) {
    // Entry 0 and those beyond the tap count keep the poison, so a processor that read them would
    // spoil its output.
    std::fill(std::begin(table), std::end(table), std::bit_cast<float>(kPoison));
    for (int k = 1; k <= p.shaper_taps; ++k) table[k] = dice.Value(-1, 1, 600);
  }
  // Drawn without edge values, so the limits stay finite and at least 0.05 away from zero.
  p.limit_high = dice.Real(0.05F, 2);
  p.limit_low = dice.Real(-2, -0.05F);
  p.limit_high_smoothing = dice.Value(0, 1, 20);
  p.limit_low_smoothing = dice.Value(0, 1, 20);
  p.post_filter_count = dice.Int(0, 6);
  for (auto& section : p.post_filter) section = dice.Section();
  p.dry_delay = dice.Int(0, 3) == 0 ? dice.Int(1, 600) : dice.Int(-1, 0);
  for (auto& section : p.output_filter) section = dice.Section();
  p.output_gain = dice.Value(-4, 4, 20);
  p.reserved0 = p.reserved1 = p.reserved2 = p.reserved3 = p.reserved4 = kPoison;
}

template <class State>
void RandomState(Dice& dice, int lanes, State& s) {
  const float poison = std::bit_cast<float>(kPoison);
  const auto fill = [&](auto& sections) {
    for (auto& section : sections) {
      for (auto& h : section) {
        h = {dice.Value(-1, 1), dice.Value(-1, 1), dice.Value(-1, 1), dice.Value(-1, 1), poison};
      }
    }
  };
  fill(s.pre_filter_history);
  fill(s.post_filter_history);
  fill(s.output_filter_history);
  // May be negative or far outside the ring, but is a multiple of the lane count.
  s.ring_pos = lanes * dice.Int(-1000, 1000);
  for (float& word : s.reserved) word = poison;
  for (float& peak : s.peak) peak = dice.Value(0, 1, 8);
  for (float& gain : s.limit_high_gain) gain = dice.Value(0, 1, 20);
  for (float& gain : s.limit_low_gain) gain = dice.Value(0, 1, 20);
}

}  // namespace

// The ring has 64 places and the position starts from zero; ExpectPolicy relies on this when it
// counts down from 64.
Session PassThrough(int channels, Entry entry) {
  Session session{.entry = entry, .channels = channels};
  KernelParams& p = session.params;
  p.ring_mask = 63;
  p.input_gain = p.output_gain = -1;
  p.drive = channels == 1 ? -1 : 1;
  p.clip_high = p.limit_high = 1000;
  p.clip_low = p.limit_low = -1000;
  p.shaper_taps = 1;
  p.shaper_fir[0][1] = 1;
  p.output_filter[0].b0 = p.output_filter[1].b0 = 1;
  return session;
}

Session RandomSession(unsigned seed) {
  // Every draw below advances the same engine, so adding, removing or reordering one changes the
  // sessions of all seeds.
  Dice dice(seed);
  Session s;
  s.channels = dice.Int(1, 2);
  s.entry = s.channels == 1 && dice.Int(0, 1) == 0 ? Entry::M : Entry::S;
  s.format = dice.Int(0, 2) == 0 ? Int16 : Float32;
  s.count = dice.Int(1, 80);
  for (Session::Track* track : {&s.in[0], &s.in[1], &s.out[0], &s.out[1]}) {
    track->stride = dice.Int(-3, 3);
    // Keeps each track within 256 samples of its base: 80 frames at stride -3 run from 250 down to
    // 13, and at stride 3 from at most 3 up to 240.
    track->first += track->stride < 0 ? 250 : dice.Int(0, 3);
  }

  const uint32_t rounding = dice.Int(0, 3);
  constexpr uint32_t kHostModes[] = {0, 0, 0, 0x8000, 0x40, 0x8040};
  constexpr uint32_t kPrecisions[] = {kX87Bits24, kX87Bits53, kX87Bits53, kX87Bits64, kX87Bits64};
  // Both units get the same rounding, in bits 13 and 14 of MXCSR and bits 10 and 11 of the x87
  // control word.
  s.mxcsr |= rounding << 13 | kHostModes[dice.Int(0, 5)];
  s.x87_control = rounding << 10 | kPrecisions[dice.Int(0, 4)];

  RandomParams(dice, s.channels, s.params);
  if (s.channels == 1) RandomState(dice, 1, s.state.mono);
  if (s.channels == 2) RandomState(dice, 2, s.state.stereo);
  for (int i = 0; i < 2 * (s.params.ring_mask + 1); ++i) s.work[i] = dice.Value(-1, 1, 60);
  for (int i = 0; i < Session::kSamples; ++i) {
    if (s.format == Float32) s.samples.floats[i] = dice.Value(-1, 1, 12);
    if (s.format == Int16) s.samples.shorts[i] = static_cast<int16_t>(dice.Int(-32768, 32767));
  }
  return s;
}

Session Call(const Processors& library, Session session) {
  const int lanes = session.Lanes();
  int extent = 0;
  for (int c = 0; c < lanes; ++c) {
    for (const auto [first, stride] : {session.in[c], session.out[c]}) {
      // Only the low 16 bits of the stride count. With a negative stride the first sample is the
      // highest, so both ends enter the extent: 80 frames from 250 at -3 end at 13, and 251
      // samples are needed.
      const int last = first + std::max(session.count - 1, 0) * static_cast<int16_t>(stride);
      extent = std::max({extent, first + 1, last + 1});
    }
  }
  {
    std::vector<ChannelBuffer> in(lanes), out(lanes);
    ExactBlock params(&session.params, 788);
    // A one-channel call gets only the shorter state, so touching anything beyond it falls outside
    // the block.
    ExactBlock state(&session.state, lanes == 1 ? 224 : 444);
    ExactBlock work(session.work, 2 * sizeof(float) * (session.params.ring_mask + 1));
    ExactBlock samples(&session.samples, extent * session.SampleSize());
    const Session::Places places = {reinterpret_cast<SampleBuffer*>(in.data()),
                                    reinterpret_cast<SampleBuffer*>(out.data()),
                                    params.As<KernelParams>(),
                                    state.As<KernelState>(),
                                    work.As<float>(),
                                    samples.As<void>(),
                                    nullptr};
    const QuarvelProcessor process = session.entry == Entry::M ? library.m : library.s;
    if (session.fault == Fault::None) {
      session.Call(process, places);
    } else {
      CallIntoFault(session, process, places);
    }
    // Runs before the blocks are copied back, so it cannot yet see the new samples or state in the
    // session, and the copies would overwrite changes it made there.
    session.Finish();
  }
  return session;
}

// Takes and returns interleaved floats, writing the output from sample 512 on, so the input may
// hold at most 512 values. The session is updated in place, and a second call continues from the
// state the first one left.
std::vector<float> Play(const Processors& library, Session& session,
                        const std::vector<float>& input) {
  const int lanes = session.Lanes();
  session.count = static_cast<int>(input.size()) / lanes;
  for (int c = 0; c < lanes; ++c) {
    session.in[c] = {c, lanes};
    session.out[c] = {512 + c, lanes};
  }
  std::ranges::copy(input, session.samples.floats);
  session = Call(library, session);
  const float* output = &session.samples.floats[512];
  return {output, output + input.size()};
}

testing::AssertionResult SameMemory(const Session& a, const Session& b) {
  auto same = SameWords("samples", &a.samples, &b.samples, sizeof a.samples, a.format == Float32);
  if (same) same = SameWords("state", &a.state, &b.state, sizeof a.state, true);
  if (same) same = SameWords("work", a.work, b.work, sizeof a.work, true);
  // The processor must leave its settings alone bit for bit, so here even a NaN has to keep its
  // payload.
  if (same) same = SameWords("params", &a.params, &b.params, sizeof a.params, false);
  return same;
}

// Three processors, five entry values of MXCSR and four calls each, one empty and three of 8
// frames, make 60 sessions.
std::vector<Session> ModeSessions() {
  std::vector<Session> sessions;
  for (Session session : {PassThrough(1, Entry::M), PassThrough(1), PassThrough(2)}) {
    // Default; each mode already on; a flag already raised; rounding toward zero.
    for (const uint32_t mxcsr : {0x1F80, 0x9F80, 0x1FC0, 0x1F81, 0x7F80}) {
      session.mxcsr = mxcsr;
      session.format = mxcsr == kDefaultMxcsr ? Int16 : Float32;
      session.params.input_gain = 0.3F;  // Raises the precision flag.
      std::ranges::fill(session.samples.floats, 0.7F);
      // The variable still carries the output fault of the previous round, and the empty call must
      // not be sent into a fault.
      session.fault = Fault::None;
      session.count = 0;
      sessions.push_back(session);
      session.count = 8;
      for (const Fault fault : {Fault::None, Fault::Input, Fault::Output}) {
        session.fault = fault;
        sessions.push_back(session);
      }
    }
  }
  return sessions;
}

void ExpectPolicy(const Build& build, const Session& outcome, bool faults_unwind) {
  SCOPED_TRACE(testing::Message() << "entered with " << std::hex << outcome.mxcsr << ", count "
                                  << outcome.count << ", fault "
                                  << static_cast<int>(outcome.fault));
  constexpr uint32_t kPrecisionFlag = 0x20;
  const bool faulted = outcome.fault != Fault::None;
  const uint32_t during = outcome.mxcsr | build.modes;
  // Delivering a fault resets the x87 unit, so what counts then is the word that the fault saved.
  EXPECT_EQ(faulted ? outcome.x87_control_at_fault : outcome.x87_control_after,
            outcome.x87_control);
  if (faulted) {
    // Whether an inexact result came before the fault is left open; all other bits must be the
    // host's plus the build's modes.
    EXPECT_EQ(outcome.mxcsr_at_fault & ~kPrecisionFlag, during);
    EXPECT_EQ(
        outcome.state.mono.ring_pos,
        64 - outcome.Lanes() * (Session::kFramesBeforeFault + (outcome.fault == Fault::Output)));
    // A native fault leaves by a jump that runs no cleanup, so the register afterwards says
    // nothing about the build.
    if (!faults_unwind) return;
  }

  // x87 arithmetic records its flags in its own status word, and an empty call computes nothing,
  // so neither marks MXCSR.
  const bool raised = outcome.count > 0 && build.variant.unit != reference::Unit::X87;
  const uint32_t flags = raised ? kPrecisionFlag : 0;
  // Take an entry value of 0x1F80, modes of 0x8040 and a raised precision flag. Restoring nothing
  // leaves 0x9FE0; restoring the register gives 0x1F80 and drops the flag; restoring the mode bits
  // gives 0x1FA0 and keeps it.
  switch (build.restores) {
    case Restores::Nothing: EXPECT_EQ(outcome.mxcsr_after, during | flags); break;
    case Restores::Register: EXPECT_EQ(outcome.mxcsr_after, outcome.mxcsr); break;
    case Restores::ModeBits: EXPECT_EQ(outcome.mxcsr_after, outcome.mxcsr | flags); break;
  }
}
