// Helpers shared by the document steps of the model builder.
#pragma once
#include "cad/sldworks.h"

namespace OVLib {

// User preferences of the CAD program the builder changes.
inline constexpr LONG kPrefTemplatePart = 8;
inline constexpr LONG kPrefTemplateAssembly = 9;
inline constexpr LONG kPrefToggles[] = {1, 2, 29};
inline constexpr LONG kPrefInteger94 = 94;
inline constexpr LONG kPrefInteger95 = 95;

// Whether the template file exists and could be opened for writing as well
// as reading (without creating it). A file without any write permission bit
// counts as read-only even where the process could override the bits.
bool TemplateFileUsable(const wchar_t* path);

// NewDocument with up to 20 tries: a failure code tries again at once, a
// success without a document after a 200 ms wait. Leaves doc null when none
// came.
void NewDocumentWithRetries(ISldWorks* app, const wchar_t* templatePath, CComPtr<IModelDoc2>& doc);

}  // namespace OVLib

namespace OVLib {

inline constexpr wchar_t kFrontPlane[] = L"前视基准面";
inline constexpr wchar_t kTopPlane[] = L"上视基准面";
inline constexpr wchar_t kRightPlane[] = L"右视基准面";

// SelectByID2 at the point 0, 0, 0 without a callout.
VARIANT_BOOL SelectById(IModelDocExtension* ext, const wchar_t* name, const wchar_t* type, bool append = false,
                        LONG mark = 0, LONG option = 0);

inline void ClearSelection(IModelDoc2* doc) { doc->ClearSelection2(VARIANT_TRUE); }

}  // namespace OVLib
