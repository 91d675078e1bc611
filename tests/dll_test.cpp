// The ten DLLs: what their files say, and what they do in a 32-bit Windows host.
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "tests/host.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using Names = std::multiset<std::string>;

struct Outcome {
  int status;
  std::string output;
};

// Runs a command in the folder of the Windows build.
Outcome Shell(const std::string& command) {
  // The exec sends standard error into the pipe before anything else runs, so error messages reach
  // the output too, even one from cd. The && skips the command when the folder is absent.
  FILE* pipe = popen(("exec 2>&1; cd '" WINDOWS_DIR "' && " + command).c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot start a shell");
  std::string output;
  // The int keeps the byte 0xFF distinct from EOF; a char could end the output early.
  for (int c = 0; (c = std::fgetc(pipe)) != EOF;) output += static_cast<char>(c);
  const int status = pclose(pipe);
  // A shell that did not exit normally, for instance one killed by a signal, reports -1, which no
  // exit status can equal.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string OutputOf(const std::string& command) {
  const auto [status, output] = Shell(command);
  if (status != 0) throw std::runtime_error(command + " failed:\n" + output);
  return output;
}

const std::string kRunWindows = "'" SOURCE_DIR "/scripts/run-windows' ";

// Collects the first capture group of each match. As the result is a multiset, the order of the
// matches does not matter, but a name listed twice does.
Names Matches(const std::string& text, const char* pattern) {
  const std::regex regex(pattern);
  return {std::sregex_token_iterator(text.begin(), text.end(), regex, 1), {}};
}

// Hands the sessions to the 32-bit host as raw bytes and reads the outcomes back over the same
// array. Session must therefore hold no pointers that matter and have the same layout in both
// programs.
std::vector<Session> RunOnWindows(const Build& build, std::vector<Session> sessions) {
  const std::string in = WINDOWS_DIR "/tests/sessions.in", out = WINDOWS_DIR "/tests/sessions.out";
  char* bytes = reinterpret_cast<char*>(sessions.data());
  const auto size = static_cast<std::streamsize>(sessions.size() * sizeof(Session));
  std::ofstream(in, std::ios::binary).write(bytes, size);
  // Without this, a host that wrote nothing could pass off the outcomes of an earlier run as its
  // own.
  std::filesystem::remove(out);
  OutputOf(kRunWindows + "tests/windows/session_host.exe " + build.Path() +
           ".dll tests/sessions.in tests/sessions.out");
  if (!std::ifstream(out, std::ios::binary).read(bytes, size)) {
    throw std::runtime_error("the host did not finish");
  }
  return sessions;
}

FOR_EVERY_BUILD(Dll);

// NO_SEH would forbid exception handlers in the image, and RELOCS_STRIPPED would tie it to one
// load address. The absence of any import block means that the library needs no other DLL to load.
TEST_P(Dll, IsA32BitLibraryWhoseHandlerWindowsAccepts) {
  const auto headers =
      OutputOf("llvm-readobj-19 --file-headers --coff-imports " + build.Path() + ".dll");
  for (const char* mark :
       {"IMAGE_FILE_MACHINE_I386", "IMAGE_FILE_DLL", "DYNAMIC_BASE", "NX_COMPAT"}) {
    EXPECT_THAT(headers, HasSubstr(mark));
  }
  for (const char* mark : {"NO_SEH", "RELOCS_STRIPPED", "Import {"}) {
    EXPECT_THAT(headers, Not(HasSubstr(mark)));
  }
}

TEST_P(Dll, ExportsItsInterfaceAndNothingElse) {
  Names expected = {"QuarvelM", "QuarvelS"};
  if (!build.variant.legacy) {
    std::ifstream list(SOURCE_DIR "/tests/string_exports.txt");
    for (std::string line; std::getline(list, line);) expected.insert(line);
    // A list that could not be opened would add nothing and leave just the two entry points, so
    // the count is checked before the comparison.
    ASSERT_EQ(expected.size(), 2U + 59U + 2U);
  }
  const auto exports = OutputOf("llvm-readobj-19 --coff-exports " + build.Path() + ".dll");
  EXPECT_EQ(Matches(exports, R"(Name: (\S+))"), expected);
  EXPECT_TRUE(std::filesystem::exists(WINDOWS_DIR "/" + build.Path() + ".lib"));
}

// The assembler knows which processor has which instruction, so it is given the disassembly back,
// less the jumps and calls, whose targets it could not read.
TEST_P(Dll, UsesItsInstructionSetAndNoMore) {
  const std::string listing = "objdump -d --no-addresses --no-show-raw-insn " + build.Path() +
                              R"(.dll | grep -P '^\t(?!j|call)')";
  // Only the exit status counts: the assembler fails on the first listing with an instruction that
  // the named processor lacks.
  const auto assembles_for = [&](const std::string& processor) {
    return Shell(listing + " | as --32 -o tests/listing.o -march=" + processor).status == 0;
  };
  using enum reference::Unit;
  const auto unit = build.variant.unit;
  // The checks work in both directions. An x87 build must assemble for all three processors, an
  // SSE build must fail the last, and an SSE2 build must fail the last two, which proves that it
  // really uses SSE2.
  EXPECT_TRUE(assembles_for("i686+387+687+fxsr+sse2"));
  EXPECT_EQ(assembles_for("i686+387+687+sse"), unit != Sse2);
  EXPECT_EQ(assembles_for("i586+387"), unit == X87);

  const std::string code = OutputOf(listing);
  EXPECT_EQ(Matches(code, R"(\t(fmul))").empty(), unit == Sse2);
  EXPECT_EQ(Matches(code, R"(\t(mulss))").empty(), unit == X87);
  EXPECT_EQ(Matches(code, R"(\t(fxsave))").size(), build.target == "pentium4" ? 3U : 0U);
}

// Runs the same 600 seeded sessions through the DLL and through the native library, then compares
// memory, flags and control word seed by seed.
TEST_P(Dll, GivesTheResultsOfItsNativeTwin) {
  std::vector<Session> sessions(600);
  for (unsigned seed = 0; seed < sessions.size(); ++seed) sessions[seed] = RandomSession(seed);
  const std::vector<Session> outcomes = RunOnWindows(build, sessions);
  for (unsigned seed = 0; seed < sessions.size(); ++seed) {
    const Session twin = Call(library, sessions[seed]);
    EXPECT_TRUE(SameMemory(outcomes[seed], twin)) << "seed " << seed;
    // Bits 0, 2 and 3 of MXCSR. The DLL may raise fewer of these than its twin, but none that the
    // twin did not.
    constexpr uint32_t kInvalidDivideOverflow = 0xD;
    EXPECT_EQ(outcomes[seed].mxcsr_after & ~twin.mxcsr_after & kInvalidDivideOverflow, 0U)
        << "seed " << seed;
    ASSERT_EQ(outcomes[seed].out_count, sessions[seed].count) << "seed " << seed;
    ASSERT_EQ(outcomes[seed].x87_control_after, sessions[seed].x87_control) << "seed " << seed;
  }
}

// The sessions are those of the native mode test, but here ExpectPolicy goes on to check the
// register after a fault as well.
TEST_P(Dll, FollowsItsPolicyAlsoWhenAFaultUnwinds) {
  for (const Session& outcome : RunOnWindows(build, ModeSessions())) {
    ExpectPolicy(build, outcome, /*faults_unwind=*/true);
  }
}

TEST(StringClient, WorksThroughEveryImportLibraryOfTheCurrentSet) {
  for (const Build& build : AllBuilds()) {
    if (build.variant.legacy) continue;
    // The client is started from the folder of the current set, hence the step up in its path.
    EXPECT_THAT(OutputOf("cd current && " + kRunWindows + "../tests/windows/string_client_" +
                         build.target + ".exe"),
                HasSubstr("ABCD 4294967295 2 -2147483648 18446744073709551615 -2.50000 "
                          "0.1000000000 FEDCBA9876543210 12 ABCD5678 true\n"));
  }
}

// The left channel clips at 1, which the shaper leaves at 1. The right one reaches 1/4, which it
// makes 47/128. The output gain halves both.
TEST(Example, PrintsThePeaks) {
  EXPECT_THAT(OutputOf(kRunWindows + "examples/tone_host.exe current/quarvel_pentium4.dll"),
              HasSubstr("block 3: 256 frames, peaks 0.5000 0.1836\n"));
}

TEST(Example, SaysWhatIsMissing) {
  for (const auto [library, message] : {std::pair{"missing.dll", "cannot load missing.dll"},
                                        {"kernel32.dll", "does not export QuarvelS"}}) {
    const Outcome outcome = Shell(kRunWindows + "examples/tone_host.exe " + library);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.output, HasSubstr(message));
  }
}

TEST(Install, LaysOutAllThatAHostsBuildNeeds) {
  // The old prefix goes first, since the comparison below is exact and a file left from an earlier
  // install would fail it.
  OutputOf("rm -rf tests/prefix && cmake --install . --prefix tests/prefix");
  Names expected = {"include/kernel/quarvel.h", "include/fixed_string/fixed_string.h"};
  for (const Build& build : AllBuilds()) {
    expected.insert({"bin/" + build.Path() + ".dll", "lib/" + build.Path() + ".lib"});
  }
  EXPECT_EQ(Matches(OutputOf("find tests/prefix -type f"), R"(prefix/(\S+))"), expected);
}

}  // namespace
