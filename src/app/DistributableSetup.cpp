// DistributableSetup.cpp - the setup dialog's model.
#include "app/DistributableSetup.h"

#include <algorithm>
#include <filesystem>

#include "core/errors/Messages.h"
#include "core/messages/MessageTable.h"
#include "core/settings/SearchFolders.h"
#include "core/text/FileExtensions.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

// Holds the state of a setup dialog and moves it into and out of a StandAloneRec. Shown is the
// entry being edited and EntryNo its number; GetFileInfo stores Shown into Rec and SetFileInfo
// loads it back, so a change of entry has to store before it loads. The Reorder page works on
// Rows, a list of entry numbers, and its changes reach Rec when the page is left. FillRecord
// writes the settings that belong to no single entry, and ShowRecord reads them back.
constexpr int kMsgZippedDocument = 691;

std::string DistributableSetupBareName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path
                                                     : path.substr(slash + 1));
}

// The file name without folder and without its ".KYV" part.
std::string MenuTextOf(std::string_view path) {
  std::string name = DistributableSetupBareName(path);
  const std::string upper = UpperAscii(name);
  // The last ".KYV" counts, and what follows it goes too: "Cycle.kyv.bak" gives "Cycle".
  const std::size_t at = upper.rfind(".KYV");
  if (at != std::string::npos) name.erase(at);
  return name;
}

bool IsSeparatorName(std::string_view name) { return name.starts_with('-'); }

}  // namespace

ProgramNameCheck CheckProgramName(std::string_view exe_name) {
  ProgramNameCheck check;
  std::string name(TrimBlanksAndControls(exe_name));
  const std::string bare = DistributableSetupBareName(name);
  const std::string ext = UpperAscii(GetFileExtension(bare));
  if (UpperAscii(bare) == ".EXE" || bare.empty()) return check;
  if (!ext.empty() && ext != ".EXE") {
    check.outcome = ProgramNameCheck::HasExtension;
    return check;
  }
  // "work/pump.exe" is accepted as "work/pump". The tests below look at the shortened name,
  // because a name such as "..exe" would leave just ".".
  if (!ext.empty()) name.erase(name.size() - ext.size());
  if (name.ends_with('/') || DistributableSetupBareName(name) == "." ||
      DistributableSetupBareName(name) == "..")
    return check;
  check.outcome = ProgramNameCheck::Accepted;
  check.bundle = std::move(name);
  return check;
}

void DistributableSetup::Activate(std::string_view document_file,
                                  bool point_decimal) {
  const std::string file(document_file);
  const std::string bare = DistributableSetupBareName(file);
  const std::string folder = file.substr(0, file.size() - bare.size());
  // The program's name ends at the first dot, the menu text at ".KYV": "docs/pump.v2.kyv" gives
  // the program "docs/pump" and the menu text "pump.v2".
  ExeName = folder + bare.substr(0, bare.find('.'));
  MenuCaption = std::string(kDefaultFilesMenuCaption);
  if (UpperAscii(GetFileExtension(bare)) == ".KYZ")
    ShowMessageDlg(GetMessageText(kMsgZippedDocument), 0, /*sound=*/false);
  USSetting = false;
  USSettingEnabled = point_decimal;
  Rec.Clear();
  FileRefs.clear();
  Shown = ShownEntryFields{};
  Shown.MenuText = MenuTextOf(file);
  Shown.FileName = file.empty() ? std::string() : ReplaceFileExt(file, ".KYV");
  EntryNo = 1;
  // Storing and reading back makes Shown match the record: a document that cannot be found is not
  // stored, so its fields come back blank.
  GetFileInfo(1);
  SetFileInfo(1);
}

void DistributableSetup::GetFileInfo(int n) {
  if (n < 1 || n > kStandAloneEntries) return;
  const std::string name(TrimBlanksAndControls(Shown.FileName));
  if (name.empty()) {
    Rec.ZeroSlot(EntryFileNameOffset(n));
    Rec.ZeroSlot(EntryMenuTextOffset(n));
    Rec.ZeroSlot(EntryHelpFileOffset(n));
    Rec.SetFlags(n, DefaultEntryFlags());
    return;
  }
  // A file that cannot be found leaves the stored entry as it was. A single "-" is a separator and
  // is not looked for.
  if (name != "-" && !FileFound(name)) return;
  Rec.SetSlot(EntryFileNameOffset(n), name);
  // The help file is stored as a reference made with FileRefs, so Rec and FileRefs must be
  // replaced and saved together.
  Rec.SetSlot(EntryHelpFileOffset(n), MakeFileRef(FileRefs, Shown.HelpFile));
  Rec.SetSlot(EntryMenuTextOffset(n), Shown.MenuText);
  Rec.SetFlags(n, Shown.Flags);
}

void DistributableSetup::SetFileInfo(int n) {
  if (n < 1 || n > kStandAloneEntries) return;
  Shown.FileName = Rec.FileName(n);
  Shown.HelpFile = ResolveFileRef(FileRefs, Rec.HelpFile(n));
  Shown.MenuText = Rec.MenuText(n);
  Shown.Flags =
      Shown.FileName.empty() ? DefaultEntryFlags() : Rec.Flags(n);
}

void DistributableSetup::ShowEntry(int n) {
  GetFileInfo(EntryNo);
  EntryNo = std::clamp(n, 1, kStandAloneEntries);
  SetFileInfo(EntryNo);
}

void DistributableSetup::SelectPage(SetupPage page) {
  // Shown is not stored when Reorder is left: that was done on entering the page, and ApplyReorder
  // loads entry 1 afresh.
  if (Page == SetupPage::Reorder && page != SetupPage::Reorder) {
    ApplyReorder();
  } else {
    GetFileInfo(EntryNo);
  }
  Page = page;
  // Comes after the store above, so the rows include the entry just edited.
  if (page == SetupPage::Reorder) FillRows();
}

void DistributableSetup::AddDocuments(const std::vector<std::string>& files) {
  // Files go to the shown entry and those after it, over what is there, with the shown entry's
  // flags. From entry 3, two files fill 3 and 4, and 3 is shown again.
  const int first = EntryNo;
  const EntryFlags flags = Shown.Flags;
  for (const std::string& file : files) {
    if (EntryNo > kStandAloneEntries) break;
    Shown.FileName = file;
    Shown.MenuText = MenuTextOf(file);
    Shown.Flags = flags;
    GetFileInfo(EntryNo);
    if (EntryNo == kStandAloneEntries) break;
    ++EntryNo;
    // Loads the next entry so that its own help file, not the previous entry's, is stored with the
    // new document.
    SetFileInfo(EntryNo);
  }
  EntryNo = first;
  SetFileInfo(EntryNo);
}

void DistributableSetup::SetMaximize(bool on) {
  Shown.Flags[kFlagMaximizeWindows] = on;
  // Fitting the screen goes off with maximizing, and turning maximizing on again does not bring it
  // back.
  if (!on) Shown.Flags[kFlagFitScreen] = false;
}

void DistributableSetup::TypeMessage(std::string_view text) {
  StartupMessage = std::string(text);
  Startup = StartupChoice::Message;
}

void DistributableSetup::SetWeb(bool on) {
  Web = on;
  if (on) Startup = StartupChoice::None;
}

void DistributableSetup::FillRows() {
  Rows.clear();
  for (int i = 1; i <= kStandAloneEntries; ++i) {
    // A separator counts even with a blank menu text. Blank entries get no row, so ApplyReorder
    // also closes gaps.
    if (IsSeparatorName(Rec.FileName(i)) ||
        !TrimBlanksAndControls(Rec.MenuText(i)).empty()) {
      Rows.push_back(i);
    }
  }
}

std::vector<std::string> DistributableSetup::ListTexts() const {
  std::vector<std::string> texts;
  for (const int i : Rows) {
    const std::string name = Rec.FileName(i);
    if (IsSeparatorName(name)) {
      texts.emplace_back("-");
    } else {
      texts.push_back(ListShowsFileNames ? name : Rec.MenuText(i));
    }
  }
  return texts;
}

void DistributableSetup::MoveRow(int from, int to) {
  const int last = static_cast<int>(Rows.size()) - 1;
  if (from < 0 || from > last || last < 0) return;
  // The target is the place after the row has been taken out: with rows 1 2 3 4, moving 0 to 2
  // gives 2 3 1 4. Clamped to last, the insert goes at most to the end of the shortened list.
  to = std::clamp(to, 0, last);
  const int entry = Rows[static_cast<std::size_t>(from)];
  Rows.erase(Rows.begin() + from);
  Rows.insert(Rows.begin() + to, entry);
}

void DistributableSetup::DeleteRow(int row) {
  if (row < 0 || row >= static_cast<int>(Rows.size())) return;
  Rows.erase(Rows.begin() + row);
}

void DistributableSetup::ApplyReorder() {
  // Entries are read from a copy because Rec is overwritten on the way. With rows 3 1, entry 1
  // becomes the old 3, and entry 2 then needs the old 1, which Rec no longer holds.
  const StandAloneRec copy = Rec;
  const int count = static_cast<int>(Rows.size());
  for (int i = 1; i <= count; ++i) {
    const int a = Rows[static_cast<std::size_t>(i - 1)];
    if (a != i) Rec.CopyEntry(copy, a, i);
  }
  // Clearing the entries past the rows is what removes those that DeleteRow took off the list.
  for (int i = count + 1; i <= kStandAloneEntries; ++i) Rec.ClearEntry(i);
  FillRows();
  EntryNo = 1;
  SetFileInfo(1);
}

int DistributableSetup::PictureKind() const {
  const std::string ext =
      UpperAscii(GetFileExtension(TrimBlanksAndControls(FigureName)));
  if (ext == ".BMP") return kStartupBitmap;
  if (ext == ".WMF") return kStartupMetafile;
  if (ext == ".JPG") return kStartupJpeg;
  return kStartupNone;
}

void DistributableSetup::FillRecord(int picture_kind) {
  Rec.SetI16(kRecVersionOffset, kStandAloneVersion);
  Rec.SetI16(kRecEntryCountOffset, kStandAloneEntries);
  switch (Startup) {
    case StartupChoice::None:
      Rec.SetU8(kRecStartupKindOffset, kStartupNone);
      Rec.SetMessage("");
      break;
    case StartupChoice::Message:
      Rec.SetU8(kRecStartupKindOffset, kStartupMessage);
      Rec.SetMessage(StartupMessage);
      break;
    case StartupChoice::Figure:
      Rec.SetU8(kRecStartupKindOffset,
                static_cast<std::uint8_t>(picture_kind));
      // The message field holds either the message or the figure's name, and the kind byte tells
      // ShowRecord which.
      Rec.SetMessage(TrimBlanksAndControls(FigureName));
      break;
  }
  Rec.SetU8(kRecUSSettingOffset, USSetting ? 1 : 0);
  for (int k = 0; k < kSplashLines; ++k)
    Rec.SetSlot(SplashLineOffset(k), Splash[static_cast<std::size_t>(k)]);
  Rec.SetSlot(kRecMenuCaptionOffset,
              std::string_view(MenuCaption).substr(0, kFilesMenuCaptionChars));
}

void DistributableSetup::ShowRecord(bool point_decimal) {
  for (int k = 0; k < kSplashLines; ++k)
    Splash[static_cast<std::size_t>(k)] = Rec.Slot(SplashLineOffset(k));
  USSettingEnabled = point_decimal;
  USSetting = point_decimal && Rec.U8(kRecUSSettingOffset) != 0;
  const int kind = Rec.U8(kRecStartupKindOffset);
  StartupMessage.clear();
  FigureName.clear();
  if (kind == kStartupNone) {
    Startup = StartupChoice::None;
  } else if (kind == kStartupMessage) {
    Startup = StartupChoice::Message;
    StartupMessage = Rec.Message();
  } else {
    Startup = StartupChoice::Figure;
    FigureName = Rec.Message();
  }
  MenuCaption = Rec.Slot(kRecMenuCaptionOffset);
  // Set directly, not through ShowEntry, which would first store the old Shown into the new
  // record.
  EntryNo = 1;
  SetFileInfo(1);
}

}  // namespace kyv
