// FindModel.h - the Find dialog without its window: which controls it shows
// for the window it searches, where a search starts, and the search text it
// shares with the find-and-replace dialog.
#pragma once

#include "core/dialogs/ReplaceModel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kyv {

// Window kinds the dialog searches (their Tag).
inline constexpr std::int32_t kFindInEquations = 1;
inline constexpr std::int32_t kFindInResiduals = 3;
inline constexpr std::int32_t kFindInCompFlow = 14;
inline constexpr std::int32_t kFindInMacro = 99;

// The Equations window takes at most this many characters of search text.
inline constexpr std::size_t kEquationsFindCapacity = 255;

inline constexpr std::string_view kFindWhatCaption = "Fi&nd what:";
inline constexpr std::string_view kFindVariableCaption = "Variable:";

class FindModel {
 public:
  // `shared` holds the search text (its FindText), which every search
  // leaves for the find-and-replace dialog and Search > Next too.
  explicit FindModel(ReplaceModel& shared) : shared_(shared) {}

  const std::string& FindText() const { return shared_.FindText; }

  // Kept between uses.
  std::uint32_t RTOptions = 0;  // SearchOption flags of the last search
  bool StartatCursor = true;    // the last search started at the cursor
  // No search since the dialog came up or "Top of file" was chosen.
  bool IsFirstFind = true;
  std::int32_t WindowTag = kFindInEquations;  // the window searched

  // What the controls show; the view mirrors them both ways.
  std::string FindWhat;
  std::string FindWhatCaption{kFindWhatCaption};
  bool WholeWord = false;
  bool MatchCase = false;
  bool CursorPosRB = true;  // else "Top of file"
  bool WholeWordShown = true;
  bool MatchCaseShown = true;
  bool StartAtShown = true;  // the "Start at" group
  std::string CancelCaption{kReplaceCancelCaption};

  // The dialog comes up for WindowTag: controls from the kept text and
  // options, less what that window does not use.
  void FormActivate();
  // Searches `target`, the window of WindowTag, from where the options say.
  void FindNextClick(ReplaceTarget& target);
  // "Top of file" chosen: the next search starts at the top.
  void TopRBClick() { IsFirstFind = true; }

 private:
  ReplaceModel& shared_;
};

}  // namespace kyv
