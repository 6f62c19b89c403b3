// DiagramNames.h - binding an item's properties by the name the user
// gives it: the name and a property word make a main-block variable
// ("Tank[3]" and ".left" make "Tank.left[3]"), and a dialog finds the
// name again from the variable of its first binding.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kyv {

// The variable of property `word` (".left", ".hide" ...) of an item named
// `item_name`: the index suffix moves behind the word; cut to a name's
// 30 characters.
std::string BoundVariableName(std::string_view item_name,
                              std::string_view word);

// The item name in `var_name` cut at `word` (any letter case), keeping
// the index suffix; empty when the name holds no such word.
std::string ItemNameOfVariable(std::string_view var_name,
                               std::string_view word);

// The number of main-block variable `name`, added when missing; 0 on an
// error.
std::int32_t FindOrAddMainVariable(const std::string& name);

// One bindable property: its word and the field that holds its number.
struct NameBinding {
  std::string_view word;
  std::int32_t* var_no = nullptr;
  bool hide = false;  // a hide variable: its guess becomes 0
};

// Binds every property to the main-block variable of `name`, found or
// added. An empty name sets every number to 0. A name with a dot or a "]"
// closing no "[", or one the compiler refuses, sets the compiler's error
// and changes nothing.
[[nodiscard]] bool BindItemName(std::string_view name,
                                std::span<const NameBinding> bindings);

}  // namespace kyv
