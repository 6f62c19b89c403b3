// PdfLatexRun.cpp - the private folder, the argument list and environment
// of the pdflatex run, and what is kept of it.
#include "reports/latex/PdfLatexRun.h"

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <system_error>

#include "core/errors/Messages.h"
#include "core/host/ProgramRunner.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace fs = std::filesystem;

namespace kyv {

// Finds a pdflatex program, runs it on a copy of the report in a temporary folder and brings the
// outcome back beside the .tex. RunPdfLatex fills a PrivateFolder, hands the request to RunProgram
// and sorts the result into not started, stopped or timed out, succeeded, or failed. The folder
// guard lives until RunPdfLatex returns, so whatever is to be kept must be moved out before that.
static constexpr int kErrorBox = 0;  // message box kinds
static constexpr int kMsgFileNotFound = 374;
static constexpr int kMsgCannotCall = 635;

static bool IsExecutable(const fs::path& file) {
  std::error_code ec;
  // A folder can pass the X_OK test too, so only regular files count.
  return fs::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

std::optional<fs::path> FindPdfLatex(std::string_view exe) {
  if (exe.empty()) return std::nullopt;
  if (exe.find_first_of("/\\") == std::string_view::npos)
    return FindOnPath(exe);
  auto found = ResolveExisting(exe, SettingsState().WorkingFolder);
  if (found && IsExecutable(*found)) return found;
  return std::nullopt;
}

// A new folder only this user can enter, removed with all it holds when
// the guard goes.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::error_code ec;
    std::string pattern =
        (fs::temp_directory_path(ec) / "kyv-latex-XXXXXX").string();
    // mkdtemp writes the final name over the X's, hence the writable string. On failure path_
    // stays empty, which RunPdfLatex tests and the destructor takes as nothing to remove.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, perhaps while the other guard still uses
  // it.
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

static void ShowBox(int number, std::string_view arg1, std::string_view arg2) {
  ErrorStateRec& e = ErrorState();
  e.MessageArgs = {};
  e.MessageArgs[0] = CutText(arg1, kMessageArgCapacity);
  e.MessageArgs[1] = CutText(arg2, kMessageArgCapacity);
  ShowMessageDlg(GetMessageText(number), kErrorBox, /*sound=*/true);
}

static bool CopyInto(const fs::path& file, const fs::path& folder) {
  std::error_code ec;
  fs::copy_file(file, folder / file.filename(),
                fs::copy_options::overwrite_existing, ec);
  return !ec;
}

// Moves `from` to `to` across file systems if need be.
static bool MoveFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // rename fails between file systems, for example when the temporary folder is a mount of its
  // own. The copy then leaves its source behind, to go with the private folder.
  fs::rename(from, to, ec);
  if (!ec) return true;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

static PdfLatexRunResult Failed(int error) {
  PdfLatexRunResult result;
  result.Error = error;
  return result;
}

PdfLatexRunResult RunPdfLatex(const fs::path& exe, const fs::path& tex,
                              const std::vector<fs::path>& pictures,
                              std::chrono::milliseconds time_limit) {
  PrivateFolder folder;
  if (folder.path().empty() || !CopyInto(tex, folder.path())) {
    ShowIOError(kIOCannotWrite);
    return Failed(kErrUserStop);
  }
  // Unlike the .tex, a picture that cannot be copied does not end the run here; pdflatex's own
  // result decides.
  for (const fs::path& picture : pictures) CopyInto(picture, folder.path());
  ProgramRunRequest request;
  // nonstopmode keeps TeX from waiting for an answer at the keyboard. The bare file name is enough
  // because the run's folder holds the copy.
  request.Argv = {exe.string(), "-no-shell-escape",
                  "-interaction=nonstopmode", "-halt-on-error",
                  tex.filename().string()};
  request.Folder = folder.path();
  // Paranoid: TeX opens no file outside its working folder, nor a dot file.
  request.Environment = {{"openin_any", "p"}, {"openout_any", "p"}};
  request.TimeLimit = time_limit;
  const ProgramRunResult run = RunProgram(request);
  if (!run.Started) {
    const bool missing = run.StartError == ENOENT;
    ShowBox(missing ? kMsgFileNotFound : kMsgCannotCall,
            missing ? exe.string() : std::to_string(run.StartError),
            exe.string());
    return Failed(missing ? kMsgFileNotFound : kMsgCannotCall);
  }
  if (run.Stopped || run.TimedOut) {
    ClearError();
    // Only the time limit gets a box, in whole seconds: 90000 ms shows as "90". Both cases return
    // kErrUserStop with Started set.
    if (run.TimedOut)
      ShowBox(kMsgPdfLatexTimeLimit,
              std::to_string(time_limit.count() / 1000), {});
    PdfLatexRunResult result = Failed(kErrUserStop);
    result.Started = true;
    return result;
  }
  fs::path made = folder.path() / tex.filename();
  made.replace_extension(".pdf");
  fs::path pdf = tex;
  pdf.replace_extension(".pdf");
  std::error_code ec;
  // Status 0 alone is not success: the PDF must exist and reach its place, or the failure branch
  // below handles it.
  if (run.ExitStatus == 0 && fs::exists(made, ec) && MoveFile(made, pdf)) {
    PdfLatexRunResult result;
    result.Pdf = pdf;
    result.Started = true;
    return result;
  }
  PdfLatexRunResult result = Failed(kMsgPdfLatexFailed);
  result.Started = true;
  fs::path log = tex;
  log.replace_extension(".log");
  fs::path run_log = folder.path() / log.filename();
  // KeptLog is set only once the log has really left the folder; otherwise the message says "no
  // file".
  if (fs::exists(run_log, ec) && MoveFile(run_log, log)) result.KeptLog = log;
  ShowBox(kMsgPdfLatexFailed, pdf.string(),
          result.KeptLog.empty() ? "no file" : result.KeptLog.string());
  return result;
}

}  // namespace kyv
