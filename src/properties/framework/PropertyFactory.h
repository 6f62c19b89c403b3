// PropertyFactory.h - turns a substance number into its property object,
// and swaps an equation's object for that of a fluid named at run time.
#pragma once

#include <cstdint>
#include <memory>

#include "core/model/ProgramTablesArea.h"
#include "properties/framework/PropertyObject.h"

namespace kyv {

struct EquationRec;

// The object of substance `substance_no` (0..1000) with SubstanceNo,
// HelpContext and the entry's in-use mark set; null for a number outside
// 0..1000, and null with error 1240 for a substance whose properties this
// version does not have yet.
std::unique_ptr<PropertyObject> CreatePropertyObject(std::int32_t substance_no);

// Makes `creator` the class of substance `substance_no` (1..1000) for
// CreatePropertyObject: the hook by which the layers above the framework
// add their fluids.
void RegisterPropertyClass(std::int32_t substance_no,
                           PropertyClassCreator creator);

// Makes `creator` the class of the kind-2 entries after the built-in
// substances (fluid files) for CreatePropertyObject.
void RegisterFluidFileClass(FluidFileClassCreator creator);

// Replaces `object`, which must sit in `eqn`'s chain, by the object of the
// fluid named by string value `string_no` (found in the substance table,
// else among the table-stored solids and liquids, whose list position
// becomes its ExternalStrNo, else among the NASA species, which are added
// to the substance table); the new object
// keeps the input codes and the call's token. On success `object` points
// to the new object and the old one is freed. On failure the error is set
// (29 unknown name, 375 table full, 353 not in the chain, or the factory's)
// and nothing changes.
void ChangeFluidByName(std::int32_t string_no, EquationRec& eqn,
                       PropertyObject*& object);

// The substance number of `upper_name` (trimmed, upper case), adding a
// NASA species to the substance table when the data base holds it; -1 with
// error 29 (or 375, or the data file's error) when it names nothing.
std::int32_t FindOrAddSubstance(const std::string& upper_name);

}  // namespace kyv
