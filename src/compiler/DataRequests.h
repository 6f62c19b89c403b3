// DataRequests.h - the data directives of the last compilation as the
// compiler parsed them, for the library that carries them out after the
// calculation ($EXPORT, $COPYTOLOOKUP, $SAVETABLE, $SAVELOOKUP), and the
// file a user chose written back into its statement, so that the next
// compile does not ask again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/CompileRecs.h"

namespace kyv {

// The requests in text order. An owner number is the Tag of the block, or
// minus the routine's slot inside a FUNCTION or PROCEDURE; "owner\x01
// argument" entries carry it in decimal.
const std::vector<std::string>& ExportRequestList();
const std::vector<std::string>& CopyToLookupRequestList();
const std::vector<SaveTableRequestRec>& SaveTableRequestList();

// The file part of the $OPENLOOKUP in hand takes the chosen name.
void KeepChosenLookupFile(std::string_view file_part, std::string_view chosen);

// The chosen file of save request `index` is written into its statement
// and its queued entry, so that neither the next run nor the next compile
// asks again; the places of the statements behind move with the text.
void KeepChosenSaveFile(std::size_t index, std::string_view file_part,
                        std::string_view chosen);

}  // namespace kyv
