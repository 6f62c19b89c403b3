// DiagramHitIndex.h - a uniform grid of buckets over the drawing objects of
// one Diagram window, so that a hit test looks only at the objects whose
// reach covers the point's bucket. The answers, and what a test writes into
// the objects, are those of the walk over every object; the index only
// holds list positions, and is rebuilt when the list it was built over
// has moved or changed its length, or after Invalidate.
#pragma once

#include <cstdint>
#include <vector>

#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramHitTest.h"

namespace kyv {

class ObjectHitIndex {
 public:
  // Places, sizes or points of the objects changed: the next test rebuilds.
  void Invalidate() { valid_ = false; }

 private:
  friend std::int32_t OnObject(DiagramSelection&, Point32, bool, HitKeys,
                               bool, ObjectHitIndex&);
  void Build(std::int32_t window_no);
  bool Current(std::int32_t window_no) const;
  // Positions that may hold `p`, in ascending order.
  const std::vector<std::uint32_t>* Bucket(Point32 p) const;


  bool valid_ = false;
  std::int32_t window_no_ = 0;
  const void* list_data_ = nullptr;
  std::size_t list_size_ = 0;
  Point32 origin_;
  std::int32_t cell_ = 64;  // [px]
  std::int32_t columns_ = 0;
  std::int32_t rows_ = 0;
  std::vector<std::vector<std::uint32_t>> cells_;
  std::vector<std::uint32_t> wide_;  // tested at every point
  // Per list position: a polyline's bounds as its test stores them in
  // theRect; polylines whose rectangle or point may differ from what a
  // missed test leaves (all of them after a build, then those tested or
  // hit), each once.
  std::vector<SmallRect> poly_bounds_;
  std::vector<std::uint32_t> dirty_;
  std::vector<std::uint8_t> in_dirty_;
  void MarkDirty(std::uint32_t k) {
    if (in_dirty_[k]) return;
    in_dirty_[k] = 1;
    dirty_.push_back(k);
  }
};

// OnObject through `index`: the same answer and the same changes to the
// objects and the selection as the walk over every object.
std::int32_t OnObject(DiagramSelection& sel, Point32 p, bool do_clear,
                      HitKeys keys, bool run_mode, ObjectHitIndex& index);

}  // namespace kyv
