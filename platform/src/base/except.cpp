// The platform's exceptions and their messages.
#include "plat/except.h"

#include <cerrno>
#include <cstdio>

namespace {

// Numeric causes of archive and file exceptions become fixed English texts here, and errno values
// become file causes. what() returns only the text of the cause, while GetErrorMessage puts the
// file name before it when there is one. The AfxThrow functions build these exceptions from plain
// values and throw them by value, so handlers can catch them by reference and have nothing to
// delete.
const char* ArchiveCauseText(int cause) {
  switch (cause) {
    // Readers raise cause 0 for a record whose content contradicts itself.
    case CArchiveException::none: return "malformed data";
    case CArchiveException::generic: return "unexpected archive error";
    case CArchiveException::readOnly: return "attempt to write to an archive opened for loading";
    case CArchiveException::endOfFile: return "unexpected end of file";
    case CArchiveException::writeOnly: return "attempt to read from an archive opened for storing";
    case CArchiveException::badIndex: return "invalid file format";
    case CArchiveException::badClass: return "unexpected object in the file";
    case CArchiveException::badSchema: return "unsupported version of an object in the file";
    // The cause is a plain int, so a value outside the list must still give a text; what() relies
    // on that to return a valid string.
    default: return "unknown archive error";
  }
}

const char* FileCauseText(int cause) {
  switch (cause) {
    case CFileException::none: return "no error";
    case CFileException::generic: return "unexpected file error";
    case CFileException::fileNotFound: return "file not found";
    case CFileException::badPath: return "invalid path";
    case CFileException::tooManyOpenFiles: return "too many open files";
    case CFileException::accessDenied: return "access denied";
    case CFileException::invalidFile: return "invalid file handle";
    case CFileException::removeCurrentDir: return "cannot remove the current directory";
    case CFileException::directoryFull: return "directory full";
    case CFileException::badSeek: return "seek before the start of the file";
    case CFileException::hardIO: return "hardware input/output error";
    case CFileException::sharingViolation: return "sharing violation";
    case CFileException::lockViolation: return "lock violation";
    case CFileException::diskFull: return "disk full";
    case CFileException::endOfFile: return "end of file reached";
    default: return "unknown file error";
  }
}

// The file "a.dat" with the text "disk full" gives "a.dat: disk full"; an empty name leaves the
// text alone, without the colon.
std::string WithFile(const char* text, const std::string& file) {
  return file.empty() ? std::string(text) : file + ": " + text;
}

}  // namespace

// The result is a string literal, so nothing is allocated in this noexcept function and the
// pointer stays valid after the exception is gone.
const char* CArchiveException::what() const noexcept { return ArchiveCauseText(m_cause); }
std::string CArchiveException::GetErrorMessage() const { return WithFile(what(), m_strFileName); }

const char* CFileException::what() const noexcept { return FileCauseText(m_cause); }
std::string CFileException::GetErrorMessage() const { return WithFile(what(), m_strFileName); }

// Several system errors share one cause, so the mapping cannot be reversed: EROFS and EEXIST both
// give accessDenied. Values not listed give generic.
int CFileException::OsErrorToException(int osError) {
  switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return sharingViolation;
    case ENOSPC:
    // A quota or file size limit stops a write as a full disk does, so all three share a cause.
    case EDQUOT:
    case EFBIG: return diskFull;
    case EIO: return hardIO;
    // A seek to a negative offset fails with EINVAL and a seek on a pipe with ESPIPE. EINVAL from
    // another kind of call is reported as a bad seek as well.
    case EINVAL:
    case ESPIPE: return badSeek;
    default: return generic;
  }
}

void AfxThrowMemoryException() { throw CMemoryException(); }

// A null name becomes an empty one, for which GetErrorMessage adds no prefix.
void AfxThrowArchiveException(int cause, const char* fileName) {
  throw CArchiveException(cause, fileName ? fileName : "");
}

// The cause is taken as given and not derived from osError; OsErrorToException does that
// conversion.
void AfxThrowFileException(int cause, LONG osError, const char* fileName) {
  throw CFileException(cause, osError, fileName ? fileName : "");
}
