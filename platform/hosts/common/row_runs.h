// Rows of a picture as runs [first, end), apart and in order: which rows of
// a shared buffer have been written, so that those that hold no ink any more
// can give their memory back.
#pragma once

#include <utility>
#include <vector>

namespace platform::hosts {

using RowRun = std::pair<int, int>;  // rows [first, end)

class RowRuns {
 public:
  // Rows [first, end) are in the set from now on.
  void Add(int first, int end);
  // The parts of the set outside every run of `inked` (apart and in order)
  // that are at least `minRows` long: taken out of the set and returned.
  // Shorter parts, and every inked row, stay.
  std::vector<RowRun> TakeUninked(const std::vector<RowRun>& inked, int minRows);
  const std::vector<RowRun>& runs() const { return runs_; }

 private:
  std::vector<RowRun> runs_;
};

}  // namespace platform::hosts
