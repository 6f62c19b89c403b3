// DocumentFileAccess.cpp - the checks of the files a document writes and
// reads.
#include "core/document/DocumentFileAccess.h"

#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "platform/Cp1252.h"
#include "platform/Services.h"

namespace kyv {

namespace fs = std::filesystem;

// The message box kind of the question: Yes and No with the warning icon.
inline constexpr int kYesNoWarning = 6;

// `path` made absolute with every symbolic link resolved (a missing tail is
// normalised as text); nullopt when that cannot be done.
static std::optional<fs::path> Resolved(const fs::path& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (ec) return std::nullopt;
  fs::path resolved = fs::weakly_canonical(absolute, ec);
  if (ec) return std::nullopt;
  if (resolved.filename().empty()) resolved = resolved.parent_path();
  return resolved;
}

// Both resolved: `path` is `folder` or lies below it.
static bool IsBelow(const fs::path& path, const fs::path& folder) {
  const fs::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

// The file the document names, for messages.
static std::string ShownPath(const fs::path& path) {
  return Utf8ToCp1252(path.string());
}

// The writes of the running macro: its folder, its file and its run's
// answer to the question about writes outside the folder.
struct MacroWrites {
  fs::path folder;
  fs::path macro_file;
  int answer = 0;
  bool document_supplied = false;
  int native_answer = 0;
};
static MacroWrites* macro_writes = nullptr;

// The user's consent to writes outside the document's folder, asked once
// per document (per run for a macro) unless the program has decided;
// error 1290 without it.
static bool OutsideWriteAllowed(std::string_view name, const fs::path& home) {
  Globals& g = G();
  if (g.OutsideWrites == OutsideWritePolicy::Allow) return true;
  int& answer =
      macro_writes != nullptr ? macro_writes->answer : g.OutsideWriteAnswer;
  if (ConsentOncePerDocument(
          g.OutsideWrites == OutsideWritePolicy::Ask, answer,
          MessageWithArgs(kMsgOutsideWriteQuestion, name, ShownPath(home))))
    return true;
  SetError(kErrOutsideWriteRefused, name);
  return false;
}

}  // namespace kyv

bool kyv::ConsentOncePerDocument(bool may_ask, int& answer,
                                 const std::string& question) {
  if (!may_ask) return false;
  if (answer == 0)
    answer = ShowMessageDlg(question, kYesNoWarning, false) == kResultYes
                 ? kResultYes
                 : kResultNo;
  return answer == kResultYes;
}

kyv::DocumentWriteCheck kyv::ClassifyDocumentWrite(const fs::path& target,
                                                   const fs::path& home,
                                                   const fs::path& document) {
  constexpr std::string_view kNotRegular =
      "is not a regular file (a folder, device, FIFO or socket)";
  std::error_code ec;
  const fs::path absolute = fs::absolute(target, ec);
  if (ec || absolute.filename().empty())
    return {DocumentWriteKind::Never, kNotRegular};
  // A file is replaced by renaming a new one over it: a link would become
  // a regular file, a device or FIFO would be lost.
  const fs::file_status status = fs::symlink_status(absolute, ec);
  if (fs::is_symlink(status))
    return {DocumentWriteKind::Never, "is a symbolic link"};
  if (fs::exists(status) && !fs::is_regular_file(status))
    return {DocumentWriteKind::Never, kNotRegular};
  if (fs::exists(status) && !document.empty() &&
      fs::equivalent(absolute, document, ec))
    return {DocumentWriteKind::Never, "is the document itself"};
  const auto folder = Resolved(absolute.parent_path());
  const auto base = Resolved(home);
  if (folder && base && IsBelow(*folder, *base))
    return {DocumentWriteKind::Inside, {}};
  return {DocumentWriteKind::Outside, {}};
}

bool kyv::IsWithinFolder(const fs::path& file, const fs::path& folder) {
  const auto resolved = Resolved(file);
  const auto base = Resolved(folder);
  return resolved && base && IsBelow(*resolved, *base);
}

std::filesystem::path kyv::DocumentHomeFolder() {
  const Globals& g = G();
  std::error_code ec;
  if (!g.DocumentFileName.empty())
    return fs::absolute(fs::path(g.DocumentFileName), ec).parent_path();
  if (!g.WorkingFolder.empty()) return g.WorkingFolder;
  return fs::current_path(ec);
}

kyv::MacroWriteScope::MacroWriteScope(const fs::path& folder,
                                      const fs::path& macro_file,
                                      bool document_supplied)
    : outer_(macro_writes) {
  macro_writes = new MacroWrites{folder, macro_file, 0, document_supplied, 0};
}

kyv::MacroWriteScope::~MacroWriteScope() {
  delete macro_writes;
  macro_writes = static_cast<MacroWrites*>(outer_);
}

bool kyv::DocumentMacroAllowed(std::string_view document,
                               std::string_view macro) {
  Globals& g = G();
  if (g.DocumentMacros == DocumentMacroPolicy::Allow) return true;
  if (ConsentOncePerDocument(
          g.DocumentMacros == DocumentMacroPolicy::Ask && !CommandDriven() &&
              !BatchRuns(),
          g.DocumentMacroAnswer,
          MessageWithArgs(kMsgRunDocumentMacro, document, macro)))
    return true;
  AddWarning(MessageWithArgs(kWarnDocumentMacroNotRun, document, macro));
  return false;
}

// The folder writes stay in and the file they must never replace: the
// running macro's, or the document's.
namespace kyv {
static std::pair<fs::path, fs::path> WritePlace() {
  if (macro_writes != nullptr)
    return {macro_writes->folder, macro_writes->macro_file};
  return {DocumentHomeFolder(), fs::path(G().DocumentFileName)};
}
}  // namespace kyv

bool kyv::DocumentMayWrite(const fs::path& target, std::string_view name) {
  const auto [home, document] = WritePlace();
  const DocumentWriteCheck check = ClassifyDocumentWrite(target, home, document);
  switch (check.kind) {
    case DocumentWriteKind::Inside:
      return true;
    case DocumentWriteKind::Never:
      SetError(kErrWriteTargetRefused, name, check.reason);
      return false;
    case DocumentWriteKind::Outside:
      break;
  }
  // Nobody can be asked on behalf of a web page's document.
  if (SolvesForWebPage()) {
    SetError(kErrOutsideBatchFolder, name, ShownPath(home));
    return false;
  }
  return OutsideWriteAllowed(name, home);
}

bool kyv::DocumentMayRemove(const fs::path& target, std::string_view name) {
  const auto [home, document] = WritePlace();
  std::error_code ec;
  const fs::path absolute = fs::absolute(target, ec);
  if (ec || absolute.filename().empty()) {
    SetError(kErrWriteTargetRefused, name, "is not a file");
    return false;
  }
  if (!document.empty() && !fs::is_symlink(absolute, ec) &&
      fs::equivalent(absolute, document, ec)) {
    SetError(kErrWriteTargetRefused, name, "is the document itself");
    return false;
  }
  // The entry lives in its folder: only that folder's links are resolved.
  const auto folder = Resolved(absolute.parent_path());
  const auto base = Resolved(home);
  if (folder && base && IsBelow(*folder, *base)) return true;
  if (SolvesForWebPage()) {
    SetError(kErrOutsideBatchFolder, name, ShownPath(home));
    return false;
  }
  return OutsideWriteAllowed(name, home);
}

bool kyv::NativeCodeAllowed(int question, int refusal, std::string_view name,
                            bool macro_statement) {
  Globals& g = G();
  if (g.NativeLibraries == NativeLibraryPolicy::Allow) return true;
  // A document a macro opened answers for its own libraries.
  const bool own_run = macro_statement && macro_writes != nullptr &&
                       !macro_writes->document_supplied;
  int& answer = own_run ? macro_writes->native_answer : g.NativeLibraryAnswer;
  if (ConsentOncePerDocument(
          g.NativeLibraries == NativeLibraryPolicy::Ask && !RunsMacroFile(),
          answer, MessageWithArgs(question, name)))
    return true;
  SetError(refusal, name);
  return false;
}

bool kyv::DocumentMayRead(const fs::path& file, std::string_view name) {
  if (!SolvesForWebPage()) return true;
  const fs::path home = DocumentHomeFolder();
  if (IsWithinFolder(file, home)) return true;
  SetError(kErrOutsideBatchFolder, name, ShownPath(home));
  return false;
}
