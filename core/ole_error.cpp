// ReportOleError: the message box that names a COM status code, from a fixed
// table searched from its first entry (so range markers win over the codes
// that share their value), else as "OLE scode" with the code in hexadecimal.
#include "tarn/config.h"

#include <cstdio>
#include <iterator>

#include "plat/msgbox.h"

namespace {

// Turns a COM status code into readable text and shows it in a message box. The lookup compares
// the whole 32-bit code with the table entries and returns a string constant on a match; a code
// without an entry is formatted into a buffer that the caller supplies. The reporting method
// provides that buffer on its stack and passes the text straight to the box, so nothing is
// allocated and nothing is kept between calls.
struct OleErrorEntry {
  DWORD code;
  const char* text;
};

// The order decides which text is shown where codes repeat: 0x80040000 gives OLE_E_FIRST and not
// OLE_E_OLEVERB, 0x800401F0 gives CO_E_FIRST and not CO_E_NOTINITIALIZED, 0x800401FF gives
// CO_E_LAST and not CO_E_RELEASED. Sorting the table or moving a marker could change these
// messages, and a new entry placed after one with the same code would not be reached.
constexpr OleErrorEntry kOleErrors[] = {
    {0x00000000, "OLE error S_OK"},
    {0x8000FFFF, "OLE error E_UNEXPECTED"},
    {0x80004001, "OLE error E_NOTIMPL"},
    {0x8007000E, "OLE error E_OUTOFMEMORY"},
    {0x80070057, "OLE error E_INVALIDARG"},
    {0x80004002, "OLE error E_NOINTERFACE"},
    {0x80004003, "OLE error E_POINTER"},
    {0x80070006, "OLE error E_HANDLE"},
    {0x80004004, "OLE error E_ABORT"},
    {0x80004005, "OLE error E_FAIL"},
    {0x80070005, "OLE error E_ACCESSDENIED"},
    {0x00000001, "OLE error S_FALSE"},
    {0x80004006, "OLE error CO_E_INIT_TLS"},
    {0x80004007, "OLE error CO_E_INIT_SHARED_ALLOCATOR"},
    {0x80004008, "OLE error CO_E_INIT_MEMORY_ALLOCATOR"},
    {0x80004009, "OLE error CO_E_INIT_CLASS_CACHE"},
    {0x8000400A, "OLE error CO_E_INIT_RPC_CHANNEL"},
    {0x8000400B, "OLE error CO_E_INIT_TLS_SET_CHANNEL_CONTROL"},
    {0x8000400C, "OLE error CO_E_INIT_TLS_CHANNEL_CONTROL"},
    {0x8000400D, "OLE error CO_E_INIT_UNACCEPTED_USER_ALLOCATOR"},
    {0x8000400E, "OLE error CO_E_INIT_SCM_MUTEX_EXISTS"},
    {0x8000400F, "OLE error CO_E_INIT_SCM_FILE_MAPPING_EXISTS"},
    {0x80004010, "OLE error CO_E_INIT_SCM_MAP_VIEW_OF_FILE"},
    {0x80004011, "OLE error CO_E_INIT_SCM_EXEC_FAILURE"},
    {0x80004012, "OLE error CO_E_INIT_ONLY_SINGLE_THREADED"},
    {0x80040000, "OLE error OLE_E_FIRST"},
    {0x800400FF, "OLE error OLE_E_LAST"},
    {0x00040000, "OLE error OLE_S_FIRST"},
    {0x000400FF, "OLE error OLE_S_LAST"},
    {0x80040000, "OLE error OLE_E_OLEVERB"},
    {0x80040001, "OLE error OLE_E_ADVF"},
    {0x80040002, "OLE error OLE_E_ENUM_NOMORE"},
    {0x80040003, "OLE error OLE_E_ADVISENOTSUPPORTED"},
    {0x80040004, "OLE error OLE_E_NOCONNECTION"},
    {0x80040005, "OLE error OLE_E_NOTRUNNING"},
    {0x80040006, "OLE error OLE_E_NOCACHE"},
    {0x80040007, "OLE error OLE_E_BLANK"},
    {0x80040008, "OLE error OLE_E_CLASSDIFF"},
    {0x80040009, "OLE error OLE_E_CANT_GETMONIKER"},
    {0x8004000A, "OLE error OLE_E_CANT_BINDTOSOURCE"},
    {0x8004000B, "OLE error OLE_E_STATIC"},
    {0x8004000C, "OLE error OLE_E_PROMPTSAVECANCELLED"},
    {0x8004000D, "OLE error OLE_E_INVALIDRECT"},
    {0x8004000E, "OLE error OLE_E_WRONGCOMPOBJ"},
    {0x8004000F, "OLE error OLE_E_INVALIDHWND"},
    {0x80040010, "OLE error OLE_E_NOT_INPLACEACTIVE"},
    {0x80040011, "OLE error OLE_E_CANTCONVERT"},
    {0x80040012, "OLE error OLE_E_NOSTORAGE"},
    {0x800401F0, "OLE error CO_E_FIRST"},
    {0x800401FF, "OLE error CO_E_LAST"},
    {0x000401F0, "OLE error CO_S_FIRST"},
    {0x000401FF, "OLE error CO_S_LAST"},
    {0x800401F0, "OLE error CO_E_NOTINITIALIZED"},
    {0x800401F2, "OLE error CO_E_CANTDETERMINECLASS"},
    {0x800401F3, "OLE error CO_E_CLASSSTRING"},
    {0x800401F4, "OLE error CO_E_IIDSTRING"},
    {0x800401F5, "OLE error CO_E_APPNOTFOUND"},
    {0x800401F6, "OLE error CO_E_APPSINGLEUSE"},
    {0x800401F7, "OLE error CO_E_ERRORINAPP"},
    {0x800401F8, "OLE error CO_E_DLLNOTFOUND"},
    {0x800401F9, "OLE error CO_E_ERRORINDLL"},
    {0x800401FA, "OLE error CO_E_WRONGOSFORAPP"},
    {0x800401FB, "OLE error CO_E_OBJNOTREG"},
    {0x800401FC, "OLE error CO_E_OBJISREG"},
    {0x800401FD, "OLE error CO_E_OBJNOTCONNECTED"},
    {0x800401FE, "OLE error CO_E_APPDIDNTREG"},
    {0x800401FF, "OLE error CO_E_RELEASED"},
    {0x80040154, "OLE error REGDB_E_CLASSNOTREG"},
    {0x80040150, "OLE error REGDB_E_READREGDB"},
    {0x80040200, "ITF_E_WRONGDEV: device not supported by driver"},
    {0x80040201, "ITF_E_CANNOTLOAD: cannot load graphics driver"},
    {0x80040202, "ITF_E_NODC: cannot get a DC for the IRendevDev"},
    {0x80040203, "ITF_E_NOHGLRC: cannot initialize the OpenGL RC"},
    {0x80040204, "ITF_E_PIXELFORMAT: bad pixel format initializing OpenGL"},
    {0x80040205, "ITF_E_NOTATTACHED: no physical device is attached"},
    {0x80040206, "ITF_E_INUPDATE: operation is illegal during update"},
    {0x80040207, "ITF_E_INDRAW: operation is illegal during draw"},
    {0x80040208, "ITF_E_BADKEY: bad key, operation could not complete"},
    {0x80040209, "ITF_E_NOTINUPDATE: operation is illegal except during update"},
    {0x80040210, "ITF_E_NOTINDRAW: operation is illegal except during draw"},
    {0x00040211, "ITF_S_ISBLOCKED: operation is currently blocked"},
    {0x00040212, "ITF_S_ISLOCKED: operation is current blocked due to lock"},
    {0x80040213, "ITF_E_INVALIDSPEC: requested specific is not supported"},
};
// Has to be changed together with the table, so an entry dropped or added by accident stops the
// build. The search itself does not use the number.
static_assert(std::size(kOleErrors) == 83);

}  // namespace

// The result points either at a string constant or into buffer, so the caller must not free it and
// must keep buffer alive while using it. A code found in the table leaves buffer untouched.
const char* CTarnConfig::OleErrorText(HRESULT scode, char* buffer, int size) {
  // HRESULT is signed and failure codes are negative; the cast compares them as the same unsigned
  // bit patterns the table holds.
  const auto code = static_cast<DWORD>(scode);
  for (const OleErrorEntry& entry : kOleErrors)
    if (entry.code == code) return entry.text;
  // Checked only after the search, so codes in the table get their text even with a null buffer.
  // The result is not null here either.
  if (!buffer || size <= 0) return "";
  // The width of 8 pads with spaces, not zeros: 0x80040155 gives "OLE scode 80040155", while 0x102
  // has five extra spaces before its digits. A buffer that is too small cuts the text but still
  // ends it.
  std::snprintf(buffer, static_cast<std::size_t>(size), "OLE scode %8X", static_cast<unsigned>(code));
  return buffer;
}

void CTarnConfig::ReportOleError(HRESULT scode) const {
  // The longest formatted text is 10 characters plus 8 digits and the terminator, 19 bytes; table
  // texts do not pass through the buffer.
  char buffer[32];
  // Success codes are not filtered out: a code of 0 also brings up a box, so callers must test the
  // status first.
  AfxMessageBox(OleErrorText(scode, buffer, sizeof buffer), MB_OK);
}
