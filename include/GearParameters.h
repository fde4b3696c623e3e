// The record of one gear of the pair, the library's constants and the codes
// that select curves and report which pair value the user changed.
#pragma once
#include <cstdint>

#include "OVLibExport.h"

// pi as the double nearest to it, and the library's zero threshold.
OVLIB_API extern const double PAI;
OVLIB_API extern const double DOUBLE_ZERO;

namespace OVLib {

// One gear: inputs, normal (N/n) and transverse (T/t) values, the selected
// copy (no suffix), pair values, curve parameter ranges, search results and
// flags. Plain data; a new library object zero-fills it.
struct GearParameters {
  double pai;
  std::int32_t gearNo;
  double z;
  double x;
  double xn;
  double xt;
  double beta;
  double cx;
  double cxn;
  double cxt;
  double centreDistance;
  double faceWidth;
  double contactRatio;
  double contactRatioTotal;
  double m;
  double mn;
  double mt;
  double alpha;
  double alphaN;
  double alphaT;
  double alphaA;
  double db;
  double dbN;
  double dbT;
  double d;
  double dN;
  double dT;
  double da;
  double daN;
  double daT;
  double df;
  double dfN;
  double dfT;
  double hax;
  double haxN;
  double haxT;
  double haT;
  double hfT;
  double hT;
  double rhox;
  double rhoxN;
  double rhoxT;
  double helixLead;
  double helixTwist;
  bool helical;
  double invPhiLimit;
  double invPhiLimit2;
  double halfPitchAngle;
  double invEnd;
  double invStart;
  double transEnd;
  double transStart;
  double invTipParam;
  double transTipParam1;
  double transTipParam2;
  double pitchAngle;
  double transRootParam;
  double dw;
  double dwT;
  double tangentInvParam;
  double tangentTransParam;
  std::int32_t status;
  double crossTransFrom;
  double crossTransTo;
  double crossInvFrom;
  double crossInvTo;
  double datumRadius;
  double datumRadiusN;
  double datumRadiusT;
  bool featureFailed;
  bool filletInside;
  bool transitSign;
  bool invTipAbove;
  bool centreLineSolved;
  bool selfCrossFound;
  double selfCrossParam1;
  double selfCrossParam2;
};

// Which curve a sampling run produces.
enum swCOM_GearCurves_TYPE : std::int32_t {
  swCOM_Involute1 = 1,
  swCOM_Involute2 = 2,
  swCOM_Transit = 3,
  swCOM_LinePoint = 4,
  swCOM_Involute1Fine = 5,
  swCOM_TransitFine = 6,
  swCOM_Sin = 7,
  swCOM_SinCoarse = 8,
};

// Which pair value the user changed, passed with loadGearParameter.
enum swCOM_CHANGE_CODE : int {
  CHANGE_OTHER = -1,
  CHANGE_X2 = 1,
  CHANGE_HAX2 = 2,
  CHANGE_CENTRE_DISTANCE = 3,
  CHANGE_CX2 = 4,
  CHANGE_MODULE = 5,
};

}  // namespace OVLib
