// MacroEditorModel.h - the text of the Macro window without the window:
// its lines, lock and modified mark, the header lines a saved macro file
// carries, comments, Find, and the recorder that appends the statements
// the program's commands hand it while the window is open, unlocked and
// not playing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kyv {

// The window's place and client size as the header line stores them.
struct MacroWindowSize {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

class MacroEditorModel {
 public:
  MacroEditorModel() = default;
  ~MacroEditorModel();
  MacroEditorModel(const MacroEditorModel&) = delete;
  MacroEditorModel& operator=(const MacroEditorModel&) = delete;

  // The text (the program's Windows-1252), lines joined by "\n".
  std::string Text() const;
  const std::vector<std::string>& Lines() const { return lines_; }
  // A user's edit: the text changes and is marked modified.
  void SetText(std::string_view text);
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  bool Locked() const { return locked_; }
  void ToggleLock();

  // The window is open: the recorder is installed unless locked or playing.
  void StartRecording();
  // The window closes: the recorder goes.
  void StopRecording();
  bool Open() const { return open_; }
  // Whether the program's recorder hook is this model's.
  bool Recording() const;

  void BeginPlay();
  void EndPlay();
  bool Playing() const { return playing_; }

  // The recorder: `line` becomes the new last line unless the text is
  // locked or playing.
  void Add(const std::string& line);

  // The file's bytes: UTF-8 with CR LF; with `size`, "//WINDOWSIZE" (and
  // "//LOCKED" above it when locked) head the lines.
  std::string FileBytes(const std::optional<MacroWindowSize>& size) const;
  // Writes the file; the modified mark clears only when it was written.
  // False with an error naming the file and the failure otherwise.
  bool Save(const std::filesystem::path& file,
            const std::optional<MacroWindowSize>& size);
  // Reads `name` (located as the program locates files) and applies its
  // header lines: the lock, and the size values that read into `size`;
  // a window's top below `screen_height` moves up. False, nothing
  // changed, when the file is not found or cannot be read.
  bool Load(std::string_view name, MacroWindowSize& size,
            std::int32_t screen_height);

  // Comment or Uncomment over lines `first` to `last` (0-based): blank
  // lines stay, "//" at the start goes, others gain it.
  void ToggleComments(std::size_t first, std::size_t last);

  // Where `needle` next stands in Text() from `from` on; none when absent.
  std::optional<std::size_t> Find(std::string_view needle, std::size_t from,
                                  bool match_case, bool whole_word) const;

  // The character range (start, length) in Text() of line `line`.
  std::pair<std::size_t, std::size_t> LineRange(std::size_t line) const;

  // Called after the recorder appended a line (the window shows it).
  std::function<void(const std::string& line)> LineAdded;

 private:
  void Install();
  void Uninstall();

  std::vector<std::string> lines_;
  bool modified_ = false;
  bool locked_ = false;
  bool open_ = false;
  bool playing_ = false;
  bool installed_ = false;  // the program's recorder hook is ours
};

// The Macro window's text size in points for a screen size preference.
int MacroFontPoints(std::int32_t screen_size_no);

// The comment spans (start, length) of `line` for colouring: from its
// first "//" to the end.
std::optional<std::pair<std::size_t, std::size_t>> MacroCommentSpan(
    std::string_view line);

}  // namespace kyv
