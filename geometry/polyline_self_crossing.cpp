// Cutting a loop out of a sampled fillet: the first pair of non-adjacent
// segments that meet marks where a later stretch runs back across an earlier one.
#include "segment_crossing.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {
// Segments that share a node, by parameter (nodes with equal t are one point)
// or by identity (so that a parameter that is not a number still skips them).
bool adjacent(const POINTDFBLOCK* o, const POINTDFBLOCK* i) {
  const POINTDFBLOCK* on = o->next;
  const POINTDFBLOCK* in = i->next;
  if (o == i || o == in || on == i) return true;
  return o->t == i->t || o->t == in->t || on->t == i->t || on->t == in->t;
}
}  // namespace

bool swCOMFun0::cvxCheckPolygonSelfIntersect(OVL_list<POINTDFBLOCK>* list) {
  if (list == nullptr) return false;
  list->cur = list->head;
  selfCrossCursor = list->head;
  if (list->head == nullptr || list->head->next == nullptr) return false;

  for (selfCrossCursor = list->head; selfCrossCursor->next != nullptr; selfCrossCursor = selfCrossCursor->next) {
    POINTDFBLOCK* o = selfCrossCursor;
    for (list->cur = list->head; list->cur->next != nullptr; list->cur = list->cur->next) {
      POINTDFBLOCK* i = list->cur;
      if (adjacent(o, i)) continue;
      if (!segmentsIntersect(o->pt, o->next->pt, i->pt, i->next->pt)) continue;

      gearParameter.selfCrossFound = true;
      gearParameter.selfCrossParam1 = o->next->t;
      gearParameter.selfCrossParam2 = i->t;
      // Walk back from the inner segment's first node to the outer one,
      // freeing every node of the loop on the way.
      while (list->cur != nullptr && list->cur != o && list->cur->t != o->t) {
        POINTDFBLOCK* left = list->cur;
        list->cur = left->prev;
        list->LinksDel(left);
      }
      return true;
    }
  }
  return false;
}

}  // namespace OVLib
