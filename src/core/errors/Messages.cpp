// Messages.cpp - error state, numbered message texts and the message box.
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/errors/WarningsAdded.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "core/messages/ErrorNumbers.h"
#include "core/messages/MessageTable.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace kyv {

// Errors travel through shared global state: a setter stores the arguments and then the number,
// GetMessageText later merges those arguments into the numbered template, and ShowMessageDlg
// delivers the finished text. Delivery tries the batch files first, then the macro log, and last
// the modal box, so one call serves unattended and interactive runs alike. Since the arguments sit
// in one global array, a text must be built before the next error overwrites them; MessageWithArgs
// borrows the array and puts it back. Warnings take a separate way, to a hook or to plain lists.
inline constexpr std::uint32_t kBeepIntervalMs = 1000;
inline constexpr int kMaxSoundChoice = 15;
inline constexpr int kTracebackHelpContext = 494;

// A refused read is reported under the number of its message.
static_assert(kIONotRegularFile == kErrNotRegularFile);
// ShowIOError passes these two codes straight to GetMessageText, so a mismatch would show the text
// of another message.
static_assert(kIOFileTooLarge == kErrFileTooLarge);

static void StoreArgs(std::string_view a1, std::string_view a2,
                      std::string_view a3, std::string_view a4) {
  const std::array<std::string_view, kNumMessageArgs> args{a1, a2, a3, a4};
  for (int i = 0; i < kNumMessageArgs; ++i)
    G().MessageArgs[i] = CutText(args[i], kMessageArgCapacity);
}

void SetError(int number, std::string_view arg1, std::string_view arg2,
              std::string_view arg3, std::string_view arg4) {
  StoreArgs(arg1, arg2, arg3, arg4);
  SetErrorNumber(number);
}

void SetErrorIfNone(int number, std::string_view arg1, std::string_view arg2,
                    std::string_view arg3, std::string_view arg4) {
  if (HasErrorOrWarning()) return;
  SetError(number, arg1, arg2, arg3, arg4);
}

std::string GetMessageText(int number) {
  const std::string_view text = MessageTemplate(number);
  if (text.empty()) return "Message " + std::to_string(number);
  std::string out;
  out.reserve(text.size());
  // One pass: substituted arguments are never scanned again, so an argument
  // holding "%%" cannot make the substitution loop.
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The size test keeps the digit's read inside the text, so a "%%" at the very end is copied as
    // it stands. "%%2" picks MessageArgs[1]; "%%7" stays literal.
    const bool placeholder = text[i] == '%' && i + 2 < text.size() &&
                             text[i + 1] == '%' && text[i + 2] >= '1' &&
                             text[i + 2] <= '4';
    if (!placeholder) {
      out += text[i];
      continue;
    }
    const std::string& arg = G().MessageArgs[text[i + 2] - '1'];
    out += arg.find("%%") == std::string::npos ? arg : "****";
    // With the loop's own increment this passes all three characters of the placeholder.
    i += 2;
  }
  return out;
}

MessageKindInfo MessageKind(int kind) {
  // The row index is the kind number, so rows can be appended but not reordered.
  static constexpr std::array<MessageKindInfo, 10> kKinds = {{
      {kButtonOk, DialogType::Error},
      {kButtonOk, DialogType::Information},
      {kButtonOk | kButtonCancel, DialogType::Warning},
      {kButtonYes | kButtonNo, DialogType::Error},
      {kButtonOk, DialogType::Warning},
      {kButtonYes | kButtonNo, DialogType::Information},
      {kButtonYes | kButtonNo, DialogType::Warning},
      {kButtonYes | kButtonNo | kButtonAll, DialogType::Information},
      {kButtonYes | kButtonNo | kButtonCancel, DialogType::Information},
      {kButtonYes | kButtonNo, DialogType::Confirmation},
  }};
  // The sign matters only to ShowMessageDlg: -3 and 3 find the same row. Kinds from 10 up fall
  // back to row 0, the error box with OK.
  const int k = kind < 0 ? -kind : kind;
  if (k >= static_cast<int>(kKinds.size())) return kKinds[0];
  return kKinds[k];
}

std::string_view MessagePrefix(DialogType type) { return DialogPrefix(type); }

static int SoundOccasionOf(DialogType type) {
  switch (type) {
    case DialogType::Warning:
      return kSoundWarning;
    case DialogType::Error:
      return kSoundError;
    case DialogType::Information:
    case DialogType::Confirmation:
      break;
  }
  return kSoundInformation;
}

// The batch modes replace the box by a one-line file. A failed write must
// not stop a batch run, so it is only noted on the console.
static void WriteMessageFile(const std::filesystem::path& file,
                             std::string_view text) {
  const std::string line = Cp1252ToUtf8(text) + "\n";
  // The services are called directly because ShowMessageDlg would divert this text to the same
  // file again and recurse.
  if (!WriteFileAtomically(file, line))
    G().services->ShowMessageBox(
        {"Could not write " + file.string(), DialogType::Error, kButtonOk});
}

std::filesystem::path SolveIWSolutionPath() {
  const Globals& g = G();
  const auto& folder =
      g.BatchOutputFolder.empty() ? g.ProgramFolder : g.BatchOutputFolder;
  return folder / kSolveIWSolutionFile;
}

// True when the box was diverted to a batch file instead of being shown.
static bool DivertToBatchFile(std::string_view text) {
  Globals& g = G();
  // This test comes first, so a web page run with a pending error writes only the solution file,
  // even when a Diagram input file is set.
  if (HasError(g) && SolvesForWebPage()) {
    WriteMessageFile(SolveIWSolutionPath(), text);
    return true;
  }
  if (!g.DiagramInputFile.empty()) {
    // A copy, since replace_extension changes the path in place: "run.txt" becomes "run.ERR" in
    // the same folder.
    auto err_file = g.DiagramInputFile;
    err_file.replace_extension(".ERR");
    WriteMessageFile(err_file, text);
    return true;
  }
  return false;
}

int ShowMessageDlg(std::string_view text, int kind, bool sound) {
  Globals& g = G();
  // Once the user has stopped the run, the text is dropped before it reaches a file, the log or a
  // sound.
  if (IsError(g, kErrUserStop)) return kResultNone;
  if (DivertToBatchFile(text)) return kResultNone;

  const MessageKindInfo info = MessageKind(kind);
  // Occasions count from 1, the Sounds array from 0. A macro run from a file is still heard,
  // though it gets no box.
  if (sound) PlaySoundNo(g.FormatInfo.Sounds[SoundOccasionOf(info.type) - 1]);
  if (kind >= 0) g.services->ProcessPendingEvents();

  if (ReportsToMacroLog())
    WriteMacroLog(std::string(MessagePrefix(info.type)) + std::string(text));
  // A macro played in the Macro window goes on to the box after logging; one from a file ends here
  // even with the log off.
  if (RunsMacroFile()) return kResultNone;

  MessageBoxRequest request;
  request.text = std::string(text);
  request.type = info.type;
  request.buttons = info.buttons;
  request.help_context = g.NextHelpContext > 0 ? g.NextHelpContext : 0;
  // Must precede the traceback default below, so that a box falling back to that topic gets no
  // Help button from here.
  if (request.help_context > 0) request.buttons |= kButtonHelp;
  // Only boxes with OK qualify, because Yes is read below as Traceback; in a Yes/No box it would
  // be the user's real answer.
  if (g.CallTraceList.size() > 1 && (info.buttons & kButtonOk)) {
    request.offer_traceback = true;
    request.warnings_collected = g.WarningsExist;
    // The warnings pop up by themselves after the calculation.
    request.show_warnings = g.WarningsEnabled && ShowsWarningsDialog();
    if (request.help_context == 0) request.help_context = kTracebackHelpContext;
  }
  const int result = g.services->ShowMessageBox(request);
  // A help context counts for one shown box; left set, it would carry over to the next.
  g.NextHelpContext = 0;
  // The error box's Traceback button answers Yes.
  if (request.offer_traceback && result == kResultYes)
    g.EditorEffects.push_back({EditorEffectKind::ShowTraceback, 0, 0, 0});
  return result;
}

// A limit in the words of the messages: whole MiB, else bytes.
static std::string LimitText(std::uintmax_t bytes) {
  // 3145728 gives "3 MiB", while 3145729 is written out in bytes.
  if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

void SetWriteError(int errno_value, std::string_view name) {
  // An errno of 0 names no cause and skips the translation, ending as a plain write failure.
  switch (errno_value != 0 ? IoErrorFromErrno(errno_value) : kIOCannotWrite) {
    case kIOAccessDenied:
      SetError(kErrFileAccessDenied, name);
      break;
    case kIOSharingViolation:
      SetError(kErrSharingViolation, name);
      break;
    default:
      SetError(kErrCannotWrite, name);
      break;
  }
}

void ShowIOError(int io_error) {
  Globals& g = G();
  const std::string number = std::to_string(io_error);
  // The arguments are set directly, leaving ErrorNo alone. The number is the default argument;
  // some cases below replace it with words.
  g.MessageArgs[0] = number;
  std::string text;
  switch (io_error) {
    // Code 0 is not taken as success but shown as "0:  Disk full", so call this only after a
    // failure.
    case 0:
    case 101:
      text = number + ":  Disk full";
      break;
    case 5:
      text = GetMessageText(kErrFileAccessDenied);
      break;
    case 32:
      text = GetMessageText(kErrSharingViolation);
      break;
    case 103:
    case 105:
      g.MessageArgs[0] = "this file";
      text = GetMessageText(kErrCannotWrite);
      break;
    case kIONotRegularFile:
    case kIOFileTooLarge:
      g.MessageArgs[0] = "This file";
      g.MessageArgs[1] = LimitText(kMaxOtherFileBytes);
      text = GetMessageText(io_error);
      break;
    case 991:
      text =
          "An error occurred while writing the plot information to the file.  "
          "Please try again.  If the problem persists, delete the plot and "
          "save the file with a different name.";
      break;
    default:
      text = GetMessageText(kErrUnexpectedIO);
      break;
  }
  ShowMessageDlg(text, 0, /*sound=*/true);
}

bool SetRefusedReadError(int io_error, std::string_view file_name,
                         std::uintmax_t max_bytes) {
  if (io_error == kIONotRegularFile) {
    SetError(kErrNotRegularFile, file_name);
    return true;
  }
  if (io_error == kIOFileTooLarge) {
    SetError(kErrFileTooLarge, file_name, LimitText(max_bytes));
    return true;
  }
  return false;
}

// Must recognise the same codes as SetRefusedReadError, with the same arguments, or one refusal
// would be worded in two ways.
std::string RefusedReadText(int io_error, std::string_view file_name,
                            std::uintmax_t max_bytes) {
  if (io_error == kIONotRegularFile) {
    return MessageWithArgs(kErrNotRegularFile, file_name);
  }
  if (io_error == kIOFileTooLarge) {
    return MessageWithArgs(kErrFileTooLarge, file_name, LimitText(max_bytes));
  }
  return {};
}

void PlaySoundNo(int choice) {
  if (choice == 1) {
    BeepThrottled();
    return;
  }
  if (choice < 2 || choice > kMaxSoundChoice) return;
  const std::string stored = "Sounds\\" + std::to_string(choice) + ".wav";
  const auto file = ResolveExisting(stored, G().ProgramFolder);
  // The null test must stay first, since the second operand dereferences the path.
  if (!file || !G().services->PlaySoundFile(*file)) BeepThrottled();
}

void BeepThrottled() {
  Globals& g = G();
  const std::uint32_t now = g.clock->TickCount();
  // Unsigned differences survive the wrap of the 32-bit tick: from 4294967290 to 10, forward is
  // 16. The smaller of the two is the distance whichever tick is ahead.
  const std::uint32_t forward = now - g.LastBeepTick;
  const std::uint32_t backward = g.LastBeepTick - now;
  // HasBeeped lets the first beep through, when LastBeepTick means nothing yet. A distance of
  // exactly 1000 is still silent.
  if (g.HasBeeped && std::min(forward, backward) <= kBeepIntervalMs) return;
  g.services->Beep();
  // Only a sounded beep moves the mark; moving it on throttled calls would let a steady stream of
  // them silence the beep for good.
  g.LastBeepTick = now;
  g.HasBeeped = true;
}

void WriteMacroLog(std::string_view line) {
  Globals& g = G();
  if (!KeepsMacroLog() || g.MacroLogFile.empty()) return;
  // Opened anew for each line and closed on return. Binary mode keeps the line end a bare '\n' on
  // Windows; if the open fails, the writes do nothing.
  std::ofstream log(g.MacroLogFile, std::ios::app | std::ios::binary);
  log << Cp1252ToUtf8(line) << '\n';
  log.flush();
}

void AbortIfStopped() {
  Globals& g = G();
  if (!g.UserStop) return;
  // UserStop stays set, so later calls raise the error again until it is cleared elsewhere.
  SetErrorNumber(g, kErrUserStop);
  if (g.CurrentBlock) g.CurrentBlock->LastEqnHndl = nullptr;
}

void ReportOutOfMemory() {
  // Setting the error first empties the arguments the text is built from, and replaces a pending
  // user stop, which would suppress the box.
  SetError(kErrNotEnoughMemory);
  ShowMessageDlg(GetMessageText(kErrNotEnoughMemory), 0, /*sound=*/true);
}

// Counts calls, including warnings the hook may not list. It only grows, so compare two readings
// to learn whether a step warned.
static std::uint64_t warnings_added = 0;

std::uint64_t WarningsAdded() { return warnings_added; }

void AddWarning(std::string_view text) {
  ++warnings_added;
  Globals& g = G();
  if (g.AddWarning) {
    g.AddWarning(std::string(text));
    return;
  }
  g.WarningList.emplace_back(text);
  // The two lists run in parallel: an empty equation entry keeps their indexes matched.
  g.WarningEqnList.emplace_back();
  g.WarningCount = static_cast<std::int32_t>(g.WarningList.size());
  g.WarningsExist = true;
}

std::string MessageWithArgs(int number, std::string_view arg1,
                            std::string_view arg2, std::string_view arg3,
                            std::string_view arg4) {
  Globals& g = G();
  // A full copy, because StoreArgs overwrites all four slots; the pending error can still be
  // worded correctly afterwards.
  const auto kept = g.MessageArgs;
  StoreArgs(arg1, arg2, arg3, arg4);
  std::string text = GetMessageText(number);
  g.MessageArgs = kept;
  return text;
}

}  // namespace kyv
