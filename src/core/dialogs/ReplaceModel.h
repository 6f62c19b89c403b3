// ReplaceModel.h - the find-and-replace dialog without its window: its
// texts and options, where a search starts, and the actions it asks of the
// text it searches (the Equations window implements ReplaceTarget).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kyv {

// Search options (bit flags of RTOptions).
enum SearchOption : std::uint32_t {
  stWholeWord = 1u << 0,
  stMatchCase = 1u << 1,
  // The search starts over: the Computational Flow window's first search
  // since the Find dialog came up, which that window takes in place of
  // the two options above.
  stFirstFind = 1u << 2,
};

inline constexpr std::string_view kReplaceCancelCaption = "Cancel";
inline constexpr std::string_view kReplaceDoneCaption = "Done";

class ReplaceModel;

// The text the dialog searches: positions are 0-based character indices.
class ReplaceTarget {
 public:
  virtual ~ReplaceTarget() = default;
  virtual std::int32_t SelStart() const = 0;
  // Characters selected from SelStart; 0 for a bare caret.
  virtual std::int32_t SelLength() const = 0;
  // Moves the selection to an empty one at `pos`.
  virtual void SetSelStart(std::int32_t pos) = 0;
  // Searches from the selection start and selects what it finds.
  virtual bool Find(const std::string& text, std::uint32_t options) = 0;
  // Replaces the selected occurrence, or every one from the selection
  // start when the dialog's doAll is set.
  virtual void Replace(const ReplaceModel& dialog) = 0;
  virtual void Repaint() = 0;
};

class ReplaceModel {
 public:
  // Kept between uses; FindText is shared with the Find dialog.
  std::string FindText;
  std::string ReplaceText;
  std::uint32_t RTOptions = 0;  // SearchOption flags
  bool StartatCursor = true;
  bool isFirstFind = true;
  bool doAll = false;

  // What the controls show; the view mirrors them both ways.
  std::string FindWhat;
  std::string ReplaceWith;
  bool WholeWord = false;
  bool MatchCase = false;
  bool CursorPosRB = true;  // else "Top of file"
  std::string CancelCaption{kReplaceCancelCaption};

  // The dialog comes up: controls from the kept texts and options.
  void FormActivate();
  void FindNextClick(ReplaceTarget& target);
  void ReplaceClick(ReplaceTarget& target);
  void ReplaceAllClick(ReplaceTarget& target);
  // "Top of file" chosen: the next action starts over.
  void TopRBClick() { isFirstFind = true; }
  void CancelClick(ReplaceTarget& target) { target.Repaint(); }

 private:
  // Reads the controls before an action; true on the first action.
  bool GetInfo(ReplaceTarget& target);
};

}  // namespace kyv
