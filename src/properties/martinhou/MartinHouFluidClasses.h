// MartinHouFluidClasses.h - the pure built-in Martin-Hou fluids and the
// user fluids of .MHE files: constructors only, each storing its fluid's
// record and constants in an R11.
#pragma once

#include <cstdint>

#include "properties/martinhou/MartinHouRefrigerant.h"

namespace kyv {

class R12 : public R11 {
 public:
  R12();
};

class R13 : public R11 {
 public:
  R13();
};

class R14 : public R11 {
 public:
  R14();
};

class R22 : public R11 {
 public:
  R22();
};

class R114 : public R11 {
 public:
  R114();
};

class R500 : public R11 {
 public:
  R500();
};

class R502 : public R11 {
 public:
  R502();
};

class R134a_MH : public R11 {
 public:
  R134a_MH();
};

class Ammonia_MH : public R11 {
 public:
  Ammonia_MH();
};

class Propane_MH : public R11 {
 public:
  Propane_MH();
};

class R141b : public R11 {
 public:
  R141b();
};

class R508B : public R11 {
 public:
  R508B();
};

class R1234yf_mh : public R11 {
 public:
  R1234yf_mh();
};

class HFE7500 : public R11 {
 public:
  HFE7500();
};

// A fluid of a .MHE file, substance `substance_no` (kind 2, above the
// built-in substances): reads the file named in its substance-table entry
// into the record of that number; a file that cannot be read leaves its
// error and no record. No constants beyond the file's: they read -999.
class UserFluid : public R11 {
 public:
  explicit UserFluid(std::int32_t substance_no);
};

}  // namespace kyv
