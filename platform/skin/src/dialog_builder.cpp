/*
 * Turns XML skin markup into a tree of controls. CDialogBuilder loads or takes the text, parses it
 * and hands the document to a Builder, which walks it recursively: each element becomes a control,
 * receives its attributes, then its children, and is last added to its parent container. Window
 * attributes and Font elements go to the paint manager and make no control. An Include runs the
 * same Builder on another file, so font numbering continues across files while the depth limits
 * nesting. A file that can't be loaded or parsed gives a null result.
 */
#include <pugixml.hpp>

#include <QString>
#include <cstring>

#include "attribute_parsing.h"
#include "duilib/UIContainer.h"
#include "duilib/UIDlgBuilder.h"
#include "duilib/UILabel.h"
#include "duilib/UIManager.h"
#include "duilib/UIRichEdit.h"

namespace DuiLib {
using namespace detail;

namespace {
// Includes nest at most this deep, so a file that includes itself ends.
constexpr int kMaxIncludeDepth = 16;

std::wstring wide(const char* utf8) { return QString::fromUtf8(utf8).toStdWString(); }

class Builder {
 public:
  Builder(IDialogBuilderCallback* callback, CPaintManagerUI* manager) : m_callback(callback), m_manager(manager) {}

  // The first control of a document (its "Window" root's first control, or
  // the root element itself).
  CControlUI* BuildDocument(const pugi::xml_document& doc, CControlUI* parent, int depth) {
    pugi::xml_node root = doc.document_element();
    if (!root) return nullptr;
    if (std::strcmp(root.name(), "Window") == 0) {
      ApplyWindow(root);
      // The Window element makes no control itself; its children are built directly under the
      // given parent.
      return BuildChildren(root, parent, depth);
    }
    return BuildNode(root, parent, depth);
  }

 private:
  void ApplyWindow(const pugi::xml_node& window) {
    if (!m_manager) return;
    for (pugi::xml_attribute a : window.attributes()) {
      std::string name = a.name();
      std::wstring value = wide(a.value());
      if (name == "size") {
        SIZE s = ParseSize(value.c_str());
        m_manager->SetInitSize(s.cx, s.cy);
      } else if (name == "mininfo") {
        SIZE s = ParseSize(value.c_str());
        m_manager->SetMinInfo(s.cx, s.cy);
      } else if (name == "caption") {
        RECT r = ParseRect(value.c_str());
        m_manager->SetCaptionRect(r);
      } else if (name == "sizebox") {
        RECT r = ParseRect(value.c_str());
        m_manager->SetSizeBox(r);
      } else if (name == "roundcorner") {
        SIZE s = ParseSize(value.c_str());
        m_manager->SetRoundCorner(s.cx, s.cy);
      } else if (name == "bktrans") {
        m_manager->SetBackgroundTransparent(ParseBool(value.c_str()));
      }
    }
  }

  void ApplyFont(const pugi::xml_node& font) {
    if (!m_manager) return;
    // A font without an id takes the number after the last one used: id 5 followed by a font with
    // no id gives 5 and 6. The first such font gets 0.
    int id = font.attribute("id").as_int(m_nextFontId);
    m_nextFontId = id + 1;
    m_manager->AddFont(id, wide(font.attribute("name").as_string()).c_str(), font.attribute("size").as_int(12),
                       font.attribute("bold").as_bool(), font.attribute("underline").as_bool(),
                       font.attribute("italic").as_bool(), font.attribute("default").as_bool());
  }

  // Returns the first control built. With a parent, BuildNode has already offered each child to
  // it. Without one, nothing would own the further controls, so they are deleted.
  CControlUI* BuildChildren(const pugi::xml_node& node, CControlUI* parent, int depth) {
    CControlUI* first = nullptr;
    for (pugi::xml_node child : node.children()) {
      // Comments and text between elements are nodes too and must not reach BuildNode.
      if (child.type() != pugi::node_element) continue;
      CControlUI* built = BuildNode(child, parent, depth);
      // Null is normal here: fonts, skipped elements and unknown kinds make no control.
      if (!built) continue;
      if (!first) first = built;
      else if (!parent) delete built;  // only one root
    }
    return first;
  }

  // Loads and builds the source file count times, so count 3 gives three separate copies and 0 or
  // less gives none. A failed load stops the loop and returns what was built before it. Depth
  // grows only here, not with the nesting of elements within a file.
  CControlUI* BuildInclude(const pugi::xml_node& node, CControlUI* parent, int depth) {
    if (depth >= kMaxIncludeDepth) return nullptr;
    std::wstring source = wide(node.attribute("source").as_string());
    int count = node.attribute("count").as_int(1);
    CControlUI* first = nullptr;
    for (int i = 0; i < count; ++i) {
      std::string bytes;
      if (!CPaintManagerUI::LoadSkinFile(source.c_str(), bytes)) return first;
      pugi::xml_document doc;
      if (!doc.load_buffer(bytes.data(), bytes.size())) return first;
      CControlUI* built = BuildDocument(doc, parent, depth + 1);
      if (!first) first = built;
      else if (!parent) delete built;
    }
    return first;
  }

  CControlUI* BuildNode(const pugi::xml_node& node, CControlUI* parent, int depth) {
    std::string kind = node.name();
    if (kind == "Font") {
      ApplyFont(node);
      return nullptr;
    }
    if (kind == "Default" || kind == "Image" || kind == "Style") return nullptr;
    if (kind == "Include") return BuildInclude(node, parent, depth);
    std::wstring wideKind = wide(kind.c_str());
    // The callback is asked only for kinds that CreateBuiltinControl doesn't know.
    CControlUI* control = CDialogBuilder::CreateBuiltinControl(wideKind.c_str());
    if (!control && m_callback) control = m_callback->CreateControl(wideKind.c_str());
    // An unknown element is dropped together with everything inside it.
    if (!control) return nullptr;
    // The manager and parent are set before the attributes, since setters use them. Init is held
    // back because the attributes and children are still to come.
    control->SetManager(m_manager, parent, false);
    for (pugi::xml_attribute a : node.attributes())
      control->SetAttribute(wide(a.name()).c_str(), wide(a.value()).c_str());
    // Elements nested in a control that is not a container are ignored.
    if (control->GetInterface(L"Container")) BuildChildren(node, control, depth);
    // Added last, so the container receives a finished subtree. The cast from void* relies on
    // GetInterface answering "Container" with a CContainerUI pointer. Without a parent, the
    // control is left to the caller.
    if (auto* box = parent ? static_cast<CContainerUI*>(parent->GetInterface(L"Container")) : nullptr)
      box->Add(control);
    return control;
  }

  IDialogBuilderCallback* m_callback;
  CPaintManagerUI* m_manager;
  // Lives in the Builder so that included files share the numbering.
  int m_nextFontId = 0;
};
}  // namespace

CControlUI* CDialogBuilder::Create(LPCTSTR pstrXmlFile, LPCTSTR, IDialogBuilderCallback* pCallback,
                                   CPaintManagerUI* pManager, CControlUI* pParent) {
  std::string bytes;
  if (!CPaintManagerUI::LoadSkinFile(pstrXmlFile, bytes)) return nullptr;
  return CreateFromMarkup(bytes.c_str(), pCallback, pManager, pParent);
}

CControlUI* CDialogBuilder::CreateFromMarkup(const char* utf8Markup, IDialogBuilderCallback* pCallback,
                                             CPaintManagerUI* pManager, CControlUI* pParent) {
  if (!utf8Markup) return nullptr;
  pugi::xml_document doc;
  if (!doc.load_string(utf8Markup)) return nullptr;
  return Builder(pCallback, pManager).BuildDocument(doc, pParent, 0);
}

CControlUI* CDialogBuilder::CreateBuiltinControl(LPCTSTR pstrKind) {
  if (!pstrKind) return nullptr;
  // Registered classes come first, so registering a creator under "Button" replaces the stock
  // button. Each successful call gives a new control, which the caller must take over.
  if (CPaintManagerUI::ControlCreator creator = CPaintManagerUI::FindControlClass(pstrKind)) return creator();
  std::wstring kind(pstrKind);
  if (kind == L"Control") return new CControlUI;
  if (kind == L"Container") return new CContainerUI;
  if (kind == L"VerticalLayout") return new CVerticalLayoutUI;
  if (kind == L"HorizontalLayout") return new CHorizontalLayoutUI;
  if (kind == L"Label") return new CLabelUI;
  if (kind == L"Text") return new CTextUI;
  if (kind == L"Button") return new CButtonUI;
  if (kind == L"RichEdit") return new CRichEditUI;
  return nullptr;
}

}  // namespace DuiLib
