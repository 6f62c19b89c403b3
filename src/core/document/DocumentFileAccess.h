// DocumentFileAccess.h - which files a document may write and read. A
// document is not to be trusted: it writes without a question only to a
// regular file in its own folder or below it; anything else needs the
// user's consent once per document, and a symbolic link, a device, a FIFO
// or the document itself is never replaced. In the /SOLVEIW_KYV batch
// mode every file a document names must lie in the document's folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kyv {

// What a write to a target may do, by where it leads.
enum class DocumentWriteKind {
  Inside,   // a regular file, or a new one, in the folder or below it
  Outside,  // elsewhere: only with the user's consent
  Never,    // a link, device, FIFO, folder or the document itself
};

struct DocumentWriteCheck {
  DocumentWriteKind kind = DocumentWriteKind::Never;
  // For Never: why, as the end of a sentence about the file ("is a
  // symbolic link").
  std::string_view reason;
};

// Where a write to `target` leads, seen from the document `document`
// (empty when untitled) whose folder is `home`. Relative paths are taken
// from the current folder. The target's folder is resolved through every
// symbolic link; the target itself is looked at without following one.
DocumentWriteCheck ClassifyDocumentWrite(const std::filesystem::path& target,
                                         const std::filesystem::path& home,
                                         const std::filesystem::path& document);

// Whether `file` lies in `folder` or below it once every symbolic link of
// both is resolved.
bool IsWithinFolder(const std::filesystem::path& file,
                    const std::filesystem::path& folder);

// The folder whose files the document in hand may write freely: the
// document's own folder, or the working folder for an untitled one.
std::filesystem::path DocumentHomeFolder();

// Whether the user consents, asked `question` once per document: `answer`
// keeps the reply (0 until asked). Never asked, and false, unless
// `may_ask`.
bool ConsentOncePerDocument(bool may_ask, int& answer,
                            const std::string& question);

// Whether the document in hand may write `target`, which it names as
// `name`. A write outside its folder asks the user once per document
// unless the program decided (OutsideWrites); in /SOLVEIW_KYV it is
// refused. False with the error set (1290, 1292 or 1293).
[[nodiscard]] bool DocumentMayWrite(const std::filesystem::path& target,
                                    std::string_view name);

// While it lives, the writes of a running macro are judged from the
// macro's folder instead of the document's, the macro file itself is never
// replaced, and the question about writes outside the folder is asked
// once for the run. The scope before it returns after.
// Lines a document supplies (`document_supplied`) start programs only with
// the document's own answer; a user's macro asks once for its run.
class MacroWriteScope {
 public:
  MacroWriteScope(const std::filesystem::path& folder,
                  const std::filesystem::path& macro_file,
                  bool document_supplied = false);
  ~MacroWriteScope();
  MacroWriteScope(const MacroWriteScope&) = delete;
  MacroWriteScope& operator=(const MacroWriteScope&) = delete;

 private:
  void* outer_;
};

// Whether the document in hand, or the running macro, may remove or
// rename away `target` (named `name`): the entry itself counts, a link is
// never followed. Inside the folder freely, outside after the question of
// DocumentMayWrite; the document or macro itself never. False with the
// error set.
[[nodiscard]] bool DocumentMayRemove(const std::filesystem::path& target,
                                     std::string_view name);

// Whether code that runs with the user's rights may be started: a native
// library the document names, or what a macro statement starts
// (`macro_statement`). Asked once per document, for a statement of a
// user's macro once per run, unless the program decided (NativeLibraries);
// an unattended run takes No. Without consent error `refusal` with `name`
// is set.
[[nodiscard]] bool NativeCodeAllowed(int question, int refusal,
                                     std::string_view name,
                                     bool macro_statement = false);

// Whether the macro lines that the document supplies may run: asked once
// per document unless the program decided (DocumentMacros). Without
// consent, the warning naming `document` and `macro` is added.
[[nodiscard]] bool DocumentMacroAllowed(std::string_view document,
                                        std::string_view macro);

// Whether the document in hand may read `file`, which it names as `name`:
// always, except in /SOLVEIW_KYV, where the file must lie in the
// document's folder. False with error 1293.
[[nodiscard]] bool DocumentMayRead(const std::filesystem::path& file,
                                   std::string_view name);

}  // namespace kyv
