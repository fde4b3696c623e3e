#include "BuildStageFailure.h"

#include "OVLibFile.h"
#include "swCOMFun0.h"

namespace {
// An unlisted stage gets the general text, so the result is never null and can be joined without a
// test.
const wchar_t* failedStageText(int stage) {
  switch (stage) {
    case BUILD_FAILED_GEAR1: return L"齿轮1建模失败";
    case BUILD_FAILED_GEAR2: return L"齿轮2建模失败";
    case BUILD_FAILED_ASSEMBLY: return L"装配体建模失败";
    default: return L"建模失败";
  }
}

const wchar_t* failedSaveText(int stage) {
  switch (stage) {
    case BUILD_FAILED_GEAR1: return L"齿轮1保存失败";
    case BUILD_FAILED_GEAR2: return L"齿轮2保存失败";
    case BUILD_FAILED_ASSEMBLY: return L"装配体保存失败";
    default: return L"保存失败";
  }
}

const wchar_t* faultText(int fault) {
  switch (fault) {
    case BUILD_FAULT_MODELLING: return L"建模步骤失败";
    case BUILD_FAULT_NO_CAD: return L"未找到运行中的SolidWorks";
    case BUILD_FAULT_NEW_DOCUMENT: return L"无法新建文件";
    case BUILD_FAULT_REFERENCE_SKETCH: return L"参考草图绘制失败";
    case BUILD_FAULT_TOOTH_CHECK: return L"齿廓检查未通过";
    case BUILD_FAULT_TOOTH_CURVES: return L"齿廓曲线绘制失败";
    case BUILD_FAULT_TOOTH_SKETCH: return L"齿形草图绘制失败";
    case BUILD_FAULT_TOOTH_SOLID: return L"轮齿实体创建失败";
    case BUILD_FAULT_HELIX: return L"螺旋线绘制失败";
    case BUILD_FAULT_ROOT_SOLID: return L"齿根圆柱创建失败";
    case BUILD_FAULT_AXIS: return L"齿轮轴线创建失败";
    case BUILD_FAULT_PATTERN: return L"轮齿圆周阵列失败";
    case BUILD_FAULT_NO_FOLDER: return L"找不到程序所在文件夹";
    case BUILD_FAULT_THREAD: return L"无法启动建模线程";
    case BUILD_FAULT_COMPONENTS: return L"找不到齿轮零件";
    case BUILD_FAULT_MATE: return L"装配配合失败";
    case BUILD_FAULT_PITCH_POINT: return L"啮合点定位失败";
    default: return L"未知错误";
  }
}

// Where the stage's file goes: the parts beside the program, the assembly
// in the working folder.
std::wstring stageFolder(int stage) {
  return stage == BUILD_FAILED_ASSEMBLY ? OVLib::getCurrentworkDir() : OVLib::getFileNameDir();
}
}  // namespace

std::wstring BuildStageFailureText(WPARAM outcome) {
  const int stage = OVLib::BuildFailedStageOf(outcome), fault = OVLib::BuildFaultOf(outcome);
  // The model was built; what failed is the folder that did not take it.
  if (fault == BUILD_FAULT_SAVE) return std::wstring(failedSaveText(stage)) + L"：无法写入文件夹 " + stageFolder(stage);
  return std::wstring(failedStageText(stage)) + L"：" + faultText(fault);
}
