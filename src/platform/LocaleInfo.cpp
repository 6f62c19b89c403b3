// LocaleInfo.cpp - locale separators through a private locale object, so
// the process's C locale (and with it nothing else) is touched.
#include "platform/LocaleInfo.h"

#include <langinfo.h>
#include <locale.h>

#include <string_view>

namespace kyv {

// A multi-byte separator (e.g. a UTF-8 no-break space) is taken as a blank.
static char SingleByte(const char* text, char fallback) {
  if (!text || !*text) return fallback;
  const std::string_view s(text);
  return s.size() == 1 ? s[0] : ' ';
}

LocaleSeparators UserLocaleSeparators() {
  LocaleSeparators result;
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return result;
  result.decimal = SingleByte(nl_langinfo_l(RADIXCHAR, loc), '.');
  result.thousands = SingleByte(nl_langinfo_l(THOUSEP, loc), ' ');
  freelocale(loc);
  return result;
}

}  // namespace kyv
