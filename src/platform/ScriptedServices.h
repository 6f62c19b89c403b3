// ScriptedServices.h - services for tests: every box and file dialog is
// recorded and answered from a script, beeps and sounds are counted, the
// stop request is set by the test.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Services.h"

namespace kyv {

class ScriptedServices : public Services {
 public:
  int ShowMessageBox(const MessageBoxRequest& request) override;
  std::vector<std::filesystem::path> ChooseFilesToOpen(
      const FileOpenRequest& request) override;
  std::filesystem::path ChooseFileToOpen(
      const FileOpenRequest& request) override;
  void ProcessPendingEvents() override { ++pending_event_runs; }
  void Beep() override { ++beeps; }
  bool PlaySoundFile(const std::filesystem::path& file) override;
  bool StopRequested() override { return stop_requested; }
  void ClearStopRequest() override { stop_requested = false; }
  bool ControlKeyHeld() override { return control_key_held; }
  void BeginProgress(const std::string& caption) override;
  void UpdateProgress(double fraction, const std::string& text) override;
  void EndProgress(bool completed) override {
    progress_open = false;
    if (completed) ++progress_summaries;
  }
  void SetClipboardText(const std::string& text) override {
    clipboard = text;
    clipboard_formats.clear();
  }
  std::string ClipboardText() override { return clipboard; }
  void SetClipboardFormats(
      const std::vector<ClipboardFormat>& formats) override {
    StoreClipboardFormats(formats, clipboard, clipboard_formats);
  }
  std::optional<std::string> ClipboardFormatBytes(
      std::string_view mime) override {
    return StoredClipboardFormat(mime, clipboard, clipboard_formats);
  }
  std::filesystem::path ChooseFileToSave(
      const FileOpenRequest& request) override;
  std::filesystem::path ChooseFileToSaveAs(const FileOpenRequest& request,
                                           int& chosen_filter) override;
  bool OpenHelpPage(const std::filesystem::path& page,
                    std::string_view anchor) override;
  std::optional<std::string> QueryText(
      const TextQueryRequest& request) override;
  int ShowMacroMessage(const MacroMessageRequest& request) override {
    macro_messages.push_back(request);
    if (macro_message_answers.empty()) return 1;
    const int answer = macro_message_answers.front();
    macro_message_answers.pop_front();
    return answer;
  }
  // Records the wait and lets no time pass.
  bool WaitMacroPause(std::uint32_t milliseconds,
                      const std::function<bool()>& stop) override {
    pauses.push_back(milliseconds);
    return !escape_in_pause && !(stop && stop());
  }

  // Answers for the next boxes, in order; when empty, the first button.
  std::deque<int> answers;
  // Answers for the next text queries, in order (nullopt: Cancel); when
  // empty, the proposed text.
  std::deque<std::optional<std::string>> text_answers;
  // Macro message boxes shown and the buttons pressed in them (1 left,
  // 2 right, 3 middle, 0 none: no box could be shown); when empty, the
  // left one.
  std::vector<MacroMessageRequest> macro_messages;
  std::deque<int> macro_message_answers;
  // The waits of PAUSE in milliseconds; Escape pressed in each.
  std::vector<std::uint32_t> pauses;
  bool escape_in_pause = false;
  // Every text query shown, in order.
  std::vector<TextQueryRequest> text_queries;
  // Every box shown, in order.
  std::vector<MessageBoxRequest> boxes;
  // Files picked in the next file dialogs, open or save, in order; when
  // empty, none is picked.
  std::deque<std::filesystem::path> chosen_files;
  // Files picked together in the next multiple-choice open dialogs; when
  // empty, such a dialog takes one file of chosen_files.
  std::deque<std::vector<std::filesystem::path>> chosen_file_lists;
  // Filters chosen in the next Save As dialogs, in order; when empty, the
  // one the dialog preselected.
  std::deque<int> chosen_filters;
  // Every file-open dialog shown, in order.
  std::vector<FileOpenRequest> file_dialogs;
  // Every save dialog shown, in order.
  std::vector<FileOpenRequest> save_dialogs;
  // Number of times pending events ran right before a box.
  int pending_event_runs = 0;
  int beeps = 0;
  // Sound files asked for; `sound_files_play` says whether they play.
  std::vector<std::filesystem::path> sounds_played;
  bool sound_files_play = true;
  bool stop_requested = false;
  bool control_key_held = false;  // what ControlKeyHeld answers
  std::string clipboard;
  std::vector<ClipboardFormat> clipboard_formats;  // besides the text
  bool progress_open = false;
  std::string progress_caption;
  double progress_fraction = 0.0;
  std::string progress_text;
  int progress_summaries = 0;  // displays that ended with their summary
  // Help pages opened (file and anchor), in order; `help_pages_open` says
  // whether they open.
  struct HelpPageShown {
    std::filesystem::path page;
    std::string anchor;
  };
  std::vector<HelpPageShown> help_pages;
  bool help_pages_open = true;
};

}  // namespace kyv
