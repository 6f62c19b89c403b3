// FormatRunsTest.cpp - many edits shifting the editor's runs at once agree
// with the same edits made one by one from the last to the first: the
// highlights exactly, the display formats on every character but those of
// the inserted texts (which may or may not take the format around them).
#include "editor/FormatRuns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// Touching runs of one format joined, as the run lists keep them.
std::vector<FormatRun> Merged(const std::vector<FormatRun>& runs) {
  std::vector<FormatRun> out;
  for (const FormatRun& r : runs) {
    if (!out.empty() && out.back().Stop == r.Start &&
        out.back().Colour == r.Colour && out.back().Style == r.Style) {
      out.back().Stop = r.Stop;
      continue;
    }
    out.push_back(r);
  }
  return out;
}

// The colour of each character of a text of `length` characters.
std::vector<std::int32_t> Colours(const std::vector<FormatRun>& runs,
                                  int length) {
  std::vector<std::int32_t> c(static_cast<std::size_t>(length), 0);
  for (const FormatRun& r : runs)
    for (int i = r.Start; i < r.Stop && i < length; ++i)
      c[static_cast<std::size_t>(i)] = r.Colour;
  return c;
}

std::string Describe(const std::vector<std::int32_t>& at, int removed,
                     int inserted) {
  std::string s = "removed " + std::to_string(removed) + " inserted " +
                  std::to_string(inserted) + " at";
  for (std::int32_t p : at) s += " " + std::to_string(p);
  return s;
}

// A brute-force oracle over small random cases: touching and adjacent
// edits, runs that start, end or lie inside removed ranges.
TEST(FormatRuns, ShiftRunsAllAgreesWithSingleEditsFromTheBack) {
  std::mt19937 rng(42);
  for (int trial = 0; trial < 3000; ++trial) {
    const int length = 30;
    std::vector<FormatRun> runs;
    std::vector<HighlightRun> highlights;
    for (int p = 0; p < length;) {
      const int gap = static_cast<int>(rng() % 3);
      const int size = 1 + static_cast<int>(rng() % 4);
      if (p + gap + size > length) break;
      const int colour = 1 + static_cast<int>(rng() % 2);
      runs.push_back({p + gap, p + gap + size, colour, kStylePlain});
      highlights.push_back({p + gap, p + gap + size, colour});
      p += gap + size;
    }
    runs = Merged(runs);
    const int removed = 1 + static_cast<int>(rng() % 3);
    const int inserted = static_cast<int>(rng() % 4);
    std::vector<std::int32_t> at;
    for (int p = static_cast<int>(rng() % 3); p + removed <= length;
         p += removed + static_cast<int>(rng() % 4))
      at.push_back(p);
    std::vector<FormatRun> one_by_one = runs;
    std::vector<HighlightRun> highlights_one_by_one = highlights;
    for (auto it = at.rbegin(); it != at.rend(); ++it) {
      ShiftRuns(one_by_one, *it, removed, inserted);
      ShiftRuns(highlights_one_by_one, *it, removed, inserted);
    }
    ShiftRunsAll(runs, at, removed, inserted);
    ShiftRunsAll(highlights, at, removed, inserted);
    const int new_length =
        length + static_cast<int>(at.size()) * (inserted - removed);
    std::vector<std::int32_t> bulk = Colours(runs, new_length);
    std::vector<std::int32_t> single = Colours(one_by_one, new_length);
    for (std::size_t e = 0; e < at.size(); ++e) {
      const int from = at[e] + static_cast<int>(e) * (inserted - removed);
      for (int i = from; i < from + inserted; ++i)
        bulk[static_cast<std::size_t>(i)] = single[static_cast<std::size_t>(i)] =
            -1;
    }
    ASSERT_EQ(bulk, single) << Describe(at, removed, inserted);
    ASSERT_EQ(runs, Merged(runs)) << "runs stay joined";
    ASSERT_EQ(highlights, highlights_one_by_one)
        << Describe(at, removed, inserted);
  }
}

}  // namespace
}  // namespace kyv
