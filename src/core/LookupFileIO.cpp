// LookupFileIO.cpp - reading whole lookup files and raising their read
// errors.
#include "core/LookupFileIO.h"

#include <memory>
#include <system_error>

#include "core/ErrorNumbers.h"
#include "core/Messages.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"

namespace fs = std::filesystem;

namespace kyv {

// Input/output error codes, numbered as the original run-time library did.

static bool IsBlankOrControl(char c) {
  // Without the cast, a byte of 128 or more is negative where char is signed and would be trimmed
  // as a blank.
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace kyv

std::string kyv::LookupExtension(std::string_view name) {
  const std::size_t slash = name.find_last_of("\\/:");
  const std::size_t dot = name.rfind('.');
  // A dot before the last separator belongs to a folder: "data.v2\table" has no extension.
  if (dot == std::string_view::npos ||
      (slash != std::string_view::npos && dot < slash)) {
    return {};
  }
  // The limit of 8 counts the dot, so ".lookuptable" gives ".LOOKUPT".
  return UpperAscii(name.substr(dot, 8));
}

// The result is a view into the caller's text, which must outlive it; text of blanks alone gives
// an empty view.
std::string_view kyv::TrimBlanksAndControls(std::string_view s) {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}

int kyv::ReadLookupBytes(const fs::path& file, std::string& bytes) {
  return ReadWholeFile(file, bytes);
}

void kyv::RaiseLookupReadFailure(int io_error, std::string_view name) {
  // Only these two codes mean a missing file; other failures report the code first, then the name.
  if (io_error == kIOFileNotFound || io_error == kIOPathNotFound) {
    SetError(kErrLookupNotFound, name);
    return;
  }
  SetError(kErrReadFileIO, std::to_string(io_error), name);
}

void kyv::RaiseShownLookupError(int number, std::string_view arg1,
                                std::string_view arg2, std::string_view arg3) {
  SetError(number, arg1, arg2, arg3);
  ShowMessageDlg(GetMessageText(number), 0, /*sound=*/true);
}
