// DataFileGases.h - ideal gases whose data come from files: a species of
// the NASA polynomial data file NASA.DAT (NASAGAS) and a gas described by
// a text data file of its own, a user library's .IDG file (JANAFFile).
#pragma once

#include <cstdint>

#include "core/catalog/NasaSpecies.h"
#include "platform/Real.h"
#include "properties/framework/IdealGas.h"
#include "properties/framework/IdealGasData.h"

namespace kyv {

// A species of NASA.DAT. A missing file, a record beyond its end or an
// impossible record is an error of the constructor (374 or 1250).
class NASAGAS : public IdealG {
 public:
  // Reads record `NASAIDNumber` (from 1) of the file.
  explicit NASAGAS(std::int32_t NASAIDNumber);

  // h and s from the record, per kmol or per kg; no offsets are added.
  Real IntCpdt(Real T) override;
  Real IntCpDTdt(Real T) override;
  Real Phase(const PropInfoItems& Value) override;
  Real Enthalpy_formation() override;

  NASARec theNASARec;  // the record as read

 private:
  struct CpHS {
    Real cp;  // [kJ/kmol-K]
    Real h;   // [kJ/kmol]
    Real s;   // [kJ/kmol-K] at 1 bar
  };
  // cp, h and s at `T` [K] from the range that holds it; warns outside
  // the data's range.
  CpHS Compute(Real T);
  bool ReadRecord(std::int32_t number);
  void NASAHeatingValues();
};

// A gas of a data file named by its substance-table entry. The first
// object reads the file and caches the record in the entry; later objects
// copy the cache. Read errors are 355 and 336 of the constructor.
class JANAFFile : public IdealG {
 public:
  explicit JANAFFile(std::int32_t theSubstanceNo);

  Real IntCpdt(Real T) override;
  Real IntCpDTdt(Real T) override;

 private:
  bool ReadIdealGasDataFile();
  void WarnRange(Real T) const;
  Real HyperbolicG(Real T) const;
  Real HyperbolicS(Real T) const;

  AirPropDataRec data_;  // the object's own copy of the record
};

}  // namespace kyv
