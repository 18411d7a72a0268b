// The platform's exceptions. They are thrown by value and caught by reference.
#pragma once

#include <exception>
#include <new>
#include <string>

#include "plat/export.h"
#include "plat/types.h"

class PLAT_API CException : public std::exception {
 public:
  const char* what() const noexcept override { return "platform exception"; }
  // The message shown to the user for this exception.
  virtual std::string GetErrorMessage() const { return what(); }
};

// Out of memory. Also a std::bad_alloc, so standard code that catches that sees it.
class PLAT_API CMemoryException : public CException, public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "out of memory"; }
};

class PLAT_API CArchiveException : public CException {
 public:
  enum {
    none = 0,
    generic = 1,
    readOnly = 2,
    endOfFile = 3,
    writeOnly = 4,
    badIndex = 5,
    badClass = 6,
    badSchema = 7,
  };
  explicit CArchiveException(int cause = none, std::string fileName = {})
      : m_cause(cause), m_strFileName(std::move(fileName)) {}
  const char* what() const noexcept override;
  std::string GetErrorMessage() const override;

  int m_cause;
  std::string m_strFileName;
};

class PLAT_API CFileException : public CException {
 public:
  enum {
    none = 0,
    generic = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };
  explicit CFileException(int cause = none, LONG osError = -1, std::string fileName = {})
      : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {}
  const char* what() const noexcept override;
  std::string GetErrorMessage() const override;
  // The cause that matches an errno value.
  static int OsErrorToException(int osError);

  int m_cause;
  LONG m_lOsError;
  std::string m_strFileName;
};

[[noreturn]] PLAT_API void AfxThrowMemoryException();
[[noreturn]] PLAT_API void AfxThrowArchiveException(int cause, const char* fileName = nullptr);
[[noreturn]] PLAT_API void AfxThrowFileException(int cause, LONG osError = -1, const char* fileName = nullptr);

namespace plat {
// Runs an allocation and turns std::bad_alloc into the platform's memory exception.
template <class F>
auto Allocate(F&& allocate) -> decltype(allocate()) {
  try {
    return allocate();
  } catch (const CMemoryException&) {
    throw;
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}
}  // namespace plat
