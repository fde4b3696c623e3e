#include <cstdio>
#include <fstream>

#include "cad_session.h"

namespace {
std::vector<std::pair<std::wstring, std::wstring>> tree(IModelDoc2* doc) {
  std::vector<std::pair<std::wstring, std::wstring>> out;
  LONG count = 0;
  doc->GetFeatureCount(&count);
  CComPtr<IFeature> f;
  doc->FirstFeature(&f);
  // Stops at the reported count or at the end of the chain, whichever comes first, so a count that
  // is too high cannot lead to a null call.
  for (LONG i = 0; i < count && f; ++i) {
    CComBSTR name, type;
    f->get_Name(&name);
    f->GetTypeName2(&type);
    out.push_back({name.str(), type.str()});
    CComPtr<IFeature> next;
    f->GetNextFeature(&next);
    f = next;
  }
  return out;
}

using DocumentModel = CadSession;

TEST_F(DocumentModel, NewPartCarriesTheTemplatePlanesAndOrigin) {
  CComPtr<IModelDoc2> doc = newDocument();
  ASSERT_TRUE(doc);
  std::vector<std::pair<std::wstring, std::wstring>> expected{{L"前视基准面", L"ReferencePlane"},
                                                              {L"上视基准面", L"ReferencePlane"},
                                                              {L"右视基准面", L"ReferencePlane"},
                                                              {L"原点", L"Origin"}};
  // Comparing the whole list also fixes the order and rules out extra features.
  EXPECT_EQ(tree(doc), expected);
  CComBSTR title;
  doc->GetTitle(&title);
  EXPECT_EQ(title.str(), L"零件1");
  LONG type = 0;
  doc->GetType(&type);
  EXPECT_EQ(type, swDocPART);
}

TEST_F(DocumentModel, RenameRefusesEmptyAndTakenNames) {
  CComPtr<IModelDoc2> doc = newDocument();
  CComPtr<IFeature> front;
  doc->FirstFeature(&front);
  // The name is taken by the second plane, while front is the first. Both refused calls must leave
  // front usable for the accepted rename that follows.
  EXPECT_EQ(front->put_Name(CComBSTR(L"上视基准面")), E_FAIL);
  EXPECT_EQ(front->put_Name(CComBSTR(L"")), E_FAIL);
  EXPECT_EQ(front->put_Name(CComBSTR(L"Front")), S_OK);
  EXPECT_EQ(tree(doc)[0].first, L"Front");
  EXPECT_EQ(selectById(doc, L"Front", swSelDATUMPLANES), VARIANT_TRUE);
}

struct SelectCase {
  const wchar_t* name;
  const wchar_t* type;
  bool exists;
};

// Both the name and the type must match, and case counts: Tri is found as a sketch but tri is not.
// Parts of a sketch are addressed as item@sketch. Tri has three lines, so Line2@Tri exists and
// Line9@Tri does not.
TEST_F(DocumentModel, SelectionByNameAndTypeTellsWhetherTheItemExists) {
  CComPtr<IModelDoc2> doc = newDocument();
  polygonSketch(doc, {{0, 0}, {0.01, 0}, {0.01, 0.01}}, L"Tri");
  const SelectCase cases[] = {
      {L"前视基准面", swSelDATUMPLANES, true}, {L"前视基准面", swSelSKETCHES, false},
      {L"Tri", swSelSKETCHES, true},          {L"tri", swSelSKETCHES, false},
      {L"Missing", swSelDATUMAXES, false},    {L"Line2@Tri", swSelSKETCHSEGS, true},
      {L"Line9@Tri", swSelSKETCHSEGS, false}, {L"Point1@Tri", swSelSKETCHPOINTS, true},
  };
  CComPtr<ISelectionMgr> sel;
  doc->get_SelectionManager(&sel);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(&c - cases));
    EXPECT_EQ(selectById(doc, c.name, c.type), c.exists ? VARIANT_TRUE : VARIANT_FALSE);
    // Starts at -1, which neither expectation accepts, so a count that is never written fails the
    // test.
    LONG n = -1;
    sel->GetSelectedObjectCount2(-1, &n);
    EXPECT_EQ(n, c.exists ? 1 : 0);  // without append the old selection goes
  }
}

TEST_F(DocumentModel, MarksAndAppendBuildTheSelectionAndClearEmptiesIt) {
  CComPtr<IModelDoc2> doc = newDocument();
  selectById(doc, L"上视基准面", swSelDATUMPLANES, true, 1);
  selectById(doc, L"右视基准面", swSelDATUMPLANES, true, 4);
  selectById(doc, L"右视基准面", swSelDATUMPLANES, true, 2);  // again: the mark changes
  CComPtr<ISelectionMgr> sel;
  doc->get_SelectionManager(&sel);
  LONG all = 0, one = 0, four = 0, two = 0;
  // A mark of -1 counts items whatever their mark. Three calls selected two planes, the second of
  // them twice, so the total is 2; its mark went from 4 to 2, which leaves none under 4 and one
  // under 2.
  sel->GetSelectedObjectCount2(-1, &all);
  sel->GetSelectedObjectCount2(1, &one);
  sel->GetSelectedObjectCount2(4, &four);
  sel->GetSelectedObjectCount2(2, &two);
  EXPECT_EQ(all, 2);
  EXPECT_EQ(one, 1);
  EXPECT_EQ(four, 0);
  EXPECT_EQ(two, 1);
  doc->ClearSelection2(VARIANT_TRUE);
  sel->GetSelectedObjectCount2(-1, &all);
  EXPECT_EQ(all, 0);
}

TEST_F(DocumentModel, UnreadableOrInvalidTemplatesGiveNoDocument) {
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before NewDocument reads it.
  std::ofstream("bad_json.prtdot") << "{ not json";
  std::ofstream("bad_format.prtdot") << R"({"format":"other","documentType":"part","features":[]})";
  std::ofstream("bad_feature.prtdot")
      << R"({"format":"orvask-cad-document","documentType":"part","features":[{"name":"S","kind":"sketch"}]})";
  for (const wchar_t* path : {L"missing.prtdot", L"bad_json.prtdot", L"bad_format.prtdot", L"bad_feature.prtdot"}) {
    CComPtr<IModelDoc2> doc;
    // The call succeeds even when it yields no document, so the pointer is what tells the two
    // outcomes apart.
    EXPECT_EQ(app->NewDocument(CComBSTR(path), 0, 0, 0, &doc), S_OK);
    EXPECT_FALSE(doc);
  }
  LONG count = -1;
  app->GetDocumentCount(&count);
  // A template that fails partway, like the sketch entry with nothing but a name and a kind, must
  // not leave a document registered.
  EXPECT_EQ(count, 0);
  for (const char* f : {"bad_json.prtdot", "bad_format.prtdot", "bad_feature.prtdot"}) std::remove(f);
}

TEST_F(DocumentModel, PreferencesKeepTogglesIntegersAndStrings) {
  CComBSTR part, assembly;
  app->GetUserPreferenceStringValue(swDefaultTemplatePart, &part);
  app->GetUserPreferenceStringValue(swDefaultTemplateAssembly, &assembly);
  EXPECT_EQ(part.str(), cad::DefaultPartTemplate());
  EXPECT_EQ(assembly.str(), cad::DefaultAssemblyTemplate());
  CComBSTR unset;
  app->GetUserPreferenceStringValue(77, &unset);
  EXPECT_TRUE(!unset);
  app->SetUserPreferenceToggle(29, VARIANT_FALSE);
  app->SetUserPreferenceIntegerValue(94, 3, nullptr);
  // Both variables start with values other than the expected ones, so the getters must really
  // write FALSE and 3.
  VARIANT_BOOL toggle = VARIANT_TRUE;
  LONG value = 0;
  app->GetUserPreferenceToggle(29, &toggle);
  app->GetUserPreferenceIntegerValue(94, &value);
  EXPECT_EQ(toggle, VARIANT_FALSE);
  EXPECT_EQ(value, 3);
}

TEST_F(DocumentModel, OpenDocumentsStayFoundByTitleAndTestHookFailsCreation) {
  CComPtr<IModelDoc2> doc = newDocument();
  // Dropping the client's reference does not close the document; the application still finds it by
  // title.
  doc.Release();
  CComPtr<IModelDoc2> again;
  app->GetOpenDocumentByName(CComBSTR(L"零件1"), &again);
  EXPECT_TRUE(again);
  // The first argument is how many creations fail: the next two give null and the third works
  // again.
  cad::FailNewDocumentsForTest(2, E_FAIL);
  EXPECT_FALSE(newDocument());
  EXPECT_FALSE(newDocument());
  EXPECT_TRUE(newDocument());
}
}  // namespace

namespace {
// The shipped template with the value at pointer replaced.
std::string mistyped(const std::wstring& shipped, const std::string& pointer, const nlohmann::json& value) {
  std::ifstream in(narrow(shipped));
  nlohmann::json j = nlohmann::json::parse(in);
  if (pointer.empty()) j = value;
  else j[nlohmann::json::json_pointer(pointer)] = value;
  return j.dump();
}
}  // namespace

// A field of the wrong type at any level of the format is refused like a
// template that is not JSON at all: S_OK without a document.
TEST_F(DocumentModel, MistypedTemplatesGiveNoDocument) {
  using nlohmann::json;
  const struct {
    std::string pointer;
    json value;
  } cases[] = {
      {"", 5},
      {"", json::array()},
      {"/format", 5},
      {"/format", json::object()},
      {"/documentType", 7},
      {"/features", json::object()},
      {"/features", "planes"},
      {"/features/0", 5},
      {"/features/0", json::array()},
      {"/features/0/name", 5},
      {"/features/0/kind", 7},
      {"/features/0/hidden", "no"},
      {"/features/0/hidden", 0},
      {"/features/0/plane", 5},
      {"/features/0/plane", json::array({0, 0, 1})},
      {"/features/0/plane/origin", json::object({{"x", 0}})},
      {"/features/0/plane/normal", "0,0,1"},
      {"/features/0/plane/xDirection/0", "1"},
      {"/features/3/kind", false},
      {"/features/3/hidden", json::array()},
  };
  for (const std::wstring& shipped : {cad::DefaultPartTemplate(), cad::DefaultAssemblyTemplate()}) {
    for (const auto& c : cases) {
      std::ofstream("mistyped.prtdot") << mistyped(shipped, c.pointer, c.value);
      CComPtr<IModelDoc2> doc;
      EXPECT_EQ(app->NewDocument(CComBSTR(L"mistyped.prtdot"), 0, 0, 0, &doc), S_OK) << c.pointer;
      EXPECT_FALSE(doc) << narrow(shipped) << " " << c.pointer << " = " << c.value.dump();
    }
    // The unchanged template still gives a document.
    std::ofstream("mistyped.prtdot") << mistyped(shipped, "/title", "same");
    CComPtr<IModelDoc2> doc;
    app->NewDocument(CComBSTR(L"mistyped.prtdot"), 0, 0, 0, &doc);
    EXPECT_TRUE(doc) << narrow(shipped);
  }
  std::remove("mistyped.prtdot");
}
