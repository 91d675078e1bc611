// What each of the ten builds must be, stated apart from the table that makes them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/reference.h"
#include "tests/session.h"

struct Processors {
  QuarvelProcessor m, s;
};

// What a call puts back in MXCSR.
enum class Restores { Nothing, Register, ModeBits };

struct Build {
  std::string target;
  uint32_t modes;  // The bits of MXCSR that a call turns on.
  Restores restores;
  reference::Variant variant;
  Processors reference;

  std::string Set() const { return variant.legacy ? "legacy" : "current"; }
  std::string Path() const { return Set() + "/quarvel_" + target; }
  Processors Native() const;
};

const std::vector<Build>& AllBuilds();

inline void PrintTo(const Build& build, std::ostream* out) { *out << build.Path(); }

class EveryBuild : public testing::TestWithParam<Build> {
 protected:
  const Build& build = GetParam();
  const Processors library = build.Native();
};

#define FOR_EVERY_BUILD(Suite)                                                             \
  class Suite : public EveryBuild {};                                                      \
  INSTANTIATE_TEST_SUITE_P(, Suite, testing::ValuesIn(AllBuilds()), [](const auto& info) { \
    return info.param.Set() + "_" + info.param.target;                                     \
  })
