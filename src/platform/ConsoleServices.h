// ConsoleServices.h - the services of kyv-cli: messages go to standard error,
// a box answers with its first button, no file is ever chosen, Ctrl-C
// requests a stop, the clipboard's formats are kept in memory.
#pragma once

#include <iosfwd>

#include "platform/Services.h"

namespace kyv {

class ConsoleServices : public Services {
 public:
  // Messages are written to `out` (standard error by default).
  explicit ConsoleServices(std::ostream* out = nullptr);
  ~ConsoleServices() override;

  int ShowMessageBox(const MessageBoxRequest& request) override;
  std::filesystem::path ChooseFileToOpen(
      const FileOpenRequest& request) override;
  void Beep() override;
  bool PlaySoundFile(const std::filesystem::path& file) override;
  bool StopRequested() override;
  void ClearStopRequest() override;
  void BeginProgress(const std::string& caption) override;
  void UpdateProgress(double fraction, const std::string& text) override;
  void EndProgress(bool completed) override;
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;
  void SetClipboardFormats(
      const std::vector<ClipboardFormat>& formats) override;
  std::optional<std::string> ClipboardFormatBytes(
      std::string_view mime) override;

 private:
  std::ostream* out_;
  std::string clipboard_;
  std::vector<ClipboardFormat> clipboard_formats_;  // besides the text
};

}  // namespace kyv
