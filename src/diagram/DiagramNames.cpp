// DiagramNames.cpp - name binding of the Diagram window's items.
#include "diagram/DiagramNames.h"

#include "core/document/VariableNameCheck.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/FixedText.h"

namespace kyv {

// Joins an item's name with property words into main-block variable names, and takes such names
// apart again. Binding first checks the bare name and each joined name, and only then looks up or
// adds variables, so a name refused by the checks adds none. The shared error state carries a
// refusal from one step to the next.
static constexpr std::size_t kVariableNameCapacity = 30;

// Where the index suffix of a name begins, or its end.
static std::size_t IndexSuffixAt(std::string_view name) {
  // Only a bracket closing at the very end counts: "Tank[3]" gives 4, while "Tank" and "A[1]b"
  // give their full length.
  if (name.empty() || name.back() != ']') return name.size();
  const std::size_t open = name.rfind('[');
  return open == std::string_view::npos ? name.size() : open;
}

std::string BoundVariableName(std::string_view item_name,
                              std::string_view word) {
  const std::size_t at = IndexSuffixAt(item_name);
  std::string name(item_name.substr(0, at));
  name.append(word);
  name.append(item_name.substr(at));
  // The cut takes characters from the end, so a long name loses its index suffix first.
  return CutText(name, kVariableNameCapacity);
}

std::string ItemNameOfVariable(std::string_view var_name,
                               std::string_view word) {
  const std::string upper = UpperAscii(var_name);
  const std::size_t at = upper.rfind(UpperAscii(word));
  // The last occurrence is used, so an item name that itself contains the word stays whole.
  if (at == std::string::npos || word.empty()) return {};
  std::string name(var_name.substr(0, at));
  // "Tank.left[3]" with ".left" gives "Tank" and then "[3]"; what stands between the word and the
  // suffix is dropped.
  name.append(var_name.substr(IndexSuffixAt(var_name)));
  return name;
}

std::int32_t FindOrAddMainVariable(const std::string& name) {
  BlockRec& main = *G().MainBlock;
  const std::int32_t n = GetVarNo(main, name);
  // Adds nothing while an error is set, since the lookup may then have failed for another reason
  // than a missing name.
  if (n > 0 || ErrorNumber() != 0) return n;
  AddVariable(main, name);
  if (ErrorNumber() != 0) return 0;
  return main.NVars;
}

// A dot would make the property words ambiguous, and a "]" that closes
// no "[" is no index: both are characters a name cannot hold.
static char MisplacedCharacter(std::string_view name) {
  if (name.find('.') != std::string_view::npos) return '.';
  // Falls below zero at the first "]" without a partner; a "[" left open passes here.
  int depth = 0;
  for (const char c : name) {
    if (c == '[') ++depth;
    if (c == ']' && --depth < 0) return ']';
  }
  return '\0';
}

bool BindItemName(std::string_view name,
                  std::span<const NameBinding> bindings) {
  if (name.empty()) {
    for (const NameBinding& b : bindings) *b.var_no = 0;
    return true;
  }
  // The zero character means that nothing is misplaced and counts as false.
  if (const char c = MisplacedCharacter(name)) {
    SetError(kErrIllegalName, std::string(1, c));
    return false;
  }
  CheckNameThroughCompiler(name);
  for (const NameBinding& b : bindings) {
    if (ErrorNumber() != 0) return false;
    CheckNameThroughCompiler(BoundVariableName(name, b.word));
  }
  if (ErrorNumber() != 0) return false;
  for (const NameBinding& b : bindings) {
    const std::int32_t n =
        FindOrAddMainVariable(BoundVariableName(name, b.word));
    if (n <= 0) return false;
    *b.var_no = n;
    // Set for a variable found as well as for one just added.
    if (b.hide) VariableAt(*G().MainBlock, n)->Guess = 0.0L;
  }
  return true;
}

}  // namespace kyv
