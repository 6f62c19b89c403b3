// PictureLibraries.cpp - the .TOC scan, the picture-library reader and the
// picture page's browsing rules.
#include "library/PictureLibraries.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/settings/LibraryFolders.h"
#include "platform/FixedText.h"

namespace kyv {

namespace fs = std::filesystem;

extern const std::array<std::string_view, kPictureCategories>
    kPictureCategoryCaptions = {
        "Heat Transfer && Fluid Flow",
        "Mechanical Design",
        "Component Library",
        "User-Defined",
};

namespace {

// A folder takes at most this many libraries.
constexpr std::int32_t kMaxLibrariesPerFolder = 2000;

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

// Files are opened in binary mode, so a line ending in CR LF still carries its CR; dropping it
// here makes both line-end styles read alike.
bool ReadLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The category of line 2: 0 when it holds no number.
std::int32_t ParseCategory(std::string_view line) {
  line = Trim(line);
  std::int32_t t = 0;
  // Parsing stops at the first character that is no digit: "3 abc" gives 3 and "-2" gives -2,
  // while "+2" or a number too large for 32 bits gives 0.
  const auto r = std::from_chars(line.data(), line.data() + line.size(), t);
  return r.ec == std::errc() ? t : 0;
}

// The match is on the whole path text without regard to case, so the same file spelled by another
// path does not match.
bool Excluded(const std::vector<LibraryManagerEntry>& manager,
              const fs::path& lib) {
  const std::string name = lib.string();
  for (const LibraryManagerEntry& e : manager)
    if (!e.load && EqualsNoCase(e.name, name)) return true;
  return false;
}

void AddPictureLibraries(const WalkedFolder& walked,
                         const std::vector<LibraryManagerEntry>& manager,
                         PictureCatalogue& catalogue) {
  std::int32_t taken = 0;
  for (const fs::path& file : walked.files) {
    if (UpperAscii(file.extension().string()) != ".TOC") continue;
    const std::string stem = file.stem().string();
    if (Excluded(manager, walked.folder / (stem + ".LIB"))) continue;
    // The place is taken before the file is read, so a .TOC that proves too short or has category
    // 0 still uses one up; a library the manager excludes does not.
    if (taken >= kMaxLibrariesPerFolder) break;
    ++taken;
    std::ifstream in(file, std::ios::binary);
    std::string line1;
    std::string line2;
    if (!ReadLine(in, line1) || !ReadLine(in, line2)) continue;
    const std::int32_t t = ParseCategory(line2);
    if (t == 0) continue;
    // The sign tells the kind and the size the category: "-2" is a picture library of category 2,
    // "2" a table library of category 2, and "7" is clamped to category 4.
    const int k = std::min<std::int32_t>(t < 0 ? -t : t, kPictureCategories);
    FuncInfoList& box = catalogue.boxes[static_cast<std::size_t>(k - 1)];
    // Both kinds share one count per category. The third library of a box gets 3 as a picture
    // library and 2003 as a table library, so either number leads back to the same place in the
    // folder list.
    const std::int32_t number =
        box.Count() + 1 + (t > 0 ? kTableLibraryBase : 0);
    // The folder and the box item must be added together, or the numbers no longer match the
    // positions Folder looks up.
    catalogue.folders[static_cast<std::size_t>(k - 1)].push_back(walked.folder);
    box.Add(stem, number);
  }
}

}  // namespace

// Undoes the numbering of the scan: 3 and 2003 both give element 2 of the category's list.
fs::path PictureCatalogue::Folder(int k, std::int32_t number) const {
  if (k < 1 || k > kPictureCategories) return {};
  const auto& list = folders[static_cast<std::size_t>(k - 1)];
  const std::int32_t i =
      number > kTableLibraryBase ? number - kTableLibraryBase - 1 : number - 1;
  if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return {};
  return list[static_cast<std::size_t>(i)];
}

bool PictureCatalogue::Empty(int k) const {
  return k < 1 || k > kPictureCategories ||
         boxes[static_cast<std::size_t>(k - 1)].Count() == 0;
}

// Libraries are added to what the catalogue already holds; nothing is cleared, so a second scan
// into the same catalogue numbers on from the first.
void ScanPictureLibraries(const std::vector<fs::path>& roots,
                          const std::vector<LibraryManagerEntry>& manager,
                          PictureCatalogue& catalogue) {
  FolderWalk walk;
  walk.rule = SubFolderRule::NoExtension;
  for (const fs::path& root : roots)
    WalkFolderTree(root, walk, [&](const WalkedFolder& w) {
      AddPictureLibraries(w, manager, catalogue);
    });
}

// Everything is read into a local copy that replaces the caller's at the end. A malformed entry
// line still returns true: the error fields are set and the entries read before it are kept.
bool LoadPictureLibrary(const fs::path& toc, PictureLibrary& library) {
  std::ifstream in(toc, std::ios::binary);
  if (!in) return false;
  PictureLibrary read;
  std::string line;
  for (int n = 1; n <= 6 && ReadLine(in, line); ++n)
    if (n >= 3) read.ids[static_cast<std::size_t>(n - 3)] = line;
  if (read.ids[3].find(':') == std::string::npos) read.ids[3].clear();
  const fs::path folder = toc.parent_path();
  std::int32_t subMenu = -1;
  while (ReadLine(in, line)) {
    if (line.empty() || line.front() == '/') continue;
    if (line.front() == '>') {
      std::string caption = line.substr(1);
      // An empty caption becomes a single blank, which ScrollChange takes as an item without a
      // picture.
      read.subMenus.push_back(caption.empty() ? " " : caption);
      ++subMenu;
      continue;
    }
    // Only the first four bars split the line, so the example may itself contain '|'. No bar at
    // all ends the body without an error; one to three bars are an error that quotes the text
    // after the last one, so "A|B|C" reports "C".
    std::array<std::size_t, 4> bars{};
    std::size_t found = 0;
    for (std::size_t at = line.find('|'); at != std::string::npos && found < 4;
         at = line.find('|', at + 1))
      bars[found++] = at;
    if (found == 0) break;
    if (found < 4) {
      read.error = kBadPicLibError;
      read.errorText =
          std::string(kBadPicLibText) + line.substr(bars[found - 1] + 1);
      break;
    }
    TPicInfo p;
    // Entries ahead of the first '>' line go to sub-menu 0, which they share with the first
    // heading.
    p.SubMenu = std::max<std::int32_t>(subMenu, 0);
    p.Name = line.substr(0, bars[0]);
    // The fields in the file run name, LIB, HLP, BMP, example, which is not the member order of
    // TPicInfo.
    p.LIB = line.substr(bars[0] + 1, bars[1] - bars[0] - 1);
    p.HLP = line.substr(bars[1] + 1, bars[2] - bars[1] - 1);
    p.BMP = line.substr(bars[2] + 1, bars[3] - bars[2] - 1);
    p.Example = line.substr(bars[3] + 1);
    p.Directory = folder;
    read.entries.push_back(std::move(p));
  }
  library = std::move(read);
  return true;
}

std::int32_t GetPicLibListCount(const PictureLibrary& library,
                                std::int32_t subMenu) {
  std::int32_t n = 0;
  for (const TPicInfo& p : library.entries)
    if (p.SubMenu == subMenu) ++n;
  return n;
}

// The result points into library.entries and is valid until that list changes. A position beyond
// the sub-menu runs on into the entries after it; the browser avoids this by setting scrollMax to
// the sub-menu's count less one.
const TPicInfo* GetPicInfo(const PictureLibrary& library, std::int32_t position,
                           std::int32_t subMenu) {
  const auto& list = library.entries;
  if (list.empty()) return nullptr;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].SubMenu != subMenu) continue;
    const std::size_t at = i + static_cast<std::size_t>(std::max(position, 0));
    return &list[std::min(at, list.size() - 1)];
  }
  return &list.back();
}

std::string ExampleRoutineName(std::string_view example) {
  std::string up = UpperAscii(example);
  std::string_view t = up;
  if (const auto eq = t.find('='); eq != std::string_view::npos)
    t = t.substr(eq + 1);
  if (const auto open = t.find('('); open != std::string_view::npos)
    t = t.substr(0, open);
  t = Trim(t);
  // Trimming comes first so that leading blanks cannot hide the keyword: " call Pipe(D: f)"
  // becomes "CALL PIPE" and then "PIPE".
  if (t.substr(0, 5) == "CALL ") t = Trim(t.substr(5));
  return std::string(t);
}

std::string ViewSearchText(std::string_view example) {
  std::string_view t = example.substr(0, 255);
  if (const auto eq = t.find('='); eq != std::string_view::npos)
    t = t.substr(eq + 1);
  // The bracket is kept, unlike in ExampleRoutineName, so the search finds the name followed by
  // its argument list.
  if (const auto open = t.find('('); open != std::string_view::npos)
    t = t.substr(0, open + 1);
  // Dropping four characters leaves the blank after the keyword: "CALL PIPE(D: f)" gives " PIPE(".
  // The text keeps the letter case of the example.
  if (UpperAscii(t).find("CALL ") != std::string::npos)
    return std::string(t.substr(std::min<std::size_t>(4, t.size())));
  return "Function " + std::string(t);
}

bool RoutineLoaded(std::string_view upperName) {
  const Globals& g = G();
  // Both tables are used from index 1 and may hold empty slots. UCName is compared as stored, so
  // the caller must pass an upper-case name.
  for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
    const auto& r = g.FuncProcTable[static_cast<std::size_t>(n)];
    if (r && r->UCName == upperName) return true;
  }
  for (std::size_t j = 1; j < g.BlockList.size(); ++j) {
    const auto& b = g.BlockList[j];
    if (b && UpperAscii(b->Name) == upperName) return true;
  }
  return false;
}

PictureRect PicturePlacement(int w, int h, Real dpi) {
  PictureRect r;
  if (w <= 0 || h <= 0) return r;
  const Real f = dpi / 96;
  const Real ratio = static_cast<Real>(w) / h;
  // The picture is fitted into 213 x 160 with its proportions kept: 100 x 100 becomes 160 x 160,
  // and 400 x 100 becomes 213 x 53.
  if (ratio <= 1.33L) {
    r.height = 160;
    r.width = static_cast<int>(std::nearbyint(ratio * 160));
  } else {
    r.width = 213;
    r.height = static_cast<int>(std::nearbyint(213.0L * h / w));
  }
  // The area scales with the dpi but the picture does not. At 192 dpi a 160 x 160 picture is
  // centred in 426 x 320, giving left 8 + 133 = 141 and top 19 + 80 = 99.
  r.left = 8 + static_cast<int>(std::nearbyint((213 * f - r.width) / 2));
  r.top = 19 + static_cast<int>(std::nearbyint((160 * f - r.height) / 2));
  return r;
}

bool PictureBrowser::Load(const fs::path& toc) {
  PictureLibrary read;
  if (!LoadPictureLibrary(toc, read)) return false;
  library = std::move(read);
  // The old pointer led into the entries just replaced, so it must be dropped here; ScrollChange
  // sets it anew.
  shown = nullptr;
  subMenuBox.Clear();
  // The box must keep file order, because an item's index serves as the sub-menu number of its
  // entries.
  subMenuBox.Sorted = false;
  for (const std::string& s : library.subMenus) subMenuBox.Add(s, 0);
  // Visibility is settled before the placeholder goes in. The placeholder gives a library without
  // headings an item 0, under which its entries are found.
  subMenuBox.Visible = subMenuBox.Count() > 1;
  if (subMenuBox.Count() == 0) subMenuBox.Add("dummy", 0);
  subMenuBox.Choose(0);
  scrollMin = 0;
  scrollPosition = 0;
  const std::int32_t c = GetPicLibListCount(library, 0) - 1;
  scrollVisible = c > 0;
  if (c > 0) scrollMax = c;
  return true;
}

void PictureBrowser::SubMenuChange() {
  scrollPosition = 0;
  const FuncInfoItem* chosen = subMenuBox.Chosen();
  // A separator moves on to the item after it; the last item stays.
  if (chosen && !chosen->Text.empty() && chosen->Text.front() == '-' &&
      subMenuBox.ItemIndex + 1 < subMenuBox.Count())
    subMenuBox.Choose(subMenuBox.ItemIndex + 1);
  // Counted after the step over a separator, so the range belongs to the item finally chosen.
  // Three entries give a scrollMax of 2; with one or none the bar is hidden and scrollMax keeps
  // its old value.
  const std::int32_t c =
      GetPicLibListCount(library, std::max(subMenuBox.ItemIndex, 0)) - 1;
  scrollVisible = c > 0;
  if (c > 0) scrollMax = c;
  ScrollChange();
}

void PictureBrowser::ScrollChange() {
  const FuncInfoItem* chosen = subMenuBox.Chosen();
  const std::string text = chosen ? chosen->Text : std::string();
  // A blank heading or one starting with "--" has no picture. SubMenuChange steps past items
  // starting with '-' but not past a blank one, so both cases can arrive here.
  if (text == " " || (text.size() > 1 && text.compare(0, 2, "--") == 0)) {
    scrollVisible = false;
    imageVisible = false;
    example.clear();
    groupCaption.clear();
    shown = nullptr;
    return;
  }
  imageVisible = true;
  shown =
      GetPicInfo(library, scrollPosition, std::max(subMenuBox.ItemIndex, 0));
  if (!shown) {  // an empty library shows nothing of the one before
    groupCaption.clear();
    example.clear();
    return;
  }
  groupCaption = shown->Name;
  viewFileName = shown->Name;
  example = shown->Example;
  const std::string routine = ExampleRoutineName(example);
  // An unset `loaded` tests false, and the lookup then falls to RoutineLoaded.
  if (!(loaded ? loaded(routine) : RoutineLoaded(routine)))
    example = std::string(kRoutineNotLoaded);
}

bool PictureBrowser::View(fs::path& file, std::string& search) const {
  // The entry is looked up afresh from the scroll state, not taken from `shown`. Without one,
  // `file` and `search` are left as they were.
  const TPicInfo* p =
      GetPicInfo(library, scrollPosition, std::max(subMenuBox.ItemIndex, 0));
  if (!p) return false;
  file = p->Directory / p->LIB;
  search = ViewSearchText(example);
  return true;
}

}  // namespace kyv
