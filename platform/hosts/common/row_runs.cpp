/*
 * Maintains a set of rows as sorted, separate runs and takes long stretches without ink out of it.
 * Add rebuilds the list with the new run merged in, and TakeUninked rebuilds what stays through
 * Add, so short and inked neighbours join again.
 */
#include "platform/hosts/common/row_runs.h"

#include <algorithm>

namespace platform::hosts {

void RowRuns::Add(int first, int end) {
  if (end <= first) return;
  std::vector<RowRun> out;
  out.reserve(runs_.size() + 1);
  bool placed = false;
  for (const auto& run : runs_) {
    // Strict, so that touching runs merge: adding [5, 8) to [0, 5) gives [0, 8).
    if (run.second < first) {
      out.push_back(run);
    } else if (run.first > end) {
      if (!placed) out.emplace_back(first, end);
      placed = true;
      out.push_back(run);
    } else {
      // Overlapping or touching: one run.
      first = std::min(first, run.first);
      end = std::max(end, run.second);
    }
  }
  if (!placed) out.emplace_back(first, end);
  runs_.swap(out);
}

std::vector<RowRun> RowRuns::TakeUninked(const std::vector<RowRun>& inked, int minRows) {
  std::vector<RowRun> taken;
  RowRuns kept;
  auto part = [&](int first, int end) {
    if (end <= first) return;
    if (end - first >= minRows) {
      taken.emplace_back(first, end);
    } else {
      kept.Add(first, end);
    }
  };
  for (const auto& [first, end] : runs_) {
    int at = first;
    for (const auto& [inkFirst, inkEnd] : inked) {
      if (inkEnd <= at || inkFirst >= end) continue;
      // With run [0, 100), ink [40, 50) and minRows 45, [0, 40) is too short and stays, while [50,
      // 100) is taken.
      part(at, inkFirst);
      kept.Add(std::max(at, inkFirst), std::min(end, inkEnd));
      at = std::min(end, inkEnd);
    }
    part(at, end);
  }
  runs_.swap(kept.runs_);
  return taken;
}

}  // namespace platform::hosts
