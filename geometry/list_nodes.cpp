// Node allocation, the out-of-memory exit and the exported list instances.
#include <atomic>

#include "OVL_list.h"
#include "win32/win32.h"

namespace OVLib {

namespace {
// Null means no allocator is installed, and AllocateNode then falls back to malloc.
std::atomic<NodeAllocator> nodeAllocator{nullptr};
}

// The swap returns the previous allocator in the same step, so a caller can put it back later;
// passing null restores malloc.
NodeAllocator SetNodeAllocator(NodeAllocator allocator) { return nodeAllocator.exchange(allocator); }

void* AllocateNode(std::size_t size) {
  // Loaded once into a local, so a concurrent SetNodeAllocator cannot make the pointer null
  // between the test and the call.
  NodeAllocator a = nodeAllocator.load();
  return a ? a(size) : std::malloc(size);
}

// Does not return: DrawCurve_BendSpring uses its buffer right after this call without another null
// test.
void ListOutOfMemory() {
  MessageBoxW(nullptr, L"内存空间不足！无法添加！", nullptr, MB_OK);
  // A failed append is a failure of the process, so the exit code says so.
  ExitProcess(1);
}

// Members are instantiated one by one, so a list type exports just what is named here; LinksDel,
// for instance, is instantiated for POINTDFBLOCK alone.
template OVLIB_API OVL_list<POINTDFBLOCK>::OVL_list();
template OVLIB_API OVL_list<POINTDFBLOCK>::~OVL_list();
template OVLIB_API void OVL_list<POINTDFBLOCK>::LinksCreatAdd();
template OVLIB_API long OVL_list<POINTDFBLOCK>::GetLinksNumber();
template OVLIB_API void OVL_list<POINTDFBLOCK>::LinksFree();
template OVLIB_API int OVL_list<POINTDFBLOCK>::LinksDel(POINTDFBLOCK*);
template OVLIB_API OVL_list<POINTDFBLOCK>& OVL_list<POINTDFBLOCK>::operator=(const OVL_list&);
template OVLIB_API OVL_list<POINTDFVBLOCK>::OVL_list();
template OVLIB_API OVL_list<POINTDFVBLOCK>::~OVL_list();
template OVLIB_API void OVL_list<POINTDFVBLOCK>::LinksCreatAdd();
template OVLIB_API void OVL_list<POINTDFVBLOCK>::LinksFree();
template OVLIB_API OVL_list<POINTDFVBLOCK>& OVL_list<POINTDFVBLOCK>::operator=(const OVL_list&);
template OVLIB_API OVL_list<STRINGBLOCK>::OVL_list();
template OVLIB_API OVL_list<STRINGBLOCK>::~OVL_list();
template OVLIB_API void OVL_list<STRINGBLOCK>::LinksCreatAdd();
template OVLIB_API long OVL_list<STRINGBLOCK>::GetLinksNumber();
template OVLIB_API void OVL_list<STRINGBLOCK>::LinksFree();
template OVLIB_API OVL_list<STRINGBLOCK>& OVL_list<STRINGBLOCK>::operator=(const OVL_list&);

}  // namespace OVLib

// A namespace-scope const has internal linkage by default; extern makes it visible to other files.
OVLIB_API extern const double PAI = 3.141592653589793;
OVLIB_API extern const double DOUBLE_ZERO = 1e-10;
