// TableSections.h - the tables of a document: the stored MultipleTableRec,
// the section of one table kind (its tables with their records and data
// blocks), the bare blocks of old documents, and the registration of the
// tables section in the section table.
#pragma once

#include <cstdint>
#include <vector>

#include "files/SectionIO.h"

namespace kyv {

class DocumentSectionTable;
struct MultipleTableRec;

// The stored record: 899 bytes; the compatible form and documents below
// 9.37 keep only the first 643.
inline constexpr std::size_t kStoredTableRecBytes = 899;
inline constexpr std::size_t kShortTableRecBytes = 643;

// The stored bytes of `table` (kStoredTableRecBytes; pointer fields 0).
std::vector<std::uint8_t> EncodeTableRec(const MultipleTableRec& table);

// The fields of a stored record; bytes beyond the image keep the values
// `table` had.
void DecodeTableRec(const std::vector<std::uint8_t>& image,
                    MultipleTableRec& table);

// The section of table kind `kind` (1..4).
void WriteTableSection(DocumentWriteContext& context, std::int32_t kind);
void ReadTableSection(DocumentReadContext& context, std::int32_t kind);

// The whole tables section: the four kinds and the closing Integer, or
// the bare blocks of a document below 5.5.
void WriteTablesSection(DocumentWriteContext& context);
void ReadTablesSection(DocumentReadContext& context);

// Registers section 7, the tables.
void RegisterTableSections(DocumentSectionTable& table);

}  // namespace kyv
