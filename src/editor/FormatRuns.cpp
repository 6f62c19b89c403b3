// FormatRuns.cpp - run lists of the equation editor's character formats.
#include "editor/FormatRuns.h"

#include <algorithm>
#include <iterator>

namespace kyv {

static bool IsDefault(const FormatRun& r) {
  return r.Colour == 0 && r.Style == kStylePlain;
}

static bool SameFormat(const FormatRun& a, const FormatRun& b) {
  return a.Colour == b.Colour && a.Style == b.Style;
}

// Appends `r` to `out`, joining it to the last run when they touch and
// agree, and dropping black plain pieces.
static void PushRun(std::vector<FormatRun>& out, const FormatRun& r) {
  if (r.Start >= r.Stop || IsDefault(r)) return;
  if (!out.empty() && out.back().Stop == r.Start && SameFormat(out.back(), r)) {
    out.back().Stop = r.Stop;
    return;
  }
  out.push_back(r);
}

void ApplyFormat(std::vector<FormatRun>& runs, std::int32_t start,
                 std::int32_t stop, std::int32_t length,
                 std::optional<std::int32_t> colour,
                 std::optional<std::uint8_t> style) {
  start = std::clamp(start, 0, length);
  stop = std::clamp(stop, 0, length);
  if (start >= stop) return;
  auto changed = [&](FormatRun r) {
    if (colour) r.Colour = *colour;
    if (style) r.Style = *style;
    return r;
  };
  // Runs that touch start..stop, one on each side included for merging.
  auto first = std::lower_bound(
      runs.begin(), runs.end(), start,
      [](const FormatRun& r, std::int32_t at) { return r.Stop < at; });
  auto last = std::lower_bound(
      first, runs.end(), stop,
      [](const FormatRun& r, std::int32_t at) { return r.Start <= at; });
  std::vector<FormatRun> out;
  std::int32_t at = start;  // changed up to here
  for (auto it = first; it != last; ++it) {
    const FormatRun& r = *it;
    if (r.Start < start) PushRun(out, {r.Start, start, r.Colour, r.Style});
    const std::int32_t from = std::max(r.Start, start);
    const std::int32_t to = std::min(r.Stop, stop);
    if (at < from) {
      PushRun(out, changed({at, from, 0, kStylePlain}));
      at = from;
    }
    if (from < to) {
      PushRun(out, changed({from, to, r.Colour, r.Style}));
      at = to;
    }
    if (r.Stop > stop) PushRun(out, {stop, r.Stop, r.Colour, r.Style});
  }
  if (at < stop) PushRun(out, changed({at, stop, 0, kStylePlain}));
  const auto index = std::distance(runs.begin(), first);
  runs.erase(first, last);
  runs.insert(runs.begin() + index, out.begin(), out.end());
}

FormatRun FormatAt(const std::vector<FormatRun>& runs, std::int32_t pos) {
  auto it = std::upper_bound(
      runs.begin(), runs.end(), pos,
      [](std::int32_t at, const FormatRun& r) { return at < r.Stop; });
  if (it != runs.end() && it->Start <= pos) return *it;
  return {pos, pos + 1, 0, kStylePlain};
}

template <typename Run>
static void ShiftRunList(std::vector<Run>& runs, std::int32_t pos,
                         std::int32_t removed, std::int32_t inserted) {
  const std::int32_t end = pos + removed;
  const std::int32_t delta = inserted - removed;
  // Runs that end at or before pos keep their place.
  auto it = std::upper_bound(
      runs.begin(), runs.end(), pos,
      [](std::int32_t at, const Run& r) { return at < r.Stop; });
  auto out = it;
  for (; it != runs.end(); ++it) {
    Run r = *it;
    if (r.Start >= end) {
      r.Start += delta;
      r.Stop += delta;
    } else if (r.Start < pos && r.Stop > end) {
      r.Stop += delta;  // the edit lies inside the run
    } else {
      r.Start = r.Start < pos ? r.Start : pos + inserted;
      r.Stop = r.Stop > end ? r.Stop + delta : std::min(r.Stop, pos);
      if (r.Start >= r.Stop) continue;
    }
    *out++ = r;
  }
  runs.erase(out, runs.end());
}

void ShiftRuns(std::vector<FormatRun>& runs, std::int32_t pos,
               std::int32_t removed, std::int32_t inserted) {
  ShiftRunList(runs, pos, removed, inserted);
  // Text put between two characters of one format takes that format.
  auto after = std::lower_bound(
      runs.begin(), runs.end(), pos + inserted,
      [](const FormatRun& r, std::int32_t at) { return r.Start < at; });
  if (after == runs.begin() || after == runs.end()) return;
  auto before = std::prev(after);
  if (before->Stop == pos && after->Start == pos + inserted &&
      SameFormat(*before, *after)) {
    before->Stop = after->Stop;
    runs.erase(after);
  }
}

void ShiftRuns(std::vector<HighlightRun>& runs, std::int32_t pos,
               std::int32_t removed, std::int32_t inserted) {
  ShiftRunList(runs, pos, removed, inserted);
}

// Where the edits at `at` (see ShiftRunsAll) take a run's first character
// `p`: behind the text inserted by the last edit at or before p, which
// every earlier edit shifts by inserted - removed.
static std::int32_t MapStart(const std::vector<std::int32_t>& at,
                             std::int32_t removed, std::int32_t inserted,
                             std::int32_t p) {
  const auto j = std::upper_bound(at.begin(), at.end(), p) - at.begin() - 1;
  if (j < 0) return p;
  const std::int32_t pos = at[static_cast<std::size_t>(j)];
  return pos + inserted + std::max(0, p - (pos + removed)) +
         static_cast<std::int32_t>(j) * (inserted - removed);
}

// Where they take a run's end `p`: an end inside a removed range moves to
// the range's start, and so on back through ranges that touch.
static std::int32_t MapStop(const std::vector<std::int32_t>& at,
                            std::int32_t removed, std::int32_t inserted,
                            std::int32_t p) {
  auto j = std::lower_bound(at.begin(), at.end(), p) - at.begin() - 1;
  if (j < 0) return p;
  const std::int32_t delta = inserted - removed;
  std::int32_t pos = at[static_cast<std::size_t>(j)];
  if (p > pos + removed) return p + static_cast<std::int32_t>(j + 1) * delta;
  std::int32_t v = pos;
  for (--j; j >= 0 && v == at[static_cast<std::size_t>(j)] + removed; --j)
    v = at[static_cast<std::size_t>(j)];
  return v + static_cast<std::int32_t>(j + 1) * delta;
}

static bool SameFormat(const HighlightRun& a, const HighlightRun& b) {
  return a.Colour == b.Colour;
}

// Whether a run whose end was `stop` before the edits and a run that the
// edits start at `start` are the two sides of an edit's inserted text,
// which then takes their format (as ShiftRuns does edit by edit). The
// first run ends at edit e's position while edit e is made when `stop` is
// that position or lies in e's removed range, or in a range that touches
// it from behind.
static bool AroundInsertion(const std::vector<std::int32_t>& at,
                            std::int32_t removed, std::int32_t inserted,
                            std::int32_t stop, std::int32_t start) {
  auto e = std::lower_bound(at.begin(), at.end(), stop) - at.begin();
  const auto n = static_cast<std::ptrdiff_t>(at.size());
  if (e == n || at[static_cast<std::size_t>(e)] != stop) {
    --e;
    if (e < 0 || stop > at[static_cast<std::size_t>(e)] + removed)
      return false;
  }
  const std::int32_t delta = inserted - removed;
  for (; e >= 0; --e) {
    const std::int32_t pos = at[static_cast<std::size_t>(e)];
    if (start == pos + inserted + static_cast<std::int32_t>(e) * delta)
      return true;
    if (e == 0 || at[static_cast<std::size_t>(e - 1)] + removed != pos)
      return false;
  }
  return false;
}

template <typename Run>
static void ShiftRunListAll(std::vector<Run>& runs,
                            const std::vector<std::int32_t>& at,
                            std::int32_t removed, std::int32_t inserted,
                            bool join_insertions) {
  if (at.empty() || runs.empty()) return;
  std::vector<Run> out;
  out.reserve(runs.size());
  Run cur = runs.front();
  std::int32_t cur_stop = 0;  // cur's last part's end before the edits
  bool have = false;
  for (const Run& x : runs) {
    Run r = x;
    r.Start = MapStart(at, removed, inserted, x.Start);
    r.Stop = MapStop(at, removed, inserted, x.Stop);
    if (r.Start >= r.Stop) continue;  // removed with the text it covered
    if (have && join_insertions && SameFormat(cur, r) &&
        AroundInsertion(at, removed, inserted, cur_stop, r.Start)) {
      cur.Stop = r.Stop;
      cur_stop = x.Stop;
      continue;
    }
    if (have) out.push_back(cur);
    cur = r;
    cur_stop = x.Stop;
    have = true;
  }
  if (have) out.push_back(cur);
  runs = std::move(out);
}

void ShiftRunsAll(std::vector<FormatRun>& runs,
                  const std::vector<std::int32_t>& positions,
                  std::int32_t removed, std::int32_t inserted) {
  ShiftRunListAll(runs, positions, removed, inserted,
                  /*join_insertions=*/true);
  // Runs of one format that now touch become one.
  std::vector<FormatRun> merged;
  merged.reserve(runs.size());
  for (const FormatRun& r : runs) {
    if (!merged.empty() && merged.back().Stop == r.Start &&
        SameFormat(merged.back(), r)) {
      merged.back().Stop = r.Stop;
      continue;
    }
    merged.push_back(r);
  }
  runs = std::move(merged);
}

void ShiftRunsAll(std::vector<HighlightRun>& runs,
                  const std::vector<std::int32_t>& positions,
                  std::int32_t removed, std::int32_t inserted) {
  ShiftRunListAll(runs, positions, removed, inserted,
                  /*join_insertions=*/false);
}

void ApplyHighlight(std::vector<HighlightRun>& runs, std::int32_t start,
                    std::int32_t stop, std::int32_t colour) {
  if (start >= stop) return;
  std::vector<HighlightRun> out;
  out.reserve(runs.size() + 2);
  for (const HighlightRun& r : runs) {
    if (r.Stop <= start || r.Start >= stop) {
      out.push_back(r);
      continue;
    }
    // The parts of an overlapped run outside the range stay.
    if (r.Start < start) out.push_back({r.Start, start, r.Colour});
    if (r.Stop > stop) out.push_back({stop, r.Stop, r.Colour});
  }
  if (colour != 0 && colour != 0xFFFFFF) out.push_back({start, stop, colour});
  std::sort(out.begin(), out.end(),
            [](const HighlightRun& a, const HighlightRun& b) {
              return a.Start < b.Start;
            });
  runs.clear();
  for (const HighlightRun& r : out) {
    if (!runs.empty() && runs.back().Stop == r.Start &&
        runs.back().Colour == r.Colour) {
      runs.back().Stop = r.Stop;
      continue;
    }
    runs.push_back(r);
  }
}

}  // namespace kyv
