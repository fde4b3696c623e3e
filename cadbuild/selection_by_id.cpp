// Selecting a named item of a document.
#include "cad_build_internal.h"

namespace OVLib {

// Selects one item by name and type, its place given as the origin; a null extension counts as not
// found, so callers need no test of their own.
VARIANT_BOOL SelectById(IModelDocExtension* ext, const wchar_t* name, const wchar_t* type, bool append, LONG mark,
                        LONG option) {
  if (!ext) return VARIANT_FALSE;
  CComBSTR itemName(name);
  CComBSTR itemType(type);
  VARIANT_BOOL ok = VARIANT_FALSE;
  ext->SelectByID2(itemName, itemType, 0, 0, 0, append ? VARIANT_TRUE : VARIANT_FALSE, mark, nullptr, option, &ok);
  return ok;
}

}  // namespace OVLib
