// CompilerQuirks.h - switches off compiler warnings that are known to be
// false, around the few statements that trigger them.
#pragma once

// GCC 12 at -O1 and above reports -Wrestrict and -Warray-bounds on the
// memcpy inside std::string's assign, insert and operator+ (and once in
// std::vector's insert), and -Wstringop-overflow on the memset of its
// resize, after inlining them into our code: the lengths it assumes
// cannot occur. Wrap the statement that the warning's innermost
// "inlined from" frame of ours names in these two macros; they expand to
// nothing for other compilers and versions, so real warnings still show.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define KYV_GCC12_STRING_WARNINGS_OFF                    \
  _Pragma("GCC diagnostic push")                         \
  _Pragma("GCC diagnostic ignored \"-Wrestrict\"")       \
  _Pragma("GCC diagnostic ignored \"-Warray-bounds\"")   \
  _Pragma("GCC diagnostic ignored \"-Wstringop-overflow\"")
#define KYV_GCC12_STRING_WARNINGS_ON _Pragma("GCC diagnostic pop")
#else
#define KYV_GCC12_STRING_WARNINGS_OFF
#define KYV_GCC12_STRING_WARNINGS_ON
#endif
