// Strings of fixed capacity, exported by the DLLs of the current set.
//
// No member allocates, throws or reports an error: what finds no room is dropped silently, so
// compare size() before and after if it matters. Text is bytes and may hold NULs; only the ASCII
// letters have a case; the locale plays no part. Bytes past the terminator are never cleared.
//
// An object must not be used from two threads at once, not even as const: c_str() and the
// comparisons write the terminator, and so does every member to an object that it takes as an
// argument.
#pragma once

#if !defined(_WIN32)
#define ZK_API __attribute__((visibility("default")))
#elif defined(QUARVEL_BUILDING)
#define ZK_API __declspec(dllexport)
#else
#define ZK_API __declspec(dllimport)
#endif

// The text and all work on it, in storage that somebody else owns. Use ZKFixedString, or derive a
// class that supplies the storage. Every member is exported: adding one changes the interface.
class ZK_API ZKFixedStringBase {
 public:
  // What a search returns when it finds nothing.
  static const unsigned int npos = 0xFFFFFFFF;

  // Starts empty. `storage` is capacity + 1 writable bytes that outlive the object.
  ZKFixedStringBase(char* const storage, unsigned int capacity);
  ZKFixedStringBase(const ZKFixedStringBase&) = delete;

  // ---- Assigning. The source may be this string's own text. ----

  ZKFixedStringBase& operator=(const ZKFixedStringBase& other);  // Up to its first NUL.
  ZKFixedStringBase& operator=(const char* text);                // Null counts as empty.
  ZKFixedStringBase& operator=(char character);                  // A NUL is a character too.
  void assign(const char* text);
  void assign(const char* bytes, unsigned int count);  // NULs included.

  // ---- Access and length ----

  // The index is clamped to the capacity, not to the length. Writing never changes the length.
  char operator[](unsigned int index) const;
  char& operator[](unsigned int index);

  char* peek();               // The storage, to write into before a resize().
  const char* c_str() const;  // Writes the terminator first.
  unsigned int size() const;
  unsigned int length() const;
  bool empty() const;
  unsigned int max_size();
  unsigned int capacity();
  void clear();

  // Returns the new length, at most the capacity. Growing takes in whatever the storage holds.
  unsigned int resize(unsigned int new_length);

  // ---- In place ----

  void reverse();
  void reverse(char* first, char* last);  // Any range of bytes; the object plays no part.
  void to_lower();
  void to_upper();

  // ---- Appending. A string may be appended to itself. ----

  void append(char character, unsigned int count);
  void append(const char* text);                       // Null does nothing.
  void append(const char* first, const char* last);    // NULs included.
  void append(const char* bytes, unsigned int count);  // NULs included.

  // As "%.*f", but cut at 31 characters, even in the middle of the integer part.
  void append_double_with_precision(double value, int precision);

  // In a base from 2 to 36, in capitals; bases 0 and 1 append nothing. An integer that does not fit
  // keeps its LOW digits, here and with <<: 123456 with room for four gives 3456.
  void append_uint(unsigned long long value, int base);

  // Two digits a byte, from the LAST byte to the first, so a little-endian integer reads as its
  // numeral. Defined here because that is what exports hexdigits.
  void append_hex_binary(const unsigned char* data, unsigned int count) {
    static const char hexdigits[] = "0123456789ABCDEF";
    while (count > 0) {
      const unsigned char byte = data[--count];
      *this << hexdigits[byte >> 4] << hexdigits[byte & 15];
    }
  }

  ZKFixedStringBase& operator<<(char character);
  ZKFixedStringBase& operator<<(const char* const text);
  ZKFixedStringBase& operator<<(const ZKFixedStringBase& other);  // Up to its first NUL.
  ZKFixedStringBase& operator<<(bool value);                      // "true" or "false".
  ZKFixedStringBase& operator<<(short value);
  ZKFixedStringBase& operator<<(int value);
  ZKFixedStringBase& operator<<(long value);
  ZKFixedStringBase& operator<<(long long value);
  ZKFixedStringBase& operator<<(unsigned int value);
  ZKFixedStringBase& operator<<(unsigned long value);
  ZKFixedStringBase& operator<<(unsigned long long value);
  ZKFixedStringBase& operator<<(float value);   // 5 digits after the point.
  ZKFixedStringBase& operator<<(double value);  // 10 digits after the point.

  // ---- Comparing. Bytes are unsigned, and a text ends at its first NUL. Null gives 1. ----

  // -1, 0 or 1.
  int compare(const char* text) const;
  int compare(const ZKFixedStringBase& other) const;

  // The difference of the first bytes that differ once folded to lower case, or 0.
  int case_insensitive_compare(const char* text) const;
  int case_insensitive_compare(const ZKFixedStringBase& other) const;

  // ---- Searching. No pointer may be null. ----

  unsigned int find(char character) const;
  unsigned int find(const char* text) const;  // An empty string is never found.

  // `position` is the LOWEST index considered, for the "last" searches too. A NUL in the text is in
  // no set: it ends the "of" searches, and the "not_of" searches find it.
  unsigned int find_first_of(const char* set, unsigned int position = 0) const;
  unsigned int find_last_of(const char* set, unsigned int position = 0) const;
  unsigned int find_first_not_of(const char* set, unsigned int position = 0) const;
  unsigned int find_last_not_of(const char* set, unsigned int position = 0) const;

  // ---- Erasing ----

  void erase(unsigned int position, unsigned int count);  // Past the end there is nothing to erase.
  void erase_all_of(const char* set);                     // All that find_first_of finds.
  void erase_all_not_of(const char* set);                 // All that find_first_not_of finds.

 protected:
  ~ZKFixedStringBase();  // NOLINT(performance-trivially-destructible): it must be exported.

 private:
  char* m_begin;
  unsigned int m_capacity;
  char* m_end;  // Where the terminator belongs: never past m_begin + m_capacity.
};

// A string that carries room for N characters. It points into itself, so never copy it bytewise.
template <unsigned int N>
class ZKFixedString : public ZKFixedStringBase {
 public:
  ZKFixedString() : ZKFixedStringBase(m_storage, N) {}
  ZKFixedString(const ZKFixedString& other) : ZKFixedStringBase(m_storage, N) {
    ZKFixedStringBase::operator=(other);
  }
  ~ZKFixedString() {}

  // Also copies the bytes past the terminator, which operator[] and resize() can reach.
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): neither step changes anything then.
  ZKFixedString& operator=(const ZKFixedString& other) {
    ZKFixedStringBase::operator=(other);
    for (unsigned int i = 0; i <= N; ++i) m_storage[i] = other.m_storage[i];
    return *this;
  }
  using ZKFixedStringBase::operator=;

 private:
  char m_storage[N + 1];
};

#ifndef QUARVEL_BUILDING
extern template class ZK_API ZKFixedString<4>;
#endif
