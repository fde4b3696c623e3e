// Numbers and strings of the CAD application's automation interface.
#pragma once
#include "win32/bstr.h"

// Document types.
enum swDocumentTypes_e : LONG { swDocNONE = 0, swDocPART = 1, swDocASSEMBLY = 2 };

// Sketch segment types (ISketchSegment::GetType).
enum swSketchSegments_e : LONG { swSketchLINE = 0, swSketchARC = 1, swSketchSPLINE = 3 };

// Line styles of sketch segments.
enum swLineStyles_e : LONG {
  swLineCONTINUOUS = 0,
  swLineHIDDEN = 1,
  swLinePHANTOM = 2,
  swLineCHAIN = 3,
  swLineCENTER = 4,
};

// String preferences: the default templates.
enum swUserPreferenceStringValue_e : LONG { swDefaultTemplatePart = 8, swDefaultTemplateAssembly = 9 };

// End and start conditions of extrusions.
enum swEndConditions_e : LONG { swEndCondBlind = 0, swEndCondMidPlane = 6 };
enum swStartConditions_e : LONG { swStartSketchPlane = 0, swStartOffset = 1 };

// Sweep twist control.
enum swTwistControlType_e : SHORT { swTwistControlFollowPath = 0, swTwistControlConstantTwistAlongPath = 8 };

// Reference plane constraints (flags may be combined with swRefPlaneReferenceConstraint_OptionFlip).
enum swRefPlaneReferenceConstraints_e : LONG {
  swRefPlaneReferenceConstraint_Parallel = 1,
  swRefPlaneReferenceConstraint_Coincident = 4,
  swRefPlaneReferenceConstraint_Distance = 8,
  swRefPlaneReferenceConstraint_Angle = 16,
  swRefPlaneReferenceConstraint_OptionFlip = 256,
};

// Mates.
enum swMateType_e : LONG { swMateCOINCIDENT = 0, swMateDISTANCE = 5, swMateGEAR = 10 };
enum swMateAlign_e : LONG { swMateAlignALIGNED = 0, swMateAlignANTI_ALIGNED = 1, swMateAlignCLOSEST = 2 };
enum swAddMateError_e : LONG {
  swAddMateError_NoError = 1,
  swAddMateError_IncorrectSelections = 2,
  swAddMateError_IncorrectMateType = 3,
  swAddMateError_IncorrectValue = 4,
};

// Saving.
enum swSaveAsVersion_e : LONG { swSaveAsCurrentVersion = 0 };
enum swSaveAsOptions_e : LONG { swSaveAsOptions_Silent = 1 };
enum swFileSaveError_e : LONG {
  swGenericSaveError = 1,
  swReadOnlySaveError = 2,
  swFileNameEmpty = 4,
  swFileNameContainsAtSign = 8,
  // Another open document holds the file.
  swFileLockError = 16,
};
enum swFileSaveWarning_e : LONG { swFileSaveWarning_RebuildError = 1 };

// Bodies and entities.
enum swBodyType_e : LONG { swSolidBody = 0 };
enum swSelectType_e : LONG { swSelEDGES = 1 };

// Standard views (ShowNamedView2).
enum swStandardViews_e : LONG {
  swFrontView = 1,
  swBackView = 2,
  swLeftView = 3,
  swRightView = 4,
  swTopView = 5,
  swBottomView = 6,
  swIsometricView = 7,
  swTrimetricView = 8,
  swDimetricView = 9,
};

// Window frame states (IModelView::put_FrameState).
enum swWindowState_e : LONG { swWindowNormal = 0, swWindowMaximized = 1, swWindowMinimized = 2 };

// Selection type strings of SelectByID2.
#define swSelDATUMPLANES L"PLANE"
#define swSelSKETCHES L"SKETCH"
#define swSelREFCURVES L"REFERENCECURVES"
#define swSelDATUMAXES L"AXIS"
#define swSelBODYFEATURES L"BODYFEATURE"
#define swSelCOMPONENTS L"COMPONENT"
#define swSelEXTSKETCHPOINTS L"EXTSKETCHPOINT"
#define swSelEXTSKETCHSEGS L"EXTSKETCHSEGMENT"
#define swSelSKETCHPOINTS L"SKETCHPOINT"
#define swSelSKETCHSEGS L"SKETCHSEGMENT"
#define swSelMATES L"MATE"

// Sketch relations of SketchAddConstraints.
#define sgFIXED L"sgFIXED"
#define sgCOINCIDENT L"sgCOINCIDENT"
