// Point records, list nodes and the intrusive doubly linked list that holds
// every sampled curve, crossing search, animation frame and feature name.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "OVLibExport.h"

namespace OVLib {

// Keeps records in a doubly linked list whose links are members of the records themselves, so a
// node type must have prev and next and must tolerate being zero-filled and copied byte by byte.
// LinksCreatAdd appends a zeroed node, which is then filled in through tail. The list owns its
// nodes: the destructor and both assignments release them through LinksFree, copying duplicates
// the chain, and moving hands it over and leaves the source empty.
struct POINTDF {
  double x;
  double y;
  double z;
};

struct POINTDFBLOCK {
  POINTDFBLOCK* prev;
  POINTDFBLOCK* next;
  POINTDF pt;
  double t;
};

struct POINTDFVBLOCK {
  POINTDFVBLOCK* prev;
  POINTDFVBLOCK* next;
  POINTDF pt;
  double t;
};

struct STRINGBLOCK {
  STRINGBLOCK* prev;
  STRINGBLOCK* next;
  wchar_t featureType[50];
  wchar_t featureName[50];
};

// Node allocation goes through one replaceable function, so that a failing
// allocation can be produced on purpose. Passing null restores malloc.
using NodeAllocator = void* (*)(std::size_t);
// Nodes are released with std::free, so a replacement has to return memory that std::free accepts.
OVLIB_API NodeAllocator SetNodeAllocator(NodeAllocator allocator);
OVLIB_API void* AllocateNode(std::size_t size);
// Shows the out-of-memory message and ends the process with a failure code.
[[noreturn]] OVLIB_API void ListOutOfMemory();

template <class T>
class OVL_list {
 public:
  T* head;
  T* tail;
  T* cur;

  OVL_list();
  ~OVL_list();

  // A copy owns copies of the nodes, so two lists never free the same ones.
  // The cursor of the copy sits on the node matching the source's cursor.
  OVL_list(const OVL_list& other) : head(nullptr), tail(nullptr), cur(nullptr) { CopyNodesFrom(other); }
  OVL_list& operator=(const OVL_list& other);
  OVL_list(OVL_list&& other) noexcept : head(other.head), tail(other.tail), cur(other.cur) {
    other.head = other.tail = other.cur = nullptr;
  }
  OVL_list& operator=(OVL_list&& other) noexcept;

  void LinksCreatAdd();
  long GetLinksNumber();
  void LinksFree();
  int LinksDel(T* node);

 private:
  void CopyNodesFrom(const OVL_list& other);
};

template <class T>
OVL_list<T>::OVL_list() : head(nullptr), tail(nullptr), cur(nullptr) {}

template <class T>
OVL_list<T>::~OVL_list() {
  LinksFree();
}

template <class T>
void OVL_list<T>::LinksCreatAdd() {
  T* node = static_cast<T*>(AllocateNode(sizeof(T)));
  if (node == nullptr) ListOutOfMemory();
  // Allocated memory has arbitrary content; zeroing makes every number 0 and every text empty
  // until the node is filled.
  std::memset(static_cast<void*>(node), 0, sizeof(T));
  node->prev = tail;
  node->next = nullptr;
  // Only the first node sets the cursor; later appends leave it where it is.
  if (head == nullptr) {
    head = node;
    cur = node;
  } else {
    tail->next = node;
  }
  tail = node;
}

template <class T>
long OVL_list<T>::GetLinksNumber() {
  long n = 0;
  for (T* p = head; p != nullptr; p = p->next) ++n;
  return n;
}

// Uses cur itself to walk the chain and resets all three pointers, so the list can be filled again
// and a second call does nothing.
template <class T>
void OVL_list<T>::LinksFree() {
  cur = head;
  while (cur != nullptr) {
    // The link has to be read before the node that holds it is freed.
    T* next = cur->next;
    std::free(cur);
    cur = next;
  }
  cur = nullptr;
  head = nullptr;
  tail = nullptr;
}

// Returns 0 for null and 1 after unlinking and freeing. The node must belong to this list, because
// removing an end node rewrites this object's head or tail.
template <class T>
int OVL_list<T>::LinksDel(T* node) {
  if (node == nullptr) return 0;
  if (node->prev == nullptr)
    head = node->next;
  else
    node->prev->next = node->next;
  if (node->next == nullptr)
    tail = node->prev;
  else
    node->next->prev = node->prev;
  std::free(node);
  return 1;
}

template <class T>
void OVL_list<T>::CopyNodesFrom(const OVL_list& other) {
  T* newCur = nullptr;
  for (T* p = other.head; p != nullptr; p = p->next) {
    LinksCreatAdd();
    // The byte copy below also brings the source's links, so the new node's own prev is saved here
    // and restored afterwards, and next is cleared.
    T* prev = tail->prev;
    std::memcpy(static_cast<void*>(tail), p, sizeof(T));
    tail->prev = prev;
    tail->next = nullptr;
    if (p == other.cur) newCur = tail;
  }
  // Set last because the first LinksCreatAdd on an empty list moves cur; it stays null when the
  // source has no cursor.
  cur = newCur;
}

template <class T>
OVL_list<T>& OVL_list<T>::operator=(const OVL_list& other) {
  // Without this test, self-assignment would free the nodes before they were copied.
  if (this == &other) return *this;
  LinksFree();
  CopyNodesFrom(other);
  return *this;
}

template <class T>
OVL_list<T>& OVL_list<T>::operator=(OVL_list&& other) noexcept {
  // A self-move would otherwise free the nodes and leave the list empty.
  if (this == &other) return *this;
  LinksFree();
  head = other.head;
  tail = other.tail;
  cur = other.cur;
  other.head = other.tail = other.cur = nullptr;
  return *this;
}

// The instances the library exports.
extern template OVLIB_API OVL_list<POINTDFBLOCK>::OVL_list();
// These declarations stop including files from instantiating the listed members; an unlisted one,
// such as GetLinksNumber for POINTDFVBLOCK, is still instantiated where it is used.
extern template OVLIB_API OVL_list<POINTDFBLOCK>::~OVL_list();
extern template OVLIB_API OVL_list<POINTDFVBLOCK>::OVL_list();
extern template OVLIB_API OVL_list<POINTDFVBLOCK>::~OVL_list();
extern template OVLIB_API OVL_list<STRINGBLOCK>::OVL_list();
extern template OVLIB_API OVL_list<STRINGBLOCK>::~OVL_list();
extern template OVLIB_API void OVL_list<POINTDFBLOCK>::LinksCreatAdd();
extern template OVLIB_API long OVL_list<POINTDFBLOCK>::GetLinksNumber();
extern template OVLIB_API void OVL_list<POINTDFBLOCK>::LinksFree();
extern template OVLIB_API int OVL_list<POINTDFBLOCK>::LinksDel(POINTDFBLOCK*);
extern template OVLIB_API OVL_list<POINTDFBLOCK>& OVL_list<POINTDFBLOCK>::operator=(const OVL_list&);
extern template OVLIB_API void OVL_list<POINTDFVBLOCK>::LinksCreatAdd();
extern template OVLIB_API void OVL_list<POINTDFVBLOCK>::LinksFree();
extern template OVLIB_API OVL_list<POINTDFVBLOCK>& OVL_list<POINTDFVBLOCK>::operator=(const OVL_list&);
extern template OVLIB_API void OVL_list<STRINGBLOCK>::LinksCreatAdd();
extern template OVLIB_API long OVL_list<STRINGBLOCK>::GetLinksNumber();
extern template OVLIB_API void OVL_list<STRINGBLOCK>::LinksFree();
extern template OVLIB_API OVL_list<STRINGBLOCK>& OVL_list<STRINGBLOCK>::operator=(const OVL_list&);

}  // namespace OVLib
