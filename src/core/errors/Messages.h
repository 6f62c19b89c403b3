// Messages.h - the error protocol and the message box: setting an error
// with its arguments, the text of a numbered message, the box with its
// kinds and sounds, input/output error reports, the macro log and the
// stop check.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Services.h"

namespace kyv {

// Sets ErrorNo := `number` and MessageArgs (each cut to 120 characters;
// the arguments not given are cleared).
void SetError(int number, std::string_view arg1 = {},
              std::string_view arg2 = {}, std::string_view arg3 = {},
              std::string_view arg4 = {});

// The same, but leaves an error that is already pending alone.
void SetErrorIfNone(int number, std::string_view arg1 = {},
                    std::string_view arg2 = {}, std::string_view arg3 = {},
                    std::string_view arg4 = {});

// Message `number` with "%%1".."%%4" replaced by MessageArgs in one
// left-to-right pass; an argument that itself holds "%%" is shown as "****".
// A number without a text gives "Message <number>".
std::string GetMessageText(int number);

// Buttons and dialog type of message box kind 0..9 (sign ignored).
struct MessageKindInfo {
  std::uint32_t buttons;
  DialogType type;
};
MessageKindInfo MessageKind(int kind);

// The solution file of the /SOLVEIW_KYV mode, which receives the solution
// or the message that ended the run: in BatchOutputFolder, else in
// ProgramFolder.
inline constexpr std::string_view kSolveIWSolutionFile = "IW_KYV_Solution.csv";
std::filesystem::path SolveIWSolutionPath();

// Shows `text` as a box of `kind` (a negative kind does not let pending
// events run first), with the occasion's sound when `sound` is set. Returns
// the modal result, 0 when no box was shown.
int ShowMessageDlg(std::string_view text, int kind, bool sound);

// Reports the input/output error `io_error` as an error box with sound.
// A read that ReadWholeFile refused is reported with the limit of the
// files it reads by default; readers given another limit report their
// refusals through SetRefusedReadError.
void ShowIOError(int io_error);

// Sets the numbered error of a failed write of `name` that errno
// `errno_value` caused (0: unknown), as ShowIOError would name it.
void SetWriteError(int errno_value, std::string_view name);

// Sets the error of a read that ReadWholeFile refused before reading:
// kErrNotRegularFile, or kErrFileTooLarge with `max_bytes`, the limit the
// read was given, each naming `file_name`. False, with nothing set, for any
// other result.
[[nodiscard]] bool SetRefusedReadError(int io_error, std::string_view file_name,
                                       std::uintmax_t max_bytes);

// The text SetRefusedReadError gives the error, without setting it; empty
// for any other result.
std::string RefusedReadText(int io_error, std::string_view file_name,
                            std::uintmax_t max_bytes);

// The prefix of a logged message: "Warning: ", "Information: ", "Error: ".
std::string_view MessagePrefix(DialogType type);

// Plays sound choice 0..15: 1 beeps, 2..15 play "Sounds/<n>.wav" of the
// program folder (a beep when that fails), others are silent.
void PlaySoundNo(int choice);

// The system beep, at most once a second.
void BeepThrottled();

// Appends `line` to the macro log when the log is on.
void WriteMacroLog(std::string_view line);

// A pending stop request becomes error 58.
void AbortIfStopped();

// Error 75 with its box: what every allocation failure ends in.
void ReportOutOfMemory();

// Hands `text` to the warnings model (the AddWarning hook), which decides
// whether and where it is listed; without the model (engine tests) it is
// appended to WarningList as it is.
void AddWarning(std::string_view text);

// Message `number` with `arg1` to `arg4` as "%%1" to "%%4", leaving the
// current error arguments alone.
std::string MessageWithArgs(int number, std::string_view arg1,
                            std::string_view arg2 = {},
                            std::string_view arg3 = {},
                            std::string_view arg4 = {});

}  // namespace kyv
