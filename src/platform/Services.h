// Services.h - the only way the engine reaches the user: message boxes,
// sounds, the stop request, progress, clipboard text and help pages. The
// desktop program implements it with Qt, kyv-cli with the console, tests
// with a script.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

// Icon and sound class of a message box.
enum class DialogType { Warning, Error, Information, Confirmation };

// Button set of a message box (bit flags).
enum MessageButton : std::uint32_t {
  kButtonOk = 1u << 0,
  kButtonCancel = 1u << 1,
  kButtonYes = 1u << 2,
  kButtonNo = 1u << 3,
  kButtonAll = 1u << 4,
  kButtonHelp = 1u << 5,
};

// Modal results, as the buttons report them (Yes is 6).
enum ModalResult : int {
  kResultNone = 0,
  kResultOk = 1,
  kResultCancel = 2,
  kResultYes = 6,
  kResultNo = 7,
  kResultAll = 8,
};

// One message box to show.
struct MessageBoxRequest {
  std::string text;  // Windows-1252 text of the message
  DialogType type = DialogType::Error;
  std::uint32_t buttons = kButtonOk;  // MessageButton flags
  int help_context = 0;               // 0 = no help button
  // The alert form with a traceback button (Yes) for errors inside user
  // routines; its warnings note shows when warnings were collected that
  // will not be shown by themselves after the calculation.
  bool offer_traceback = false;
  bool warnings_collected = false;  // the warnings list holds lines
  bool show_warnings = false;       // they are shown after a calculation
  std::string caption{};  // Windows-1252; empty: the caption of its type
};

// MIME type of plain text on the clipboard.
inline constexpr char kMimePlainText[] = "text/plain";

// One format of the clipboard's content: its MIME type and its bytes, the
// program's Windows-1252 text (the desktop converts at its edge).
struct ClipboardFormat {
  std::string mime;
  std::string bytes;
};

// One file dialog to show; a save dialog takes the same fields.
struct FileOpenRequest {
  std::string file_name;  // initial name, Windows-1252
  // Filter list: caption and pattern pairs, each followed by "|".
  std::string filters;
  int filter_index = 1;  // 1-based filter selected at the start
  std::string title;     // empty: the dialog's own
  std::string default_extension;  // added to a name typed without one
};

// One line of text to ask for.
struct TextQueryRequest {
  std::string caption;  // Windows-1252
  std::string prompt;
  std::string default_text;  // proposed, and what nobody-to-ask answers
};

// The box of a macro's MESSAGEDIALOG: its text and the captions of its
// left, right and middle buttons (empty: the button is hidden).
struct MacroMessageRequest {
  std::string text;  // Windows-1252
  std::string left, right, middle;
};

class Services {
 public:
  virtual ~Services() = default;

  // Shows a modal box and returns the ModalResult of the button pressed.
  virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
  // Lets the user pick an existing file; empty when none was chosen.
  virtual std::filesystem::path ChooseFileToOpen(
      const FileOpenRequest& request) = 0;
  // Lets the user pick one or more existing files, in the order chosen;
  // empty when none was chosen. One file where only one can be picked.
  virtual std::vector<std::filesystem::path> ChooseFilesToOpen(
      const FileOpenRequest& request) {
    std::vector<std::filesystem::path> files;
    std::filesystem::path file = ChooseFileToOpen(request);
    if (!file.empty()) files.push_back(std::move(file));
    return files;
  }
  // Lets pending window events run (repaints) before a box appears.
  virtual void ProcessPendingEvents() {}
  // The system beep.
  virtual void Beep() = 0;
  // Plays a sound file; false when it cannot be played.
  virtual bool PlaySoundFile(const std::filesystem::path& file) = 0;
  // True while the user has asked to stop (Escape, a stop button, SIGINT).
  virtual bool StopRequested() = 0;
  virtual void ClearStopRequest() = 0;
  // Whether the Ctrl key is held down now; false where there is no
  // keyboard (the console, scripts).
  virtual bool ControlKeyHeld() { return false; }
  // Progress of a long calculation; `fraction` in [0, 1]. EndProgress
  // closes the display; when the calculation ran to its end (`completed`)
  // it first shows the summary and waits for the user to read it.
  virtual void BeginProgress(const std::string& caption) = 0;
  virtual void UpdateProgress(double fraction, const std::string& text) = 0;
  virtual void EndProgress(bool completed) = 0;
  // Plain clipboard text (Windows-1252 in the engine).
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::string ClipboardText() = 0;
  // Replaces the clipboard's content by `formats` at once; a text/plain
  // entry is its plain text.
  virtual void SetClipboardFormats(
      const std::vector<ClipboardFormat>& formats) = 0;
  // The bytes of format `mime`; nullopt when the clipboard has no such
  // format.
  virtual std::optional<std::string> ClipboardFormatBytes(
      std::string_view mime) = 0;
  // Shows a macro's message box: 1 for the left button, 2 for the right,
  // 3 for the middle; 0 when no box can be shown (no desktop).
  virtual int ShowMacroMessage(const MacroMessageRequest& request) {
    (void)request;
    return 0;
  }
  // A macro's PAUSE: `milliseconds` pass with pending events running but
  // keyboard and mouse input dropped, except Escape and the Macro
  // window's run buttons; `stop` is asked between events. False when
  // Escape or `stop` ended the wait. By default a sleep in short steps
  // that ends at a stop request.
  virtual bool WaitMacroPause(std::uint32_t milliseconds,
                              const std::function<bool()>& stop);
  // Lets the user name a file to write; empty when none was named (the
  // default where nobody can choose).
  virtual std::filesystem::path ChooseFileToSave(
      const FileOpenRequest& request) {
    (void)request;
    return {};
  }
  // A save dialog that also reports the filter (1-based) the user left
  // selected in `chosen_filter`; by default the one asked for.
  virtual std::filesystem::path ChooseFileToSaveAs(
      const FileOpenRequest& request, int& chosen_filter) {
    chosen_filter = request.filter_index;
    return ChooseFileToSave(request);
  }
  // Asks for one line of text; nullopt when cancelled. Where nobody can
  // answer, the proposed text at once.
  virtual std::optional<std::string> QueryText(
      const TextQueryRequest& request) {
    return request.default_text;
  }
  // Opens the help page `page` (a file) at `anchor` (may be empty); false
  // when it cannot be shown (the default where nobody reads help).
  virtual bool OpenHelpPage(const std::filesystem::path& page,
                            std::string_view anchor) {
    (void)page;
    (void)anchor;
    return false;
  }
};

// The prefix of a message of `type` in a log or on the console:
// "Warning: ", "Information: " or "Error: ".
std::string_view DialogPrefix(DialogType type);

// The clipboard of services without a desktop, in memory: `text` is the
// plain text, `others` the other formats. Setting formats replaces both.
void StoreClipboardFormats(const std::vector<ClipboardFormat>& formats,
                           std::string& text,
                           std::vector<ClipboardFormat>& others);
std::optional<std::string> StoredClipboardFormat(
    std::string_view mime, const std::string& text,
    const std::vector<ClipboardFormat>& others);

// The result of pressing the first button of a button set: what a box
// answers when nobody can press anything.
int DefaultButtonResult(std::uint32_t buttons);

}  // namespace kyv
