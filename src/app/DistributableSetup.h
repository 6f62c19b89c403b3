// DistributableSetup.h - the Distributable Program Setup dialog without its
// widgets: the record it edits, the entry shown on its File Information
// page, the reorder list of its third page, the start-up choice, and the
// rule for the program's name.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/DistributableRecord.h"

namespace kyv {

enum class SetupPage { Startup = 0, FileInformation = 1, Reorder = 2 };
enum class StartupChoice { None, Message, Figure };

inline constexpr std::string_view kDefaultFilesMenuCaption =
    "Distributable Files";
inline constexpr std::size_t kFilesMenuCaptionChars = 75;

// The fields of the File Information page.
struct ShownEntryFields {
  std::string FileName;
  std::string HelpFile;
  std::string MenuText;
  EntryFlags Flags = DefaultEntryFlags();
};

// What "EXE Name" names.
struct ProgramNameCheck {
  enum Outcome { Accepted, HasExtension, Refused } outcome = Refused;
  std::string bundle;  // the bundle folder's path when accepted
};
// ".EXE" (any case) is dropped; another extension gives HasExtension; a
// name that is ".EXE" alone, empty, "." or "..", or ends in "/" (a folder,
// not a program) is refused.
ProgramNameCheck CheckProgramName(std::string_view exe_name);

class DistributableSetup {
 public:
  StandAloneRec Rec;
  std::vector<std::string> FileRefs;

  std::string ExeName;
  std::array<std::string, kSplashLines> Splash{
      "This is a special purpose version of KYV",
      "that has been developed to run specific problems.",
      "This program may be freely distributed."};
  bool USSetting = false;
  bool USSettingEnabled = true;
  StartupChoice Startup = StartupChoice::None;
  std::string StartupMessage;
  std::string FigureName;
  bool Web = false;
  std::string MenuCaption{kDefaultFilesMenuCaption};

  SetupPage Page = SetupPage::Startup;
  int EntryNo = 1;
  ShownEntryFields Shown;

  // The third page's rows, each an entry number, in list order.
  std::vector<int> Rows;
  bool ListShowsFileNames = false;

  // Fills the defaults from the current document `document_file` (its
  // full name); `point_decimal` is whether the locale's decimal separator
  // is a point. A zipped document gets message 691 as a warning.
  void Activate(std::string_view document_file, bool point_decimal);

  // Stores the shown fields into entry n: an empty name clears it; a
  // name that is "-" or an existing file stores it, others are ignored.
  void GetFileInfo(int n);
  // Shows entry n (the help file resolved).
  void SetFileInfo(int n);
  // The entry spin: the shown entry stored, entry n shown.
  void ShowEntry(int n);
  // A tab: the shown entry stored; leaving the third page applies its
  // order, entering it fills the list.
  void SelectPage(SetupPage page);

  // Documents chosen with Browse, stored into the shown entry and the
  // ones after it, each with the shown check boxes; entry 1 of them shown
  // again afterwards.
  void AddDocuments(const std::vector<std::string>& files);

  // "Maximize windows" checked enables "Adjust Diagram Windows to Fit
  // Screen"; unchecked it clears and disables it.
  void SetMaximize(bool on);
  bool FitScreenEnabled() const { return Shown.Flags[kFlagMaximizeWindows]; }
  // Typing in the message memo selects the message.
  void TypeMessage(std::string_view text);
  // "Web interface" selects "None".
  void SetWeb(bool on);

  // The list texts of the third page.
  std::vector<std::string> ListTexts() const;
  // Moves row `from` to row `to` (0-based, limited to the rows).
  void MoveRow(int from, int to);
  void DeleteRow(int row);
  // The order of the list applied to the entries (`doReorder`).
  void ApplyReorder();

  // The start-up kind of the picture's extension: 2 ".BMP", 3 ".WMF",
  // 4 ".JPG"; 0 for any other.
  int PictureKind() const;
  // The record's start-up, splash, caption and flag fields from the
  // dialog; `picture_kind` is stored for a picture.
  void FillRecord(int picture_kind);
  // The dialog's fields from a record just loaded.
  void ShowRecord(bool point_decimal);

 private:
  void FillRows();
};

}  // namespace kyv
