// The OLE exceptions: COleException with its status code and the automation
// error COleDispatchException.
#include "plat/com.h"

#include "plat/cstring.h"
#include "plat/dispatch.h"

// Carries OLE status codes as C++ exceptions and maps other exceptions back to such codes through
// COleException::Process.
std::string COleException::GetErrorMessage() const {
  return FormatString("OLE error 0x%08X", static_cast<unsigned>(m_sc)).str();
}

// An OLE exception keeps its own code; the two other outcomes are out of memory and, for the rest,
// E_UNEXPECTED.
SCODE COleException::Process(const CException& e) {
  if (const auto* ole = dynamic_cast<const COleException*>(&e)) return ole->m_sc;
  if (dynamic_cast<const CMemoryException*>(&e)) return E_OUTOFMEMORY;
  return E_UNEXPECTED;
}

void AfxThrowOleException(SCODE sc) { throw COleException(sc); }

COleDispatchException::COleDispatchException(const char* description, UINT helpId, WORD code)
    : m_wCode(code),
      m_scError(code ? 0 : E_FAIL),
      m_strDescription(description),
      m_dwHelpContext(helpId) {}

void AfxThrowOleDispatchException(WORD code, const char* description, UINT helpId) {
  throw COleDispatchException(description, helpId, code);
}
