/*
 * Exercises swCreatePartFile, from the template preference of the application to the prepared
 * document. A test sets the preference, calls create and then looks at the return value, the
 * interface pointers and the recorded messages. Two ways of failing are kept apart: an unusable
 * template path brings exactly one message box, while an absent preference, a stopped application
 * or refused document creation stays silent.
 */
#include <sys/stat.h>

#include <filesystem>

#include "cad_build_session.h"

namespace cadbuild_test {
namespace {

// Says that no default template is set. Both texts are compared character for character with the
// recorded message, so they must change together with the library's wording.
const std::wstring kNoTemplate = L"请在SolidWroks软件的系统选项中，设置默认模板！";
// Says that the default part template does not exist. It is also expected for a path that exists
// but cannot be used, such as a folder or an unreadable file.
const std::wstring kMissingTemplate = L"SolidWorks零件默认模板不存在！";

class PartDocument : public CadBuildSession {
 protected:
  // The members would otherwise keep their references until the fixture is destroyed, which is
  // after the base class has torn down the session.
  void TearDown() override {
    feature.Release();
    view.Release();
    ext.Release();
    doc.Release();
    CadBuildSession::TearDown();
  }
  bool create() { return object->swCreatePartFile(doc, ext, view, feature); }
  // The part template preference of the running application.
  void setTemplate(const std::wstring* path) {
    // A null path passes a null BSTR and an empty string passes a BSTR of length zero. The tests
    // depend on the difference: the first fails silently, the second is reported with kNoTemplate.
    CComPtr<ISldWorks> app = attach(20);
    VARIANT_BOOL ok = VARIANT_FALSE;
    app->SetUserPreferenceStringValue(swDefaultTemplatePart, path ? CComBSTR(path->c_str()) : CComBSTR(), &ok);
  }
  std::wstring copyOfTemplate(const std::string& name, mode_t mode) {
    std::filesystem::copy_file(narrow(cad::DefaultPartTemplate()), folder.path() / name);
    // Sets the exact permission bits, whatever mode the copy took over from the shipped template.
    chmod(folder.narrow(name).c_str(), mode);
    return folder.wide(name);
  }
  CComPtr<IModelDoc2> doc;
  CComPtr<IModelDocExtension> ext;
  CComPtr<IModelView> view;
  CComPtr<IFeature> feature;
};

TEST_F(PartDocument, ANewPartIsPreparedForModelling) {
  ASSERT_TRUE(create());
  ASSERT_TRUE(doc);
  ASSERT_TRUE(ext);
  ASSERT_TRUE(view);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(describe(doc)["view"]["frameState"], 1);
  // The object's own feature list must match the tree in length as soon as the part exists.
  EXPECT_EQ(object->featureList.GetLinksNumber(), static_cast<long>(featureNames(doc).size()));

  CComPtr<ISldWorks> app = attach(20);
  VARIANT_BOOL userControl = VARIANT_FALSE;
  app->get_UserControl(&userControl);
  EXPECT_EQ(userControl, VARIANT_TRUE);
  for (LONG id : {1, 2, 29}) {
    // Starts as the opposite of the expected value, so a getter that writes nothing fails the
    // check.
    VARIANT_BOOL on = VARIANT_TRUE;
    app->GetUserPreferenceToggle(id, &on);
    EXPECT_EQ(on, VARIANT_FALSE) << id;
  }
  LONG value = 0;
  app->GetUserPreferenceIntegerValue(94, &value);
  EXPECT_EQ(value, 3);
}

struct TemplateCase {
  const char* what;
  enum Kind { Empty, Missing, Unreadable, Folder, TooLong } kind;
  const std::wstring* message;
};

void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.what; }

class UnusableTemplate : public PartDocument, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(UnusableTemplate, IsReportedAndNoDocumentIsMade) {
  std::wstring path;
  switch (GetParam().kind) {
    // The path stays an empty string, but its address is still handed over, so this is not the
    // null preference.
    case TemplateCase::Empty: break;
    case TemplateCase::Missing: path = folder.wide("none.prtdot"); break;
    // Mode 0200 lets the owner write but not read: the file is there, yet an ordinary user cannot
    // open it for reading.
    case TemplateCase::Unreadable: path = copyOfTemplate("unreadable.prtdot", 0200); break;
    case TemplateCase::Folder: path = folder.wide(); break;
    // The name alone has 1100 characters, far beyond the 260 of MAX_PATH. The case must end in the
    // ordinary message.
    case TemplateCase::TooLong: path = folder.wide() + L"/" + std::wstring(1100, L'a'); break;
  }
  setTemplate(&path);
  EXPECT_FALSE(create());
  EXPECT_FALSE(doc);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, *GetParam().message);
  EXPECT_EQ(messages[0].owner, nullptr);
  EXPECT_FALSE(messages[0].hasCaption);
  EXPECT_EQ(messages[0].type, MB_OK);
  CComPtr<ISldWorks> app = attach(20);
  // Starts at -1 so that an unanswered call is not taken for zero documents.
  LONG count = -1;
  app->GetDocumentCount(&count);
  EXPECT_EQ(count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableTemplate,
    ::testing::Values(TemplateCase{"Empty", TemplateCase::Empty, &kNoTemplate},
                      TemplateCase{"Missing", TemplateCase::Missing, &kMissingTemplate},
                      TemplateCase{"Unreadable", TemplateCase::Unreadable, &kMissingTemplate},
                      TemplateCase{"Folder", TemplateCase::Folder, &kMissingTemplate},
                      TemplateCase{"TooLong", TemplateCase::TooLong, &kMissingTemplate}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PartDocument, AReadableTemplateIsUsedWhetherOrNotItMayBeWritten) {
  // A user who does not own the shipped templates may only read them.
  for (mode_t mode : {0644, 0444, 0400}) {
    // to_string writes the mode in decimal, so 0644, 0444 and 0400 give own420, own292 and own256.
    // The names must differ because copy_file throws when its target exists.
    std::wstring path = copyOfTemplate("own" + std::to_string(mode) + ".prtdot", mode);
    setTemplate(&path);
    EXPECT_TRUE(create()) << std::oct << mode;
    EXPECT_TRUE(doc) << std::oct << mode;
    // Emptied so that the check in the next round cannot pass on the document of this one.
    doc.Release();
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(PartDocument, NoTemplatePreferenceFailsSilently) {
  setTemplate(nullptr);
  EXPECT_FALSE(create());
  EXPECT_TRUE(messages.empty());
}

TEST_F(PartDocument, NoRunningApplicationFailsSilently) {
  cad::StopAllApplications();
  EXPECT_FALSE(create());
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(doc);
}

TEST_F(PartDocument, CreationIsTriedTwentyTimes) {
  // After 19 failures the twentieth try succeeds; 20 failures use up all the tries.
  cad::FailNewDocumentsForTest(19, E_FAIL);
  EXPECT_TRUE(create());
  doc.Release();
  cad::FailNewDocumentsForTest(20, E_FAIL);
  EXPECT_FALSE(create());
  EXPECT_FALSE(doc);
  // Answers without a document wait between tries; twenty of them give up.
  cad::FailNewDocumentsForTest(20, S_OK);
  EXPECT_FALSE(create());
  EXPECT_FALSE(doc);
  // Ends the forced failures so that none is carried over into another test.
  cad::FailNewDocumentsForTest(0, S_OK);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace cadbuild_test
