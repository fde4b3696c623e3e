// The library's view of the pair written back into the form, and the tip
// panel that shows a pending validation message.
#include <cwchar>

#include "FrameWnd.h"
#include "OVLibText.h"

using OVLib::GearParameters;

// Describes the form's output as two tables, one row per field, and holds the two writers that use
// them. The centre distance has no row because it is formatted in its own way.
struct FrameWndDisplay {
  enum class Unit { Plain, Degrees };
  // A row names the target field, the gear record and the member to read; Degrees marks a member
  // that the library holds in radians.
  struct Row {
    CGEditUI* CFrameWnd::*field;
    int gear;  // 1 or 2
    double GearParameters::*value;
    Unit unit;
  };
  // What the library may have changed, and every derived value.
  static const Row kComputed[28];
  // What the library takes as typed.
  static const Row kInputs[7];
  static void Write(CFrameWnd& wnd, const Row* rows, int count);
  static void WriteCentreDistance(CFrameWnd& wnd);
};

using Unit = FrameWndDisplay::Unit;

// Shift, clearance, addendum, helix angle and m2 are typed by the user and still listed here, so
// the form shows the values in use after a load. The helix angle and both contact ratios are read
// from gear 1 alone. The size 28 is repeated in the calls of Write and must change with the table.
const FrameWndDisplay::Row FrameWndDisplay::kComputed[28] = {
    {&CFrameWnd::m_pGEditUI_x1, 1, &GearParameters::xn, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_cx1, 1, &GearParameters::cxn, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_hax1, 1, &GearParameters::haxN, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_beta, 1, &GearParameters::beta, Unit::Degrees},
    {&CFrameWnd::m_pGEditUI_d1p, 1, &GearParameters::dwT, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_d1, 1, &GearParameters::dT, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_ha1, 1, &GearParameters::haT, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_hf1, 1, &GearParameters::hfT, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_h1, 1, &GearParameters::hT, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_da1, 1, &GearParameters::daT, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_df1, 1, &GearParameters::dfT, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_db1, 1, &GearParameters::dbT, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_aa1, 1, &GearParameters::alphaA, Unit::Degrees},
    {&CFrameWnd::m_pGEditUI_m2, 2, &GearParameters::mn, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_x2, 2, &GearParameters::xn, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_cx2, 2, &GearParameters::cxn, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_hax2, 2, &GearParameters::haxN, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_d2p, 2, &GearParameters::dwT, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_d2, 2, &GearParameters::dT, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_ha2, 2, &GearParameters::haT, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_hf2, 2, &GearParameters::hfT, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_h2, 2, &GearParameters::hT, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_da2, 2, &GearParameters::daT, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_df2, 2, &GearParameters::dfT, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_db2, 2, &GearParameters::dbT, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_aa2, 2, &GearParameters::alphaA, Unit::Degrees},
    {&CFrameWnd::m_pGEditUI_ea, 1, &GearParameters::contactRatio, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_er, 1, &GearParameters::contactRatioTotal, Unit::Plain},
};

// These are written by ShowAllValues only; after ShowComputedValues the user's own spelling of
// them stays in the fields. The size 7 is repeated in that call.
const FrameWndDisplay::Row FrameWndDisplay::kInputs[7] = {
    {&CFrameWnd::m_pGEditUI_m1, 1, &GearParameters::mn, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_z1, 1, &GearParameters::z, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_z2, 2, &GearParameters::z, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_alpha1, 1, &GearParameters::alphaN, Unit::Degrees},
    {&CFrameWnd::m_pGEditUI_alpha2, 2, &GearParameters::alphaN, Unit::Degrees},
    {&CFrameWnd::m_pGEditUI_b1, 1, &GearParameters::faceWidth, Unit::Plain},
    {&CFrameWnd::m_pGEditUI_b2, 2, &GearParameters::faceWidth, Unit::Plain},
};

// Copies count rows into the form, reading the member through its pointer from the gear record the
// row selects. The count must not exceed the table's length, as nothing here tests it.
void FrameWndDisplay::Write(CFrameWnd& wnd, const Row* rows, int count) {
  for (int i = 0; i < count; ++i) {
    const Row& row = rows[i];
    // Any gear number other than 1 selects gear 2.
    const GearParameters& gear = row.gear == 1 ? wnd.m_swCOM.gear1Parameter : wnd.m_swCOM.gear2Parameter;
    double value = gear.*row.value;
    // Radians become degrees here: about 0.349066 is shown as 20.
    if (row.unit == Unit::Degrees) value = value * 180 / PAI;
    wchar_t text[64] = {};
    OVLib::to_tstring(value, text);
    (wnd.*row.field)->SetText(text);
  }
}

// The buffer is this large because fixed notation writes out every digit: the largest double takes
// 309 digits before the point, plus the point, six decimals, a sign and the ending null. The value
// is read from gear 1's record.
void FrameWndDisplay::WriteCentreDistance(CFrameWnd& wnd) {
  // Fixed point with six decimals, then the trailing zeros and point go.
  wchar_t text[400] = {};
  // swprintf takes the capacity in characters, not bytes, hence the division.
  std::swprintf(text, sizeof text / sizeof text[0], L"%.6f", wnd.m_swCOM.gear1Parameter.centreDistance);
  // A distance printed as 88.200000 ends as 88.2, and 150.000000 as 150.
  OVLib::removeTail2(text);
  wnd.m_pGEditUI_a->SetText(text);
}

// Does nothing while loading is not allowed, since ValidateAndLoadParameters has then skipped the
// load and the records do not match what is typed.
void CFrameWnd::ShowComputedValues() {
  if (!m_bLoadAllowed) return;
  FrameWndDisplay::Write(*this, FrameWndDisplay::kComputed, 28);
  FrameWndDisplay::WriteCentreDistance(*this);
}

// Writes the inputs as well, so that every field with a row in either table shows the library's
// records, whatever was typed before.
void CFrameWnd::ShowAllValues() {
  if (!m_bLoadAllowed) return;
  FrameWndDisplay::Write(*this, FrameWndDisplay::kComputed, 28);
  FrameWndDisplay::WriteCentreDistance(*this);
  FrameWndDisplay::Write(*this, FrameWndDisplay::kInputs, 7);
}

void CFrameWnd::ShowTip() {
  DuiLib::CControlUI* tip = m_PaintManager.FindControl(L"tipxml");
  tip->SetVisible(true);
  tip->SetEnabled(true);
  if (DuiLib::CControlUI* label = m_PaintManager.FindControl(L"TipLimitLabel")) label->SetVisible(m_bTipIsLimit);
  m_pTipREdit->SetText(m_sTipText);
  m_pTipREdit->SetToolTip(m_sTipText);
  FitTipPanelToMessage();
  GiveTipTheFocus();
}
