// MoreMessageNumbers.h - named numbers of the messages about partial
// saves, printing without a printer and searching past the last match;
// their texts are in the message table like every other.
#pragma once

namespace kyv {

inline constexpr int kMsgFindWrapAround = 1339;  // not found below; go on?
inline constexpr int kMsgPartPlots = 1347;       // "plots", a part left out
inline constexpr int kMsgSavePartAnyway = 1348;  // save all the same?
inline constexpr int kMsgNoPrinterUsePdf = 1349;  // no printer; a PDF file?

}  // namespace kyv
