// PictureLibraries.h - the picture and table libraries of the Function
// Information dialog without its widgets: the scan of the user-library
// folders for .TOC files (four categories, each library with its number
// and folder), a loaded picture library with its sub-menus, the browsing
// of its entries, the routine its example names and View's search text.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "library/FuncInfoModel.h"
#include "library/LibraryManagerList.h"
#include "platform/Real.h"

namespace kyv {

inline constexpr int kPictureCategories = 4;
// Table libraries are numbered from here; picture libraries from 1.
inline constexpr std::int32_t kTableLibraryBase = 2000;
inline constexpr std::int32_t kBadPicLibError = 100;
inline constexpr std::string_view kBadPicLibText = "Bad PicLib file: ";
inline constexpr std::string_view kRoutineNotLoaded =
    "****  This function has not been loaded. ****";
extern const std::array<std::string_view, kPictureCategories>
    kPictureCategoryCaptions;

// The libraries found, per category (index 0 = category 1): a box whose
// items carry the library numbers, and the folder of each library in the
// order found.
struct PictureCatalogue {
  std::array<FuncInfoList, kPictureCategories> boxes;
  std::array<std::vector<std::filesystem::path>, kPictureCategories> folders;

  // The folder of the library numbered `number` in category `k` (1-based),
  // empty when there is none.
  std::filesystem::path Folder(int k, std::int32_t number) const;
  bool Empty(int k) const;
};

// Scans each root and the folders below it (links followed, each folder
// once) for .TOC files. A library whose .LIB the manager list marks "N" is
// left out; so is a .TOC whose line 2 is 0 or no number.
void ScanPictureLibraries(const std::vector<std::filesystem::path>& roots,
                          const std::vector<LibraryManagerEntry>& manager,
                          PictureCatalogue& catalogue);

// One entry of a picture library.
struct TPicInfo {
  std::int32_t SubMenu = 0;
  std::string Name;
  std::string BMP;
  std::string HLP;
  std::string LIB;
  bool Loaded = false;
  std::string Example;
  std::filesystem::path Directory;  // the .TOC file's folder
};

struct PictureLibrary {
  std::array<std::string, 4> ids;  // the captions of lines 3 to 6
  std::vector<TPicInfo> entries;
  std::vector<std::string> subMenus;
  std::int32_t error = 0;  // 100 for a bad body line, with its text
  std::string errorText;
};

// Reads a picture library; false (and `library` untouched) when the file
// cannot be read.
bool LoadPictureLibrary(const std::filesystem::path& toc,
                        PictureLibrary& library);

std::int32_t GetPicLibListCount(const PictureLibrary& library,
                                std::int32_t subMenu);
// The entry `position` places after the first of `subMenu`, the last of
// the list when it ends first or no entry has that sub-menu; null for an
// empty list.
const TPicInfo* GetPicInfo(const PictureLibrary& library, std::int32_t position,
                           std::int32_t subMenu);

// The routine an example calls, upper case: "h=HTC_FLAT(T1)" gives
// "HTC_FLAT", "CALL PIPE(D: f)" gives "PIPE".
std::string ExampleRoutineName(std::string_view example);
// What View seeks in the library text: "Function HTC_FLAT(", " PIPE(".
std::string ViewSearchText(std::string_view example);
// Whether a routine or a module of that (upper-case) name is loaded.
bool RoutineLoaded(std::string_view upperName);

struct PictureRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};
// Where a picture of w x h pixels is shown, at `dpi` pixels per inch.
PictureRect PicturePlacement(int w, int h, Real dpi);

// The picture page's controls as state: the sub-menu box, the scroll bar,
// the picture, its caption and the example.
struct PictureBrowser {
  PictureLibrary library;
  FuncInfoList subMenuBox;
  std::int32_t scrollMin = 0;
  std::int32_t scrollMax = 0;
  std::int32_t scrollPosition = 0;
  bool scrollVisible = true;
  bool imageVisible = true;
  std::string groupCaption;
  std::string viewFileName;
  std::string example;
  const TPicInfo* shown = nullptr;  // the entry pictured, null for none
  // Whether a routine is loaded; RoutineLoaded unless a test says.
  std::function<bool(std::string_view)> loaded;

  // Loads `toc` into the page; false when it cannot be read (the old
  // library stays).
  bool Load(const std::filesystem::path& toc);
  void SubMenuChange();
  void ScrollChange();
  // The library file and search text for View; false without an entry.
  bool View(std::filesystem::path& file, std::string& search) const;
};

}  // namespace kyv
