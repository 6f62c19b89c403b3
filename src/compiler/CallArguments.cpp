// CallArguments.cpp - the argument scanner of calls.
#include "compiler/CallArguments.h"

#include "compiler/ArrayRanges.h"
#include "compiler/CompilerSupport.h"
#include "compiler/EquationOperands.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Routines.h"
#include "core/model/SettingsArea.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"

namespace kyv {

// Counts the arguments of one call in a single pass that starts behind its "(". ArgumentScan::Run
// sends quotes, brackets and separators to their own steps, which share the depth, the bracket
// level and the caller's CallScanRec. FindWordStart gives the start of an array name when its
// bracket opens, so that the whole X[a..b] can be cut out and expanded when the bracket closes.
// The text changes only where a quoted first argument is taken out.
std::size_t FindWordStart(std::string_view text, std::size_t pos) {
  if (pos == 0) {
    SetError(kErrSyntax);
    return 0;
  }
  for (std::size_t k = pos; k-- > 0;)
    if (IsDelimiter(text[k])) return k + 1;
  return 0;
}

namespace {

class ArgumentScan {
 public:
  ArgumentScan(std::string& text, bool quoted_first, FunctionRefRec* ref,
               CallScanRec& state)
      : text_(text), quoted_first_(quoted_first), ref_(ref), state_(state) {}

  std::int32_t Run(std::size_t open) {
    SettingsArea& g = SettingsState();
    state_ = CallScanRec{};
    const char sep = g.ArgSeparator;
    for (std::size_t i = open + 1; i < text_.size() && !HasError(); ++i) {
      const char c = text_[i];
      if (c == '\'') {
        Quote(i);
      } else if (c == '(') {
        ++depth_;
      } else if (c == ')') {
        // The call's own "(" is level 1, so the matching ")" brings the depth to 0. In F(A,G(B,C))
        // the second separator stands at depth 2 and is not counted: the result is 2.
        if (--depth_ == 0) {
          state_.Close = i;
          EndArgument();
          break;
        }
      } else if (c == '[') {
        OpenBracket(i);
      } else if (c == ']') {
        CloseBracket(i);
      } else if (c == sep && depth_ == 1 && brackets_ == 0) {
        Separator(i);
      }
    }
    if (HasError()) return 0;
    if (depth_ != 0) {
      SetError(kErrUnmatchedParens);
      return 0;
    }
    // A list emptied by taking out its quoted argument holds none.
    if (state_.Close == open + 1) return 0;
    return separators_ + 1 + extra_elements_;
  }

 private:
  void Quote(std::size_t& i) {
    const std::size_t close = text_.find('\'', i + 1);
    if (close == std::string::npos) {
      SetError(kErrMissingQuote);
      return;
    }
    const bool first_argument = separators_ == 0 && depth_ == 1;
    if (!quoted_first_ || !first_argument || state_.StringNo != 0) {
      // Jumping to the closing quote hides separators, parentheses and brackets inside the text
      // from the scan.
      i = close;
      return;
    }
    state_.StringNo = StoreStringValue(text_.substr(i + 1, close - i - 1));
    std::size_t cut_end = close + 1;
    if (cut_end < text_.size() &&
        text_[cut_end] == SettingsState().ArgSeparator)
      ++cut_end;
    text_.erase(i, cut_end - i);
    // The character behind the cut now stands at `i`, and the loop's ++i must land on it.
    // F('abc',X) becomes F(X), and the cut separator is not counted, so the result is 1.
    --i;
  }

  void OpenBracket(std::size_t i) {
    if (brackets_++ > 0) return;
    name_start_ = FindWordStart(text_, i);
    if (state_.FirstBracket == std::string::npos) state_.FirstBracket = i;
  }

  // A range X[a..b] counts as its elements.
  void CloseBracket(std::size_t i) {
    // Without `ref` a range is not expanded and counts as one argument.
    if (brackets_ == 0 || --brackets_ > 0 || !ref_) return;
    std::string name = text_.substr(name_start_, i - name_start_ + 1);
    if (name.find("..") == std::string::npos) return;
    const std::string written = name;
    ReplaceAllAnsi("..", std::string(1, kRangeMark), name);
    ArgumentList list;
    ExpandRangeToList(name, list);
    if (HasError() || list.empty()) return;
    // The first element carries the range as written: the formatted
    // equations show it in place of the elements.
    AddFuncRefArgument(*ref_, StoreStringValue(written));
    for (std::size_t k = 1; k < list.size(); ++k) AddFuncRefArgument(*ref_, -1);
    // EndArgument's count already holds one element: a range of three adds 2 here and leaves three
    // entries in `ref`.
    extra_elements_ += static_cast<std::int32_t>(list.size()) - 1;
    recorded_ = true;
  }

  void Separator(std::size_t i) {
    ++separators_;
    state_.LastSeparator = i;
    const bool string_var = text_[i - 1] == '$' ||
                            text_.substr(0, i).find("$[") != std::string::npos;
    if (separators_ == 1 && quoted_first_ && state_.StringNo == 0 && string_var)
      state_.StringNo = -1;
    EndArgument();
  }

  // Runs at a separator of the call and at its ")". A range has made its own entries by then, so
  // only the flag is reset for the next argument.
  void EndArgument() {
    if (ref_ && !recorded_) AddFuncRefArgument(*ref_, 0);
    recorded_ = false;
  }

  std::string& text_;
  bool quoted_first_;
  FunctionRefRec* ref_;
  CallScanRec& state_;
  int depth_ = 1;
  int brackets_ = 0;
  std::size_t name_start_ = 0;
  std::int32_t separators_ = 0;
  std::int32_t extra_elements_ = 0;
  bool recorded_ = false;  // the current argument was recorded as a range
};

}  // namespace

std::int32_t ScanCallArguments(std::string& text, std::size_t open,
                               bool quoted_first, FunctionRefRec* ref,
                               CallScanRec& state) {
  ArgumentScan scan(text, quoted_first, ref, state);
  return scan.Run(open);
}

}  // namespace kyv
