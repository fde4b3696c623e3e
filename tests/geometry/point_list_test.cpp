/*
 * Exercises the doubly linked list through its public pointers: head, tail and the cursor cur are
 * compared after appends, deletions, copies and frees. Nodes are told apart by address or by the
 * parameter t, so a test can tell a relinked node from a copied one. The last two tests swap the
 * allocator that appends draw on, first to force a failure and then to look at the list in the
 * middle of an append.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "OVL_list.h"

using namespace OVLib;

namespace {
// The append makes the new node the tail, so its parameter can be set through tail straight
// afterwards.
void appendT(OVL_list<POINTDFBLOCK>& l, double t) {
  l.LinksCreatAdd();
  l.tail->t = t;
}
}  // namespace

TEST(PointList, NewAndFreedListsAreEmpty) {
  OVL_list<POINTDFBLOCK> l;
  EXPECT_EQ(l.GetLinksNumber(), 0);
  EXPECT_EQ(l.head, nullptr);
  EXPECT_EQ(l.tail, nullptr);
  EXPECT_EQ(l.cur, nullptr);
  // Freeing a list that never held a node is allowed and leaves it empty.
  l.LinksFree();
  EXPECT_EQ(l.head, nullptr);
  appendT(l, 1);
  appendT(l, 2);
  l.LinksFree();
  EXPECT_EQ(l.GetLinksNumber(), 0);
  EXPECT_EQ(l.head, nullptr);
  EXPECT_EQ(l.tail, nullptr);
  EXPECT_EQ(l.cur, nullptr);
}

TEST(PointList, FirstAppendSetsAllThreePointersAndLaterOnesOnlyTheTail) {
  OVL_list<POINTDFBLOCK> l;
  l.LinksCreatAdd();
  POINTDFBLOCK* first = l.head;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(l.tail, first);
  EXPECT_EQ(l.cur, first);
  EXPECT_EQ(first->prev, nullptr);
  EXPECT_EQ(first->next, nullptr);
  EXPECT_EQ(first->pt.x, 0);
  EXPECT_EQ(first->pt.y, 0);
  EXPECT_EQ(first->pt.z, 0);
  EXPECT_EQ(first->t, 0);
  l.LinksCreatAdd();
  EXPECT_EQ(l.head, first);
  EXPECT_EQ(l.cur, first);
  EXPECT_NE(l.tail, first);
  EXPECT_EQ(first->next, l.tail);
  EXPECT_EQ(l.tail->prev, first);
  EXPECT_EQ(l.GetLinksNumber(), 2);
}

TEST(PointList, DeletingHeadTailAndOnlyNode) {
  OVL_list<POINTDFBLOCK> l;
  EXPECT_EQ(l.LinksDel(nullptr), 0);

  appendT(l, 1);
  appendT(l, 2);
  POINTDFBLOCK* second = l.tail;
  // The first append left cur on the head, which is deleted next. Clearing it avoids a pointer to
  // a removed node and lets the check below show that deletion does not move cur to the new head.
  l.cur = nullptr;
  EXPECT_EQ(l.LinksDel(l.head), 1);
  EXPECT_EQ(l.head, second);
  EXPECT_EQ(l.tail, second);
  EXPECT_EQ(second->prev, nullptr);
  EXPECT_EQ(l.cur, nullptr);  // the cursor is the caller's business

  appendT(l, 3);
  POINTDFBLOCK* third = l.tail;
  EXPECT_EQ(l.LinksDel(third), 1);
  EXPECT_EQ(l.tail, second);
  EXPECT_EQ(second->next, nullptr);

  EXPECT_EQ(l.LinksDel(second), 1);
  EXPECT_EQ(l.head, nullptr);
  EXPECT_EQ(l.tail, nullptr);
  EXPECT_EQ(l.GetLinksNumber(), 0);
}

TEST(PointList, DeletingAMiddleNodeRelinksItsNeighbours) {
  OVL_list<POINTDFBLOCK> l;
  for (int i = 0; i < 3; ++i) appendT(l, i);
  POINTDFBLOCK* a = l.head;
  POINTDFBLOCK* c = l.tail;
  EXPECT_EQ(l.LinksDel(a->next), 1);
  EXPECT_EQ(a->next, c);
  EXPECT_EQ(c->prev, a);
  EXPECT_EQ(l.GetLinksNumber(), 2);
}

TEST(PointList, AssignmentAndCopyNeverShareNodes) {
  OVL_list<POINTDFBLOCK> a;
  for (int i = 0; i < 4; ++i) appendT(a, i);
  a.cur = a.head->next->next;

  OVL_list<POINTDFBLOCK> b;
  // The target starts with a node of its own, so a count of 4 rather than 5 shows that assignment
  // replaces the old contents.
  appendT(b, 99);
  b = a;
  ASSERT_EQ(b.GetLinksNumber(), 4);
  EXPECT_NE(b.head, a.head);
  EXPECT_EQ(b.head->t, 0);
  EXPECT_EQ(b.tail->t, 3);
  ASSERT_NE(b.cur, nullptr);
  // The copied cursor keeps its position, the third node with t = 2, but within b's own nodes.
  EXPECT_EQ(b.cur->t, 2);
  EXPECT_EQ(b.tail->prev->next, b.tail);

  OVL_list<POINTDFBLOCK> c(a);
  EXPECT_EQ(c.GetLinksNumber(), 4);
  EXPECT_NE(c.tail, a.tail);

  b = b;  // self-assignment keeps the nodes
  EXPECT_EQ(b.GetLinksNumber(), 4);
  // Each list frees its own nodes at the end of the test (the sanitizer build
  // reports a double free if two of them shared any).
}

TEST(PointList, FeatureNameNodesStartZeroed) {
  OVL_list<STRINGBLOCK> l;
  l.LinksCreatAdd();
  EXPECT_EQ(l.tail->featureType[0], L'\0');
  EXPECT_EQ(l.tail->featureName[49], L'\0');
  EXPECT_EQ(l.GetLinksNumber(), 1);
}

namespace {
void* failingAllocator(std::size_t) { return nullptr; }
}

TEST(PointListDeathTest, OutOfMemoryShowsTheMessageAndExitsWithFailure) {
  // In this style the child process runs the test afresh, and the failing hook is installed only
  // there, so it needs no restoring.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        OVL_list<POINTDFBLOCK> l;
        appendT(l, 1);
        SetNodeAllocator(failingAllocator);
        l.LinksCreatAdd();
      },
      ::testing::ExitedWithCode(1), "内存空间不足！无法添加！");
}

TEST(PointList, FailedAllocationLeavesTheListUnchangedBeforeExit) {
  // The allocation is made before any pointer is touched: with a hook that
  // records the list's state at the moment of the call, nothing has moved yet.
  static OVL_list<POINTDFBLOCK>* watched;
  // Static variables can be used by the lambda without a capture, which keeps it convertible to a
  // plain function pointer.
  static long countAtAllocation;
  static POINTDFBLOCK* tailAtAllocation;
  OVL_list<POINTDFBLOCK> l;
  appendT(l, 1);
  watched = &l;
  tailAtAllocation = nullptr;
  auto recording = [](std::size_t n) -> void* {
    countAtAllocation = watched->GetLinksNumber();
    tailAtAllocation = watched->tail;
    return std::malloc(n);
  };
  NodeAllocator old = SetNodeAllocator(recording);
  POINTDFBLOCK* before = l.tail;
  l.LinksCreatAdd();
  // The hook belongs to no single list, so it is put back before l goes away; later appends would
  // otherwise read a dead list through watched.
  SetNodeAllocator(old);
  // The count is still 1, not 2, when memory is requested.
  EXPECT_EQ(countAtAllocation, 1);
  EXPECT_EQ(tailAtAllocation, before);
}
