// FormatRuns.cpp - run lists of the equation editor's character formats.
#include "windows/FormatRuns.h"

#include <algorithm>
#include <iterator>

namespace kyv {

// Keeps the character formats and highlights of a text as sorted runs that do not overlap, each
// covering Start up to but not including Stop. Black plain text is stored as no run at all, so a
// gap means the default format. ApplyFormat and ApplyHighlight cut and rebuild the runs of a
// range, and ShiftRuns moves them along after a text edit. The binary searches rely on the sorted
// order.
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
  // The `<=` takes in a run that begins exactly at `stop`, so PushRun can join it to the new
  // format.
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
    // A gap holds default text and must be formatted too. Making 0..8 bold over a red run 2..5
    // gives bold 0..2, red bold 2..5 and, after the loop, bold 5..8.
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

// Finds the first run that ends after `pos`; if that run starts later, `pos` lies in a gap and a
// one-character default run is returned.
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
  // Kept runs are written back over the same vector; `out` never gets ahead of `it`, so nothing
  // unread is overwritten.
  auto out = it;
  for (; it != runs.end(); ++it) {
    Run r = *it;
    if (r.Start >= end) {
      r.Start += delta;
      r.Stop += delta;
    } else if (r.Start < pos && r.Stop > end) {
      r.Stop += delta;  // the edit lies inside the run
    } else {
      // The edit cuts the run's head, its tail or the whole of it. With pos 5, 4 removed and 1
      // inserted, run 3..6 becomes 3..5, run 6..12 becomes 6..9, and run 6..8 comes out as 6..5
      // and is dropped.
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
  // With red 0..4, green 4..6 and red 6..9, replacing the green part by 3 characters leaves red
  // 0..4 and 7..10, joined here to 0..10.
  if (before->Stop == pos && after->Start == pos + inserted &&
      SameFormat(*before, *after)) {
    before->Stop = after->Stop;
    runs.erase(after);
  }
}

// Highlights are only shifted: text put between two of them takes neither colour, though a run
// around the edit still grows.
void ShiftRuns(std::vector<HighlightRun>& runs, std::int32_t pos,
               std::int32_t removed, std::int32_t inserted) {
  ShiftRunList(runs, pos, removed, inserted);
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
  // Colours 0 and 0xFFFFFF clear the range: its old pieces are already cut out and nothing
  // replaces them.
  if (colour != 0 && colour != 0xFFFFFF) out.push_back({start, stop, colour});
  // The new run was appended last, and the joining below compares neighbours only, so order comes
  // first.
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
