// LookupFileIO.cpp - lookup file extensions and raising lookup read
// errors.
#include "core/lookup/LookupFileIO.h"

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"

std::string kyv::LookupExtension(std::string_view name) {
  const std::size_t slash = name.find_last_of("\\/:");
  const std::size_t dot = name.rfind('.');
  // A point before the last separator belongs to a folder: "a.b/data" has its point at 1 and its
  // slash at 3, so the result is empty.
  if (dot == std::string_view::npos ||
      (slash != std::string_view::npos && dot < slash)) {
    return {};
  }
  return UpperAscii(name.substr(dot, 8));
}

void kyv::RaiseLookupReadFailure(int io_error, std::string_view name) {
  // A refusal ends the report here, so that 354 or 355 does not follow it.
  if (SetRefusedReadError(io_error, name, kMaxTableFileBytes)) return;
  if (io_error == kIOFileNotFound || io_error == kIOPathNotFound) {
    SetError(kErrLookupNotFound, name);
    return;
  }
  SetError(kErrReadFileIO, std::to_string(io_error), name);
}

void kyv::RaiseShownLookupError(int number, std::string_view arg1,
                                std::string_view arg2, std::string_view arg3) {
  // Set before the text is fetched, because GetMessageText is handed only the number and not the
  // arguments.
  SetError(number, arg1, arg2, arg3);
  ShowMessageDlg(GetMessageText(number), 0, /*sound=*/true);
}
