// CString: the platform's narrow string. Text is UTF-8, which plays the part of
// the system's ANSI code page.
#pragma once

#include <compare>
#include <cstdarg>
#include <string>
#include <string_view>

#include "plat/export.h"
#include "plat/types.h"

class PLAT_API CString {
 public:
  CString() = default;
  CString(const char* text) : s_(text ? text : "") {}  // NOLINT: implicit as in the class library
  CString(const char* text, int length) : s_(text ? std::string(text, static_cast<std::size_t>(length)) : std::string()) {}
  CString(char ch, int repeat = 1) : s_(static_cast<std::size_t>(repeat > 0 ? repeat : 0), ch) {}
  CString(std::string text) : s_(std::move(text)) {}  // NOLINT
  CString(std::string_view text) : s_(text) {}        // NOLINT

  int GetLength() const { return static_cast<int>(s_.size()); }
  BOOL IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  char GetAt(int index) const;
  void SetAt(int index, char ch);
  char operator[](int index) const { return GetAt(index); }
  operator const char*() const { return s_.c_str(); }  // NOLINT
  const char* c_str() const { return s_.c_str(); }
  const std::string& str() const { return s_; }

  CString& operator=(const char* text);
  CString& operator=(char ch);
  CString& operator+=(const CString& other);
  CString& operator+=(const char* text);
  CString& operator+=(char ch);
  friend PLAT_API CString operator+(const CString& a, const CString& b);
  friend PLAT_API CString operator+(const CString& a, const char* b);
  friend PLAT_API CString operator+(const char* a, const CString& b);
  friend PLAT_API CString operator+(const CString& a, char b);

  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;
  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
  friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.s_ <=> b.s_; }

  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  int Find(char ch) const;
  int Find(const char* sub) const;
  int ReverseFind(char ch) const;
  void MakeUpper();
  void MakeLower();
  void TrimLeft();
  void TrimRight();

  // printf-style formatting, bounded by the text it produces.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
  // Replaces %1 ... %9 by the given texts (the message-box form of formatting).
  void FormatMessage(const char* pattern, const char* arg1, const char* arg2 = nullptr,
                     const char* arg3 = nullptr);
  // Loads the text of a string resource; FALSE (and the string emptied) when no
  // library has the id.
  BOOL LoadString(UINT id);

  // A writable buffer of at least `minLength` characters; ReleaseBuffer trims
  // the string to its terminator (or to `newLength` when that is not -1).
  char* GetBuffer(int minLength);
  void ReleaseBuffer(int newLength = -1);

 private:
  std::string s_;
};

// Formats into a new string.
PLAT_API CString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
