// LocaleInfo.h - the number separators of the user's locale, read once at
// start-up without changing the process's C locale.
#pragma once

namespace kyv {

struct LocaleSeparators {
  char decimal = '.';    // the radix character
  char thousands = ',';  // the digit-group separator, ' ' when none
};

// Separators of the locale the environment names (LC_ALL, LC_NUMERIC,
// LANG); the C locale's when none is usable.
LocaleSeparators UserLocaleSeparators();

}  // namespace kyv
