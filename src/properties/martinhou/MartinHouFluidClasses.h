// MartinHouFluidClasses.h - the pure built-in Martin-Hou fluids and the
// user fluids of .MHE files: constructors only, each storing its fluid's
// record and constants in a MartinHouRefrigerant.
#pragma once

#include <cstdint>

#include "properties/martinhou/MartinHouRefrigerant.h"

namespace kyv {

class R11 : public MartinHouRefrigerant {
 public:
  // Its record (error 215 naming it when there is none) and constants.
  R11();
};

class R12 : public MartinHouRefrigerant {
 public:
  R12();
};

class R13 : public MartinHouRefrigerant {
 public:
  R13();
};

class R14 : public MartinHouRefrigerant {
 public:
  R14();
};

class R22 : public MartinHouRefrigerant {
 public:
  R22();
};

class R114 : public MartinHouRefrigerant {
 public:
  R114();
};

class R500 : public MartinHouRefrigerant {
 public:
  R500();
};

class R502 : public MartinHouRefrigerant {
 public:
  R502();
};

class R134a_MH : public MartinHouRefrigerant {
 public:
  R134a_MH();
};

class Ammonia_MH : public MartinHouRefrigerant {
 public:
  Ammonia_MH();
};

class Propane_MH : public MartinHouRefrigerant {
 public:
  Propane_MH();
};

class R141b : public MartinHouRefrigerant {
 public:
  R141b();
};

class R508B : public MartinHouRefrigerant {
 public:
  R508B();
};

class R1234yf_mh : public MartinHouRefrigerant {
 public:
  R1234yf_mh();
};

class HFE7500 : public MartinHouRefrigerant {
 public:
  HFE7500();
};

// A fluid of a .MHE file, substance `substance_no` (kind 2, above the
// built-in substances): reads the file named in its substance-table entry
// into the record of that number; a file that cannot be read leaves its
// error and no record. No constants beyond the file's: they read -999.
class UserFluid : public MartinHouRefrigerant {
 public:
  explicit UserFluid(std::int32_t substance_no);
};

}  // namespace kyv
