// DistributableRun.h - a distributable program at run time: its entry
// from the command line, what the entry permits, its documents in the
// File menu, the caption, the Help menu's own items, the entry's help
// file and the start-up message or picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandSnapshot.h"
#include "core/settings/DistributableRecord.h"

namespace kyv {

inline constexpr int kMsgDisplayStartupMessage = 507;

// The entry a "/" argument names: the first argument of "/" and a digit
// 1 to 9 gives the leading digits of the next three characters; above 100,
// or none, gives 1.
std::int32_t DistributableIndexFromArguments(const std::vector<std::string>& args);

// The record the start-up reader loaded.
StandAloneRec RunningRecord();

// What entry `index` allows.
DistributablePermissionsRec EntryPermissions(const StandAloneRec& rec,
                                             std::int32_t index);

// The running program is distributable and its current entry hides the
// Equations window: nothing may show, print or copy the equations' text.
bool EquationsWithheld();

// The menu texts of the entries in stored order, "-" for separators,
// when the program carries two documents or more; otherwise none.
std::vector<std::string> DistributableFileMenu(const StandAloneRec& rec);

// "KYV Distributable  " + the program's bare name + ":  " + the entry's
// menu text cut before its ".KYV".
std::string DistributableCaption(const std::filesystem::path& program,
                                 std::string_view menu_text);

// The items the Help menu gains after the items it starts with, in menu order.
enum class StdAloneHelpItem : std::uint8_t { HelpForFile, ViewStartup };
struct HelpMenuItem {
  StdAloneHelpItem Kind;
  std::string Caption;
};
std::vector<HelpMenuItem> StdAloneHelpItems(const StandAloneRec& rec,
                                            std::int32_t index);

// The help file of entry `index`: its path, or empty after a beep and the
// warning "<name> was not found.".
std::filesystem::path StdAloneHelpFile(const StandAloneRec& rec,
                                       const std::vector<std::string>& refs,
                                       std::int32_t index);

// The start-up picture's bytes in `program`: from the stored offset to
// the next block. Empty when there is none or it cannot be read.
std::vector<std::uint8_t> StartupPictureBytes(const std::filesystem::path& program,
                                              const StandAloneRec& rec);

// Start-up kind 1: the message in an information box without a sound.
// True when the start-up is a picture the caller must show.
bool ShowStartupMessage(const StandAloneRec& rec);

// Opens entry `index` from the program file, or the nearest entry below
// it that holds a document, and makes the entry opened the current one. A damaged
// program file gives the input/output error and an empty document.
bool OpenDistributableEntry(std::int32_t index);

// The units and constants the program file carries, in place of those of
// the data folder's files. A block outside the file gives the
// input/output error and leaves the table as it was.
void LoadStoredUnitsAndConstants();

// The start of a distributable program once its windows exist: the
// decimal point and its separators when the program asks for them, the
// outside property library's entry, the entry `args` name ("/n"; every
// other argument is ignored), its document, and the documents as the
// File menu's list.
void StartDistributableProgram(const std::vector<std::string>& args);

// The current entry's menu text, the caption's document name.
std::string CurrentEntryMenuText();

// Where the start-up picture's window stands on a screen: centred, its
// top at least 48 pixels down.
struct StartupPlace {
  int Left = 0;
  int Top = 0;
};
StartupPlace StartupPicturePlace(int screen_width, int screen_height,
                                 int window_width, int window_height);

// Whether `program` ends with the marker of a distributable program.
bool IsDistributableProgramFile(const std::filesystem::path& program);

// A distributable program's data folder: "data" beside its "bin" folder.
std::filesystem::path BundleDataFolder(const std::filesystem::path& program);

// A picture that could not be shown: the "Unexpected" sound.
void StartupPictureFailed();

// Decodes a picture's bytes in `format` ("BMP" or "JPG"); false when they
// are not such a picture.
using PictureDecoder =
    std::function<bool(const std::vector<std::uint8_t>& bytes, const char* format)>;

// The start-up picture of `program` through `decode`. False after the
// "Unexpected" sound when there is none to show: no block, a Windows
// metafile (no reader here), or bytes that do not decode.
bool LoadStartupPicture(const std::filesystem::path& program,
                        const StandAloneRec& rec, const PictureDecoder& decode);

}  // namespace kyv
