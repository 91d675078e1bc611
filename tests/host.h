// Making, running and comparing sessions.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "tests/builds.h"
#include "tests/session.h"

// Settings under which the output equals the input, on a ring of 64.
Session PassThrough(int channels, Entry entry = Entry::S);

inline constexpr uint32_t kPoison = 0x7FA0BAD0;  // A signalling NaN.

// Anything within the host's limits, the floating-point modes included. Every word that must not
// matter holds kPoison. Some seeds add zeros, subnormals, infinities and NaNs.
Session RandomSession(unsigned seed);

// Calls a native library. Each of the host's blocks lies in an allocation that ends where it does,
// and is aligned to four bytes only.
Session Call(const Processors& library, Session session);

// Runs float frames, interleaved in stereo, and returns the output in the same way.
std::vector<float> Play(const Processors& library, Session& session,
                        const std::vector<float>& input);

// Samples, state and rings bit for bit, except that any NaN equals any other.
testing::AssertionResult SameMemory(const Session& a, const Session& b);

// Calls with the caller's modes in several states: plainly, with nothing to do, and into a fault.
std::vector<Session> ModeSessions();

// Holds the outcome of one of those to the build's policy. Only on Windows does a fault unwind.
void ExpectPolicy(const Build& build, const Session& outcome, bool faults_unwind);
