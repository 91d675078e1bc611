/*
 * Checks a string class that works in storage of fixed size, cutting whatever does not fit. Most
 * tests are tables of changes: Expect builds a Pictured string from a drawing of its storage,
 * applies the change and compares the drawing afterwards, so a stray write to a stale byte fails
 * as surely as a wrong text. In a drawing the bar marks the length and the last byte is room for
 * the terminator. The terminator may be absent, since the length alone bounds the text and it is
 * written only by some calls. The closing tests cover the variant that holds its own storage.
 */
#include "fixed_string/fixed_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <source_location>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using S = ZKFixedStringBase;
constexpr unsigned int npos = S::npos;

// A string set up from a picture of its whole storage, in which | stands before the byte at the
// end of the text and . is a NUL: "ab|.##" is the text ab, its terminator and two stale bytes.
class Pictured : private std::vector<char>, public S {
  using Storage = std::vector<char>;

 public:
  // Storage is the first base, so data() is valid when S is constructed on it. The bar takes no
  // byte and the terminator's byte is not capacity: "ab|.##" has six characters, five bytes of
  // storage and a capacity of 4.
  Pictured(std::string picture) : Storage(picture.size() - 1), S(data(), picture.size() - 2) {
    // The length is set before the bytes are copied in, because both the constructor and resize
    // write NULs, which the copy then replaces. That is how a picture can have an overwritten
    // terminator.
    S::resize(picture.find('|'));
    std::erase(picture, '|');
    std::ranges::replace_copy(picture, begin(), '.', '\0');
  }

  // Reads the vector and not c_str(), which would write a terminator and alter what is being
  // examined.
  std::string Picture() const {
    std::string picture(begin(), end());
    std::ranges::replace(picture, '\0', '.');
    return picture.insert(S::size(), "|");
  }
};

// A second object on the same storage, with a length of its own.
struct Twin : S {
  // Constructing S puts a NUL in the first byte of the shared storage, and the assignment then
  // writes its text there. The other object keeps its old length over the new bytes.
  Twin(S& of, const char* text) : S(of.peek(), of.capacity()) { assign(text); }
};

struct Change {
  const char* before;
  void (*apply)(S&);
  const char* after;
  // Evaluated where each row is initialised, so a failure names the row and not this declaration.
  unsigned line = std::source_location::current().line();
};

void Expect(std::initializer_list<Change> changes) {
  for (const auto& [before, apply, after, line] : changes) {
    Pictured string(before);
    apply(string);
    EXPECT_EQ(string.Picture(), after) << "line " << line;
  }
}

// S has no public destructor, so the test needs a derived type. The storage has four bytes and a
// capacity of 2 uses three of them.
TEST(String, ConstructionWritesOnlyTheFirstByte) {
  struct Bound : S {
    using S::S;
  };
  char storage[] = "xyz";
  {
    Bound string(storage, 2);
    EXPECT_TRUE(string.empty());
    EXPECT_EQ(string.peek(), storage);
    EXPECT_EQ(string.capacity(), 2U);
    EXPECT_EQ(string.max_size(), 2U);
  }
  // Only x has become NUL; y and z are as they were.
  EXPECT_EQ(std::string(storage, 3), std::string("\0yz", 3));
  static_assert(!std::is_copy_constructible_v<Bound> && !std::is_destructible_v<S>);
}

// A NUL ends a C string or another S, so "a.c" arrives as a, while assign with a count of 3 keeps
// all three bytes. A single NUL character counts as a text of length 1. Assigning the object to
// itself writes nothing, not even a terminator. In the last row source and target overlap.
TEST(String, Assigns) {
  Expect({
      {"xyz|.#", [](S& s) { s = "abcdef"; }, "abcd|."},
      {"xyz|.#", [](S& s) { s = "a"; }, "a|.z.#"},
      {"xyz|.#", [](S& s) { s = nullptr; }, "|.yz.#"},
      {"xyz|.#", [](S& s) { s = '\0'; }, ".|.z.#"},
      {"|#", [](S& s) { s = 'a'; }, "|."},
      {"xyz|.#", [](S& s) { s = Pictured("a.c|."); }, "a|.z.#"},
      {"xyz|.#", [](S& s) { s = Pictured("ab|##"); }, "ab|..#"},
      {"xyz|##", [](S& s) { s = *&s; }, "xyz|##"},
      {"xyz|.#", [](S& s) { s.assign("a\0b", 3); }, "a.b|.#"},
      {"xyz|.#", [](S& s) { s.assign(nullptr, 0); }, "|.yz.#"},
      {"abcdef|.", [](S& s) { s = s.c_str() + 2; }, "cdef|.f."},
  });
}

// The source may be the string's own storage. A twin has the same address but another length, so
// an assignment that stopped at equal addresses would miss the new length: x must grow to abc, and
// wxyz must shrink to ab.
TEST(String, KeepsItsOwnTextWhenAssignedIt) {
  Expect({
      {"abc|.#", [](S& s) { s = s.c_str(); }, "abc|.#"},
      {"abc|.", [](S& s) { s.assign(s.c_str()); }, "abc|."},
      {"abc|.#", [](S& s) { s.assign(s.c_str(), 2); }, "ab|..#"},
      {"x|.###", [](S& s) { s = Twin(s, "abc"); }, "abc|.#"},
      {"wxyz|.", [](S& s) { s = Twin(s, "ab"); }, "ab|.z."},
  });
}

// An index past the storage lands on its last byte, the one at the capacity: with five bytes, both
// 1000 and npos mean byte 4. Growing by resize uncovers stale bytes without clearing them and
// stops at the capacity.
TEST(String, IndexesAndResizesWithinTheStorage) {
  Expect({
      {"ab|.##", [](S& s) { s[3] = std::as_const(s)[1]; }, "ab|.b#"},
      {"ab|.#z", [](S& s) { s[0] = std::as_const(s)[1000]; }, "zb|.#z"},
      {"ab|.##", [](S& s) { s[npos] = 'x'; }, "ab|.#x"},
      {"ab|###", [](S& s) { s.c_str(); }, "ab|.##"},
      {"ab|###",
       [](S& s) {
         // Neither length() nor peek() writes a terminator, unlike c_str() in the row above.
         EXPECT_EQ(s.length(), 2U);
         s.peek();
       },
       "ab|###"},
      {"abc|.#", [](S& s) { s.clear(); }, "|.bc.#"},
      {"abc|.#", [](S& s) { EXPECT_EQ(s.resize(1), 1U); }, "a|.c.#"},
      {"|.bc##", [](S& s) { EXPECT_EQ(s.resize(100), 4U); }, ".bc#|."},
  });
}

// The second pointer of reverse is exclusive, and a pair in the wrong order changes nothing. Case
// changes touch only the ASCII letters: the neighbours @ and [ and bytes above 127 stay. They run
// on past a NUL inside the text but not into the stale byte behind its end.
TEST(String, ReversesAndChangesCaseInPlace) {
  Expect({
      {"a.c|##", [](S& s) { s.reverse(); }, "c.a|##"},
      {"abcde|.", [](S& s) { s.reverse(&s[1], &s[5]); }, "aedcb|."},
      {"abc|.", [](S& s) { s.reverse(&s[2], &s[0]); }, "abc|."},
      {"@AZ[.B\xC9|X", [](S& s) { s.to_lower(); }, "@az[.b\xC9|X"},
      {"`az{.b\xE9|x", [](S& s) { s.to_upper(); }, "`AZ{.B\xE9|x"},
  });
}

// Counts are cut to the room left, and UINT_MAX must not wrap when the length is added. A null
// pointer leaves the storage untouched, whereas an empty text still writes the terminator. A range
// whose end lies before its start appends nothing.
TEST(String, AppendsWhatFits) {
  static constexpr const char* kBytes = "a\0b";
  Expect({
      {"x|.###", [](S& s) { s.append('\0', 2); }, "x..|.#"},
      {"x|.###", [](S& s) { s.append('a', UINT_MAX); }, "xaaa|."},
      {"x|####", [](S& s) { s.append('a', 0); }, "x|.###"},
      {"x|.###", [](S& s) { s.append("abcdef"); }, "xabc|."},
      {"x|####", [](S& s) { s.append(nullptr); }, "x|####"},
      {"x|####", [](S& s) { s << ""; }, "x|.###"},
      {"|.####", [](S& s) { s.append(kBytes, 3); }, "a.b|.#"},
      {"x|.#", [](S& s) { s.append(kBytes, UINT_MAX); }, "xa|."},
      {"|.####", [](S& s) { s.append(kBytes, kBytes + 3); }, "a.b|.#"},
      {"x|####", [](S& s) { s.append(kBytes + 2, kBytes); }, "x|.###"},
      {"x|.###", [](S& s) { s << Pictured("a.c|.") << Pictured("d|##"); }, "xad|.#"},
      {"|.#######", [](S& s) { s << false << true; }, "falsetr|."},
      {"x|ab.#", [](S& s) { s.append(s.peek() + 1); }, "xab|.#"},
  });
}

// The first byte appended may overwrite the terminator that the source relies on, so its length
// has to be settled before copying, or the text would chase itself. After peek() the source runs
// on to the first NUL in storage, so the stale c in "ab|c" is appended too; c_str() would have
// ended it at ab.
TEST(String, AppendsItselfOnce) {
  Expect({
      {"ab|.#####", [](S& s) { s << s; }, "abab|.###"},
      {"abc|.##", [](S& s) { s << s; }, "abcab|."},
      {"|.##", [](S& s) { s << s; }, "|.##"},
      {"abc|.####", [](S& s) { s.append(s.c_str() + 1); }, "abcbc|.##"},
      {"a.c|.###", [](S& s) { s << s.c_str(); }, "a.ca|.##"},
      {"ab|c.####", [](S& s) { s << s.peek(); }, "ababc|.##"},
      {"ab|.###", [](S& s) { s.append(s.c_str(), 2); }, "abab|.#"},
  });
}

// With four bytes free, 123456 leaves 3456. A minus sign takes its place first, so -12345 in three
// bytes is -45 and in one byte just the sign. The dump starts from the last byte, AB 0D giving
// 0DAB, and loses its tail when cut.
TEST(String, ANumberThatIsCutKeepsItsLowDigitsAndADumpItsLastBytes) {
  static constexpr unsigned char kBytes[] = {0xAB, 0x0D};
  Expect({
      {"x|.####", [](S& s) { s << 123456; }, "x3456|."},
      {"|.###", [](S& s) { s << -12345; }, "-45|."},
      {"|.#", [](S& s) { s << -12345; }, "-|."},
      {"|#", [](S& s) { s << -12345 << 1.5; }, "|."},
      {"|.#####", [](S& s) { s.append_hex_binary(kBytes, 2); }, "0DAB|.#"},
      {"|.###", [](S& s) { s.append_hex_binary(kBytes, 2); }, "0DA|."},
      {"x|##", [](S& s) { s.append_hex_binary(nullptr, 0); }, "x|##"},
  });
}

TEST(String, BasesZeroAndOneAppendNothing) {
  Expect({
      {"x|###", [](S& s) { s.append_uint(5, 0); }, "x|.##"},
      {"x|###", [](S& s) { s.append_uint(5, 1); }, "x|.##"},
  });
}

// Bases above 36 go on through ASCII: 36 in base 37 is A + 26, which is [. Larger digits count by
// their low byte as a signed number, so 255 is -1 and gives the character before 0, a slash. Base
// -1 exceeds 0x10000010A, which is then a single digit with the low byte 10, an A. The text of
// 1e22 ends after 31 characters: 23 digits, the point and seven zeros.
TEST(String, FormatsNumbers) {
  const std::pair<void (*)(S&), std::string> cases[] = {
      {[](S& s) { s.append_uint(0, 16); }, "0"},
      {[](S& s) { s.append_uint(0xFA9, 16); }, "FA9"},
      {[](S& s) { s.append_uint(35, 36); }, "Z"},
      {[](S& s) { s.append_uint(ULLONG_MAX, 2); }, std::string(64, '1')},
      {[](S& s) { s.append_uint(36, 37); }, "["},
      {[](S& s) { s.append_uint(255, 1000); }, "/"},
      {[](S& s) { s.append_uint(0x10000010A, -1); }, "A"},
      {[](S& s) { s << LLONG_MIN << ' ' << INT_MIN << ' ' << short{SHRT_MIN} << ' ' << -7L; },
       "-9223372036854775808 -2147483648 -32768 -7"},
      {[](S& s) { s << ULLONG_MAX << ' ' << UINT_MAX << ' ' << 7UL << ' ' << 0; },
       "18446744073709551615 4294967295 7 0"},
      {[](S& s) { s << "x=" << 1.5F << ' ' << 3.14159265358979; }, "x=1.50000 3.1415926536"},
      {[](S& s) { s << 1e22; }, "10000000000000000000000.0000000"},
      {[](S& s) { s.append_double_with_precision(1, -1); }, "1.000000"},
      {[](S& s) { s.append_double_with_precision(2, 0); }, "2"},
  };
  for (const auto& [append, text] : cases) {
    ZKFixedString<80> string;
    append(string);
    EXPECT_EQ(string.c_str(), text);
  }
}

// The exact comparison yields -1, 0 or 1, the folded one the difference of the first unequal
// bytes, taken as unsigned: 0xE9 against z is 233 - 122 = 111. Folding goes to lower case, as _
// against A shows: 95 - 97 = -2, where upper case would give 30.
TEST(String, ComparesUpToTheFirstNul) {
  const struct {
    const char* picture;
    const char* other;
    int exact, folded;
  } cases[] = {{"abc|.", "abc", 0, 0},      {"abc|.", "abf", -1, -3},    {"abc|.", "ab", 1, 99},
               {"ab|.", "abC", -1, -99},    {"ab\xE9|.", "abz", 1, 111}, {"a.b|.", "a", 0, 0},
               {"Hello|.", "hELLO", -1, 0}, {"ABC_|.", "abca", -1, -2},  {"ab|x", "ab", 0, 0}};
  for (const auto [picture, text, exact, folded] : cases) {
    SCOPED_TRACE(picture);
    // No terminator follows this operand's text, so a comparison that ignored its length would run
    // into the #.
    const std::string unterminated = std::string(text) + "|#";
    EXPECT_EQ(Pictured(picture).compare(text), exact);
    EXPECT_EQ(Pictured(picture).compare(Pictured(unterminated)), exact);
    EXPECT_EQ(Pictured(picture).case_insensitive_compare(text), folded);
    EXPECT_EQ(Pictured(picture).case_insensitive_compare(Pictured(unterminated)), folded);
  }
  Expect({
      {"ab|x", [](S& s) { EXPECT_EQ(s.compare(nullptr), 1); }, "ab|x"},
      {"ab|x", [](S& s) { EXPECT_EQ(s.case_insensitive_compare(nullptr), 1); }, "ab|x"},
  });
}

// A NUL inside the text can be found. The stale d cannot, not even as the end of "cd", and an
// empty text is never found.
TEST(String, FindsWithinTheLength) {
  const Pictured pictured("a.bbc|d");
  const S& s = pictured;
  for (const auto [byte, index] : {std::pair{'b', 2U}, {'\0', 1U}, {'d', npos}}) {
    EXPECT_EQ(s.find(byte), index) << byte;
  }
  for (const auto [text, index] :
       {std::pair{"a", 0U}, {"bc", 3U}, {"cd", npos}, {"", npos}, {"abcdef", npos}}) {
    EXPECT_EQ(s.find(text), index) << text;
  }
  EXPECT_EQ(Pictured("abc|.").find("abc"), 0U);
}

// The position is a lower bound for the backward searches too. The searches for members stop at a
// NUL: from 0, the last b of abb.bb is at 2, not 5. The searches for non-members count the NUL
// itself as one and go on past it. A null set acts as an empty one at these positions, which lie
// at or beyond the end.
TEST(String, SearchesSetsFromALowerBoundUpToTheEnd) {
  const struct {
    const char* picture;
    const char* set;
    unsigned position, first_of, last_of, first_not_of, last_not_of;
  } cases[] = {
      {"abb.bb|.", "b", 0, 1, 2, 0, 3},
      {"abb.bb|.", "b", 3, npos, npos, 3, 3},
      {"abb.bb|.", "b", 4, 4, 5, npos, npos},
      {"a.xbzb|.", "ab", 0, 0, 0, 1, 4},
      {"abc|.", "", 1, npos, npos, 1, 2},
      {"a\xE9|.", "\xE9", 0, 1, 1, 0, 0},
      {"abc|.", nullptr, 3, npos, npos, npos, npos},
      {"abc|.", nullptr, npos, npos, npos, npos, npos},
      // The terminator is overwritten.
      {"aa|b", "b", 0, npos, npos, 0, 1},
      {"aa|a", "a", 0, 0, 1, npos, npos},
      {"aa|a", "b", 0, npos, npos, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture << " from " << c.position);
    const Pictured s(c.picture);
    EXPECT_EQ(s.find_first_of(c.set, c.position), c.first_of);
    EXPECT_EQ(s.find_last_of(c.set, c.position), c.last_of);
    EXPECT_EQ(s.find_first_not_of(c.set, c.position), c.first_not_of);
    EXPECT_EQ(s.find_last_not_of(c.set, c.position), c.last_not_of);
    // The search has to leave the storage as it was, overwritten terminator included.
    EXPECT_EQ(s.Picture(), c.picture);
  }
}

// erase moves the tail down and terminates it, leaving stale bytes behind, while the two set
// erasures fill the freed bytes with NULs. erase_all_of stops at a NUL, so the bb behind it
// survives; erase_all_not_of removes the NUL and goes on. Erasing nothing writes nothing.
TEST(String, Erases) {
  Expect({
      {"abcdef|.", [](S& s) { s.erase(1, 2); }, "adef|.f."},
      {"abcdef|.", [](S& s) { s.erase(4, npos); }, "abcd|.f."},
      {"abc|#", [](S& s) { s.erase(3, 1), s.erase(0, 0); }, "abc|#"},
      {"abb.bb|.#", [](S& s) { s.erase_all_of("b"); }, "a.bb|...#"},
      {"a.xbzb|.#", [](S& s) { s.erase_all_not_of("ab"); }, "abb|....#"},
      {"abc|.", [](S& s) { s.erase_all_not_of(""); }, "|...."},
      // The terminator is overwritten.
      {"aa|b", [](S& s) { s.erase_all_of("b"); }, "aa|b"},
      {"aa|a", [](S& s) { s.erase_all_not_of("a"); }, "aa|a"},
  });
}

TEST(InlineString, ACopyHasItsOwnStorageAndEndsAtTheFirstNul) {
  ZKFixedString<4> original;
  EXPECT_STREQ(original.peek(), "");
  original = "abcdef";
  const ZKFixedString<4> full(original);
  // The original still has length 4, but a copy takes the text only up to this NUL.
  original[1] = '\0';
  const ZKFixedString<4> cut(original);
  EXPECT_STREQ(full.c_str(), "abcd");
  EXPECT_EQ(cut.size(), 1U);

  ZKFixedString<2> smaller;
  smaller = full;
  EXPECT_STREQ(smaller.c_str(), "ab");
}

TEST(InlineString, AssignmentAlsoCopiesTheStaleBytes) {
  ZKFixedString<4> a, b;
  b.assign("a\0c", 3);
  b[3] = 'X';
  b[4] = 'Y';
  // Self-assignment must not write a terminator over the X.
  b = *&b;
  EXPECT_EQ(b[3], 'X');
  a = b;
  EXPECT_EQ(a.size(), 1U);
  EXPECT_NE(a.peek(), b.peek());
  // Byte 3, where the text of b ends, arrives as a NUL, while byte 4 is copied although it lies
  // beyond that end.
  EXPECT_EQ(std::string(a.peek(), 5), std::string("a\0c\0Y", 5));
}

}  // namespace
