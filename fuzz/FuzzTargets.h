// FuzzTargets.h - the readers one fuzz program can exercise, one function
// each: all of them start the program afresh and give it `bytes` as the
// file the reader is given.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kyv {

// A document by its extension: ".KYV", ".KYZ" or ".LIB".
void FuzzDocumentFile(std::span<const std::uint8_t> bytes,
                      std::string_view extension);
// The exchange text ".KYV_" and the text export ".XPT", from memory.
void FuzzExchangeFile(std::span<const std::uint8_t> bytes);
void FuzzXptFile(std::span<const std::uint8_t> bytes);
// A stored Parametric table ".PAR".
void FuzzParametricTable(std::span<const std::uint8_t> bytes);
// A binary lookup file ".LKT", by both of its readers.
void FuzzLookupTable(std::span<const std::uint8_t> bytes);
// A lookup file in text and CSV form; before a form feed, a format file.
void FuzzLookupText(std::span<const std::uint8_t> bytes);
// A variable-information file ".VAR" read into a compiled document.
void FuzzVarInfo(std::span<const std::uint8_t> bytes);
// An equation text, compiled and never solved.
void FuzzEquationText(std::span<const std::uint8_t> bytes);
// A folder's units list and units table.
void FuzzUnitsFile(std::span<const std::uint8_t> bytes);
// A folder's constants file.
void FuzzConstantsFile(std::span<const std::uint8_t> bytes);
// A workbook ".XLSX", read whole and opened as a lookup file.
void FuzzSpreadsheet(std::span<const std::uint8_t> bytes);
// The Report's rich text, read, written and read again.
void FuzzReportRtf(std::span<const std::uint8_t> bytes);
// A plot template applied to a shown plot.
void FuzzPlotTemplate(std::span<const std::uint8_t> bytes);
// An uncertainty set-up ".unc" opened over a compiled document.
void FuzzUncFile(std::span<const std::uint8_t> bytes);
// A default variable information file ".DVI".
void FuzzDefaultVarInfo(std::span<const std::uint8_t> bytes);
// A Make Distributable Information file ".MDI".
void FuzzDistributableSettings(std::span<const std::uint8_t> bytes);
// A user library's Martin-Hou fluid ".MHE" and ideal gas ".IDG".
void FuzzUserFluid(std::span<const std::uint8_t> bytes);
void FuzzIdealGasFile(std::span<const std::uint8_t> bytes);
// A plot window's clipboard block of texts and drawing objects.
void FuzzPlotClipboard(std::span<const std::uint8_t> bytes);

}  // namespace kyv
