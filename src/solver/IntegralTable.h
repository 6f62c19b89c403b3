// IntegralTable.h - the Integral table during a calculation: sizing it for
// an integration, writing its rows at the output interval (interpolated
// between the solver's steps) or at every step, and reading values back
// for INTEGRALVALUE.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

struct BlockRec;
struct IntegralSlot;
struct MultipleTableRec;

// Rows a table starts with under an automatic step, and by how many rows
// a full table grows.
inline constexpr std::int32_t kIntegralTableRowsAuto = 1000;
inline constexpr std::int32_t kIntegralTableGrowRows = 1000;
// Largest row count sized from a fixed step before the table grows.
inline constexpr std::int32_t kIntegralTableRowsMax = 1000;

// The Integral table's tab of `block` (by name), made the current tab;
// null when there is no Integral table or no such tab.
MultipleTableRec* BlockIntegralTable(const BlockRec& block);

// The slot (1-based) whose variables the Integral table records, 0 when
// none.
std::int32_t IntegralTableSlot(const BlockRec& block);

// Sizes the table for the integration of `slot` (its limits and step
// taken) and writes row 1 from the current values. False after error 75.
[[nodiscard]] bool PrepareIntegralTable(IntegralSlot& slot,
                                        MultipleTableRec& table,
                                        const BlockRec& block, bool automatic);

// Records the point slot.Current (reached from slot.Previous) in the
// table of `block` when slot `s` is the table's slot.
void RecordIntegralPoint(BlockRec& block, std::int32_t s);

// Cuts the table of `block` to the rows slot `s` wrote.
void TrimIntegralTable(BlockRec& block, std::int32_t s);

// INTEGRALVALUE(x, v): variable v's value at integration-variable value x,
// interpolated between the table's rows. Errors 608, 609; warning 610 when
// x lies beyond the point reached after the integration.
Real IntegralValue(Real x, Real v);

}  // namespace kyv
