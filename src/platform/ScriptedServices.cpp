// ScriptedServices.cpp - scripted services for tests.
#include "platform/ScriptedServices.h"

namespace kyv {

// Stands in for the user: requests are recorded in public members and answered from queues that
// the test fills beforehand. Each answer is taken from the front and removed, so the queues must
// be filled in the order the dialogs will appear. An empty queue is no error but yields a
// fallback, such as the default button, no file or the proposed text. Open and save dialogs draw
// on the same chosen_files queue, so their answers must be interleaved as the calls come.
int ScriptedServices::ShowMessageBox(const MessageBoxRequest& request) {
  boxes.push_back(request);
  if (answers.empty()) return DefaultButtonResult(request.buttons);
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

std::vector<std::filesystem::path> ScriptedServices::ChooseFilesToOpen(
    const FileOpenRequest& request) {
  // Without a scripted list the request is not recorded at this point; the base class takes over.
  if (chosen_file_lists.empty()) return Services::ChooseFilesToOpen(request);
  file_dialogs.push_back(request);
  std::vector<std::filesystem::path> files =
      std::move(chosen_file_lists.front());
  chosen_file_lists.pop_front();
  return files;
}

std::filesystem::path ScriptedServices::ChooseFileToOpen(
    const FileOpenRequest& request) {
  file_dialogs.push_back(request);
  if (chosen_files.empty()) return {};
  // The path is moved out first because pop_front destroys the element.
  std::filesystem::path file = std::move(chosen_files.front());
  chosen_files.pop_front();
  return file;
}

std::filesystem::path ScriptedServices::ChooseFileToSave(
    const FileOpenRequest& request) {
  save_dialogs.push_back(request);
  if (chosen_files.empty()) return {};
  std::filesystem::path file = std::move(chosen_files.front());
  chosen_files.pop_front();
  return file;
}

std::filesystem::path ScriptedServices::ChooseFileToSaveAs(
    const FileOpenRequest& request, int& chosen_filter) {
  // The preselected filter stands unless the script overrides it. A scripted filter is used up
  // even if no file is then picked.
  chosen_filter = request.filter_index;
  if (!chosen_filters.empty()) {
    chosen_filter = chosen_filters.front();
    chosen_filters.pop_front();
  }
  // Recording the request and picking the file are left to the plain save dialog, so both kinds
  // land in save_dialogs.
  return ChooseFileToSave(request);
}

bool ScriptedServices::PlaySoundFile(const std::filesystem::path& file) {
  // Recorded even when sound_files_play makes the call report failure.
  sounds_played.push_back(file);
  return sound_files_play;
}

void ScriptedServices::BeginProgress(const std::string& caption) {
  // progress_text is not reset here, so it keeps the previous display's text until the first
  // update.
  progress_open = true;
  progress_caption = caption;
  progress_fraction = 0.0;
}

void ScriptedServices::UpdateProgress(double fraction,
                                      const std::string& text) {
  progress_fraction = fraction;
  progress_text = text;
}

bool ScriptedServices::OpenHelpPage(const std::filesystem::path& page,
                                     std::string_view anchor) {
  help_pages.push_back({page, std::string(anchor)});
  return help_pages_open;
}

std::optional<std::string> ScriptedServices::QueryText(
    const TextQueryRequest& request) {
  text_queries.push_back(request);
  // An empty queue accepts the proposed text, whereas a queued nullopt plays Cancel.
  if (text_answers.empty()) return request.default_text;
  std::optional<std::string> answer = std::move(text_answers.front());
  text_answers.pop_front();
  return answer;
}

}  // namespace kyv
