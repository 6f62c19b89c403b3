// VarInfoDirective.cpp - applying the $VARINFO settings.
#include "compiler/VarInfoDirective.h"

#include <string>
#include <string_view>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "solver/VariableLimits.h"

namespace kyv {

namespace {

// Characters that make a GUESS, LOWER or UPPER value a number; any other
// first character makes it the name of a variable.
constexpr std::string_view kNumberStarts = "0123456789-";

// One GUESS, LOWER or UPPER setting: its keyword, the words that mean no
// bound and the value they give.
struct ValueSetting {
  std::string_view keyword;
  std::string_view infinite_words[2];
  Real infinite;
};

constexpr ValueSetting kGuessSetting{"GUESS=", {}, 0.0L};
constexpr ValueSetting kLowerSetting{
    "LOWER=", {"-INF", "-INFINITY"}, kUnboundedLower};
constexpr ValueSetting kUpperSetting{
    "UPPER=", {"INF", "INFINITY"}, kUnboundedUpper};

// Show values of the STYLE words.
struct StyleWord {
  std::string_view word;
  std::int32_t show;
};
constexpr StyleWord kStyleWords[] = {
    {"NORMAL", 1}, {"UNDERLINE", 2}, {"BOLD", 3}, {"BOXED", 4}, {"HIDDEN", 0}};

bool IsSeparator(char c) { return c == ' ' || c == G().ArgSeparator; }

// Cuts the first word (up to a blank or argument separator outside square
// brackets, so the indices of a 2-D array name stay with it) off `text`.
std::string SplitFirstWord(std::string& text) {
  text.erase(0, text.find_first_not_of(' '));
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '[') ++depth;
    if (text[i] == ']' && depth > 0) --depth;
    if (depth > 0 || !IsSeparator(text[i])) continue;
    std::string word = text.substr(0, i);
    text.erase(0, i + 1);
    return word;
  }
  std::string word = std::move(text);
  text.clear();
  return word;
}

// The value at `pos`: up to the next blank or argument separator outside
// single quotes.
std::string VarInfoValueText(std::string_view text, std::size_t pos) {
  bool quoted = false;
  std::size_t end = pos;
  for (; end < text.size(); ++end) {
    if (text[end] == '\'') quoted = !quoted;
    if (!quoted && IsSeparator(text[end])) break;
  }
  return std::string(text.substr(pos, end - pos));
}

std::string WithoutQuotes(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c != '\'') out += c;
  return out;
}

// The number of variable `name` of `block`, 0 when none.
std::int32_t FindVariable(const BlockRec& block, std::string_view name) {
  const std::int32_t n = GetVarNo(block, name);
  ClearError();  // a name the block cannot have names no variable
  return n;
}

// The arguments of an entry with the value of each setting found by its
// keyword in their upper-case form.
class VarInfoArguments {
 public:
  explicit VarInfoArguments(std::string args) : args_(std::move(args)) {
    ReplaceAllAnsi(" =", "=", args_);
    ReplaceAllAnsi("= ", "=", args_);
    upper_ = UpperAscii(args_);
  }

  // False when the keyword is absent; `value` is then left alone.
  bool Find(std::string_view keyword, std::string& value) const {
    const std::size_t at = upper_.find(keyword);
    if (at == std::string::npos) return false;
    value = VarInfoValueText(args_, at + keyword.size());
    return true;
  }

 private:
  std::string args_;
  std::string upper_;
};

// A GUESS, LOWER or UPPER setting; false when its value is empty, which
// ends the entry.
bool ApplyValueSetting(const BlockRec& block, const VarInfoArguments& args,
                       const ValueSetting& s, Real& number,
                       std::int32_t& var_link) {
  std::string value;
  if (!args.Find(s.keyword, value)) return true;
  if (value.empty()) return false;
  for (const std::string_view word : s.infinite_words) {
    if (!word.empty() && EqualsNoCase(value, word)) {
      number = s.infinite;
      return true;
    }
  }
  if (kNumberStarts.find(value.front()) == std::string_view::npos) {
    var_link = FindVariable(block, value);
    return true;
  }
  // A value that is no number is stored as the parser leaves it.
  std::int32_t error_pos = 0;
  number = ParseNumberText(value, error_pos);
  return true;
}

DecStyle StyleOfLetter(char letter, DecStyle unchanged) {
  switch (letter) {
    case 'A':
      return DecStyle::Auto;
    case 'E':
      return DecStyle::FloatDecimal;
    case 'F':
      return DecStyle::FixedDecimal;
    case 'G':
      return DecStyle::EngDecimal;
    case 'N':
      return DecStyle::SigFigs;
    case 'T':
      return DecStyle::TimeForm;
    default:
      return unchanged;
  }
}

// DISPLAY: a style letter and a digit count; false when the value is not
// two characters long, which ends the entry. A second character that is
// no digit leaves the digit count.
bool ApplyDisplaySetting(const VarInfoArguments& args, DecForm& form) {
  std::string value;
  if (!args.Find("DISPLAY=", value)) return true;
  value = WithoutQuotes(value);
  if (value.size() != 2) return false;
  form.Style = StyleOfLetter(value[0], form.Style);
  if (IsAsciiDigit(value[1])) form.Digits = value[1] - '0';
  return true;
}

void ApplyStyleSetting(const VarInfoArguments& args, VariableRec& v) {
  std::string value;
  if (!args.Find("STYLE=", value)) return;
  const std::string word = UpperAscii(WithoutQuotes(value));
  for (const StyleWord& s : kStyleWords)
    if (word == s.word) v.Show = s.show;
}

// KEY: a main-program variable that is no key variable yet becomes the
// last one, with the value as its comment.
void ApplyKeySetting(const BlockRec& block, const VarInfoArguments& args,
                     std::int32_t var_no, VariableRec& v) {
  Globals& g = G();
  std::string value;
  if (!args.Find("KEY=", value)) return;
  if (&block != g.MainBlock || v.KeyVarNo != 0) return;
  if (g.KeyVarCount >= kMaxKeyVariables) {
    SetError(kErrKeyVariablesFull, v.Name, std::to_string(kMaxKeyVariables));
    return;
  }
  ++g.KeyVarCount;
  v.KeyVarNo = g.KeyVarCount;
  auto& list = g.KeyVarList;
  if (static_cast<std::int32_t>(list.size()) < g.KeyVarCount)
    list.resize(static_cast<std::size_t>(g.KeyVarCount));
  list[static_cast<std::size_t>(g.KeyVarCount - 1)] = var_no;
  auto& comments = g.KeyVarComments;
  if (static_cast<std::int32_t>(comments.size()) <= var_no)
    comments.resize(static_cast<std::size_t>(var_no) + 1);
  comments[static_cast<std::size_t>(var_no)] = WithoutQuotes(value);
}

// The settings of one variable, in their fixed order.
void ApplySettings(const BlockRec& block, const VarInfoArguments& args,
                   std::int32_t var_no, VariableRec& v) {
  if (!ApplyValueSetting(block, args, kGuessSetting, v.Guess, v.GuessVarNo))
    return;
  if (!ApplyValueSetting(block, args, kLowerSetting, v.Lower, v.LowerVarNo))
    return;
  if (!ApplyValueSetting(block, args, kUpperSetting, v.Upper, v.UpperVarNo))
    return;
  std::string units;
  if (args.Find("UNITS=", units)) {
    v.Units = CutText(WithoutQuotes(units), kNameCapacity);
    v.AutoSetUnits = false;
  }
  if (!ApplyDisplaySetting(args, v.DisplayF)) return;
  ApplyStyleSetting(args, v);
  ApplyKeySetting(block, args, var_no, v);
}

// The block named `uc_name` among the blocks after the main program.
BlockRec* FindBlockAfterMain(std::string_view uc_name) {
  auto& list = G().BlockList;
  for (std::size_t i = 1; i < list.size(); ++i)
    if (list[i]->UCName == uc_name) return list[i].get();
  return nullptr;
}

void ApplyVarInfoEntry(const std::string& entry, BlockRec& in_hand) {
  const std::size_t colon = entry.find(':');
  if (colon == std::string::npos) return;
  BlockRec* found =
      FindBlockAfterMain(std::string_view(entry).substr(0, colon));
  BlockRec& block = found ? *found : in_hand;
  std::string args = entry.substr(colon + 1);
  const std::string name = SplitFirstWord(args);
  const std::int32_t var_no = FindVariable(block, name);
  VariableRec* v = VariableAt(block, var_no);
  if (!v) return;
  ApplySettings(block, VarInfoArguments(std::move(args)), var_no, *v);
}

// The arguments of `entry` behind its block prefix and variable name.
std::string SettingsText(const std::string& entry) {
  const std::size_t colon = entry.find(':');
  if (colon == std::string::npos) return {};
  std::string args = entry.substr(colon + 1);
  SplitFirstWord(args);
  return args;
}

}  // namespace

std::string VarInfoEntryTarget(const std::string& entry,
                               const BlockRec& block) {
  const std::size_t colon = entry.find(':');
  if (colon == std::string::npos) return {};
  const BlockRec* named =
      FindBlockAfterMain(std::string_view(entry).substr(0, colon));
  if (named && named != &block) return {};
  std::string args = entry.substr(colon + 1);
  return UpperAscii(CutText(SplitFirstWord(args), kNameCapacity));
}

void ApplyVarInfoLimits(const std::string& entry, const BlockRec& block,
                        VariableRec& v) {
  const VarInfoArguments args(SettingsText(entry));
  if (!ApplyValueSetting(block, args, kGuessSetting, v.Guess, v.GuessVarNo))
    return;
  if (!ApplyValueSetting(block, args, kLowerSetting, v.Lower, v.LowerVarNo))
    return;
  ApplyValueSetting(block, args, kUpperSetting, v.Upper, v.UpperVarNo);
}

void VarInfoDirective(std::int32_t first) {
  VarInfoDirective(first, *BlockBeingCompiled());
}

void VarInfoDirective(std::int32_t first, BlockRec& block) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const std::vector<std::string>& requests = comp.VarInfoRequests;
  for (std::size_t i = first > 0 ? static_cast<std::size_t>(first - 1) : 0;
       i < requests.size() && !HasError(g); ++i)
    ApplyVarInfoEntry(requests[i], block);
}

}  // namespace kyv
