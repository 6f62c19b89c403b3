// DistributableWeb.h - the web form of a distributable program: the check
// that its document can be offered through a web page, and the
// tab-separated description of its Diagram window (with a folder for the
// pictures and texts) from which such a page is made elsewhere. Nothing
// here serves anything.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/SettingsRecs.h"
#include "core/settings/DistributableRecord.h"
#include "diagram/DiagramPicture.h"
#include "diagram/DiagramRecs.h"

namespace kyv {

struct VariableRec;

inline constexpr int kMsgWebNameBlank = 921;
inline constexpr int kMsgWebOneDocument = 922;
inline constexpr int kMsgWebNotImplemented = 923;
inline constexpr int kMsgWebBoundByVariable = 924;
inline constexpr int kMsgWebUnitsByVariable = 925;
inline constexpr int kMsgWebFolderNotMade = 616;

// A main-block variable by its number; null when there is none.
using WebVariableLookup = std::function<const VariableRec*(std::int32_t)>;

// The format code of a display format: the style's letter (E F A S G T,
// none for NoShow and SigFigs) followed by its digits.
std::string WebFormatCode(const DecForm& form);

// Whether the build must stop: the first fault found, in the order a
// user fixes them, has been shown in an error box.
bool WebCheck(std::string_view program_file, const StandAloneRec& rec,
              const DiagramFormRec& form, const WebVariableLookup& vars);

// The plain text and font of a rich-text object.
struct RichTextInfo {
  std::string Text;
  std::string FontName;
  int FontSize = 0;  // [pt]
  bool Bold = false;
  bool Italic = false;
  std::int32_t Colour = 0;
};

// What the description is written from besides the diagram's records.
struct WebDescriptionInput {
  std::filesystem::path ProgramFile;  // the distributable's name
  std::string VersionText;
  std::array<std::string, kSplashLines> Splash;
  std::int32_t ClientWidth = 0;  // of the Diagram window [px]
  std::int32_t ClientHeight = 0;
  std::string ControlFontName;  // of check boxes and radio groups
  std::function<RichTextInfo(const DiagramObjectRec&)> RichText;
  // A help button's file with its long-text references resolved.
  std::function<std::string(const std::string&)> ResolveText;
  // The picture makers and the folder their GIF files go into; none
  // lent: no IMG or PLOT line.
  const DiagramPictureHooks* Pictures = nullptr;
  std::filesystem::path PictureFolder;
};

// A file of the pictures folder.
struct WebFile {
  std::string Name;
  std::string Bytes;
};

// The description's lines and the files to go beside it.
struct WebDescription {
  std::string Text;
  std::vector<WebFile> Files;
  bool PicturesWritten = true;  // false: one was not (616 shown)
};

// The lines and the text files; the pictures, when makers are lent, are
// written into `in.PictureFolder` on the way.
WebDescription DescribeForWeb(const WebDescriptionInput& in,
                              const DiagramFormRec& form,
                              const WebVariableLookup& vars);

// The description file: the program's name with ".DLY".
std::filesystem::path WebDescriptionFile(const std::filesystem::path& program);

// Writes the description beside the program and its files into "IMGS"
// there, each file whole or not at all, the pictures through
// DiagramPictureHook(); the current folder is left alone. False when
// "IMGS" could not be made or a file not written (message 616 shown; a
// picture not written leaves out its line alone); the build goes on
// either way.
bool WriteWebDescription(const WebDescriptionInput& in,
                         const DiagramFormRec& form,
                         const WebVariableLookup& vars);

class DistributableSetup;

// The web step of OK in the setup dialog, over the open document's
// Diagram window (client area `client_width` x `client_height`): the
// check, then the description. False when the check stopped the build.
bool RunWebStep(DistributableSetup& setup, std::int32_t client_width,
                std::int32_t client_height);

}  // namespace kyv
