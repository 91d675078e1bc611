// Construction, assignment, access, length and the changes in place.
#include "fixed_string/ascii.h"
#include "fixed_string/fixed_string.h"

const unsigned int ZKFixedStringBase::npos;

template class ZK_API ZKFixedString<4>;

ZKFixedStringBase::ZKFixedStringBase(char* const storage, unsigned int capacity)
    : m_begin(storage), m_capacity(capacity), m_end(storage) {
  *m_end = '\0';
}

ZKFixedStringBase::~ZKFixedStringBase() = default;

ZKFixedStringBase& ZKFixedStringBase::operator=(const ZKFixedStringBase& other) {
  if (&other != this) assign(other.c_str());
  return *this;
}

ZKFixedStringBase& ZKFixedStringBase::operator=(const char* text) {
  assign(text);
  return *this;
}

ZKFixedStringBase& ZKFixedStringBase::operator=(char character) {
  clear();
  append(character, 1);
  return *this;
}

// Not clear() in these two: its terminator would cut a source that is this string's own text.
void ZKFixedStringBase::assign(const char* text) {
  m_end = m_begin;
  append(text != nullptr ? text : "");
}

void ZKFixedStringBase::assign(const char* bytes, unsigned int count) {
  m_end = m_begin;
  append(bytes, count);
}

char ZKFixedStringBase::operator[](unsigned int index) const {
  return m_begin[index < m_capacity ? index : m_capacity];
}

char& ZKFixedStringBase::operator[](unsigned int index) {
  return m_begin[index < m_capacity ? index : m_capacity];
}

char* ZKFixedStringBase::peek() { return m_begin; }

const char* ZKFixedStringBase::c_str() const {
  *m_end = '\0';
  return m_begin;
}

unsigned int ZKFixedStringBase::size() const { return static_cast<unsigned int>(m_end - m_begin); }
unsigned int ZKFixedStringBase::length() const { return size(); }
bool ZKFixedStringBase::empty() const { return m_end == m_begin; }
unsigned int ZKFixedStringBase::max_size() { return m_capacity; }
unsigned int ZKFixedStringBase::capacity() { return m_capacity; }
void ZKFixedStringBase::clear() { resize(0); }

unsigned int ZKFixedStringBase::resize(unsigned int new_length) {
  m_end = m_begin + (new_length < m_capacity ? new_length : m_capacity);
  *m_end = '\0';
  return size();
}

void ZKFixedStringBase::reverse() { reverse(m_begin, m_end); }

void ZKFixedStringBase::reverse(char* first, char* last) {
  for (; first < last; ++first) {
    const char byte = *--last;
    *last = *first;
    *first = byte;
  }
}

void ZKFixedStringBase::to_lower() {
  for (char* at = m_begin; at < m_end; ++at) *at = ascii::ToLower(*at);
}

void ZKFixedStringBase::to_upper() {
  for (char* at = m_begin; at < m_end; ++at) *at = ascii::ToUpper(*at);
}
