// COM strings for the CAD program.
#include <cstring>

#include "swCOMFun0.h"

namespace OVLib {

CComBSTR swCOMFun0::makeBstr(std::wstring text) { return CComBSTR(text); }

void swCOMFun0::BstrToCHAR(CComBSTR text, wchar_t* buffer) {
  if (!buffer) return;
  std::size_t length = text.Length();
  // A text that does not fit is not cut to a different path: the buffer
  // stays empty and no file of that name can be opened.
  if (!text.m_str || length + 1 > static_cast<std::size_t>(kTemplatePathCapacity)) {
    buffer[0] = 0;
    return;
  }
  std::memcpy(buffer, text.m_str, length * sizeof(wchar_t));
  buffer[length] = 0;
}

bool swCOMFun0::swFunSLDPRT() { return false; }

}  // namespace OVLib
