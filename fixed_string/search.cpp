// Comparing, searching and erasing.
#include "fixed_string/ascii.h"
#include "fixed_string/fixed_string.h"

namespace {

constexpr unsigned int npos = ZKFixedStringBase::npos;

// Of the first bytes that differ once folded, as unsigned values.
int Difference(const char* a, const char* b, char (*fold)(char)) {
  for (; *a != '\0' && fold(*a) == fold(*b); ++a) ++b;
  return static_cast<unsigned char>(fold(*a)) - static_cast<unsigned char>(fold(*b));
}

bool IsIn(const char* set, char byte) {
  while (*set != '\0' && *set != byte) ++set;
  return *set != '\0';
}

using SetSearch = unsigned int (ZKFixedStringBase::*)(const char*, unsigned int) const;

unsigned int FindLast(const ZKFixedStringBase& string, SetSearch find_first, const char* set,
                      unsigned int position) {
  unsigned int last = npos;
  while ((position = (string.*find_first)(set, position)) != npos) last = position++;
  return last;
}

// A byte at a time: callers can see the terminator that each removal leaves behind.
void EraseAll(ZKFixedStringBase& string, SetSearch find_first, const char* set) {
  unsigned int position = 0;
  while ((position = (string.*find_first)(set, position)) != npos) string.erase(position, 1);
}

}  // namespace

int ZKFixedStringBase::compare(const char* text) const {
  if (text == nullptr) return 1;
  const int difference = Difference(c_str(), text, [](char byte) { return byte; });
  return (difference > 0) - (difference < 0);
}

int ZKFixedStringBase::compare(const ZKFixedStringBase& other) const {
  return compare(other.c_str());
}

int ZKFixedStringBase::case_insensitive_compare(const char* text) const {
  return text == nullptr ? 1 : Difference(c_str(), text, ascii::ToLower);
}

int ZKFixedStringBase::case_insensitive_compare(const ZKFixedStringBase& other) const {
  return case_insensitive_compare(other.c_str());
}

unsigned int ZKFixedStringBase::find(char character) const {
  for (unsigned int i = 0; i < size(); ++i) {
    if (m_begin[i] == character) return i;
  }
  return npos;
}

unsigned int ZKFixedStringBase::find(const char* text) const {
  unsigned int count = 0;
  while (text[count] != '\0') ++count;
  if (count == 0 || count > size()) return npos;
  for (unsigned int i = 0; i <= size() - count; ++i) {
    unsigned int matched = 0;
    while (matched < count && m_begin[i + matched] == text[matched]) ++matched;
    if (matched == count) return i;
  }
  return npos;
}

// The set searches go by the length, because the caller may have overwritten the terminator.
unsigned int ZKFixedStringBase::find_first_of(const char* set, unsigned int position) const {
  for (; position < size() && m_begin[position] != '\0'; ++position) {
    if (IsIn(set, m_begin[position])) return position;
  }
  return npos;
}

unsigned int ZKFixedStringBase::find_first_not_of(const char* set, unsigned int position) const {
  for (; position < size(); ++position) {
    if (!IsIn(set, m_begin[position])) return position;
  }
  return npos;
}

unsigned int ZKFixedStringBase::find_last_of(const char* set, unsigned int position) const {
  return FindLast(*this, &ZKFixedStringBase::find_first_of, set, position);
}

unsigned int ZKFixedStringBase::find_last_not_of(const char* set, unsigned int position) const {
  return FindLast(*this, &ZKFixedStringBase::find_first_not_of, set, position);
}

void ZKFixedStringBase::erase(unsigned int position, unsigned int count) {
  if (position >= size() || count == 0) return;
  if (count > size() - position) count = size() - position;
  for (char* to = m_begin + position; to + count < m_end; ++to) *to = to[count];
  resize(size() - count);
}

void ZKFixedStringBase::erase_all_of(const char* set) {
  EraseAll(*this, &ZKFixedStringBase::find_first_of, set);
}

void ZKFixedStringBase::erase_all_not_of(const char* set) {
  EraseAll(*this, &ZKFixedStringBase::find_first_not_of, set);
}
