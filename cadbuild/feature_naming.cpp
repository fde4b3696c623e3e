// Naming the newest feature of a document and keeping the list of the
// features already seen in it.
#include <cwchar>

#include "cad/sldworks.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {
// Copies at most 49 characters and the terminator into a 50-character field.
void copyField(wchar_t (&field)[50], BSTR text) {
  std::size_t n = text ? SysStringLen(text) : 0;
  if (n > 49) n = 49;
  if (n) std::wmemcpy(field, text, n);
  field[n] = 0;
}
}  // namespace

CComPtr<IFeature> swCOMFun0::Fun_FeatureList(CComPtr<IModelDoc2> doc, CComBSTR name, const wchar_t*) {
  CComPtr<IFeature> result;
  if (!doc) return result;
  LONG count = 0;
  doc->GetFeatureCount(&count);
  featureList.GetLinksNumber();

  bool added = false;
  CComPtr<IFeature> feature;
  doc->FirstFeature(&feature);
  for (LONG i = 0; i < count && feature; ++i) {
    result = feature;
    CComBSTR featureName;
    feature->get_Name(&featureName);
    bool known = false;
    for (featureList.cur = featureList.head; featureList.cur; featureList.cur = featureList.cur->next) {
      CComBSTR recorded(featureList.cur->featureName);
      if (VarBstrCmp(featureName, recorded, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ) {
        known = true;
        break;
      }
    }
    if (!known) {
      // The cursor stays on the node compared last.
      STRINGBLOCK* last = featureList.tail;
      CComBSTR typeName;
      feature->GetTypeName2(&typeName);
      featureName.Empty();
      feature->get_Name(&featureName);
      featureList.LinksCreatAdd();
      featureList.cur = last ? last : featureList.head;
      copyField(featureList.tail->featureName, featureName);
      copyField(featureList.tail->featureType, typeName);
      added = true;
    }
    CComPtr<IFeature> next;
    feature->GetNextFeature(&next);
    feature = next;
  }

  // A rename the application refuses is not noticed; the list keeps the
  // wanted name all the same.
  if (added && name.m_str && result) {
    result->put_Name(name);
    copyField(featureList.tail->featureName, name);
  }
  return result;
}

}  // namespace OVLib
