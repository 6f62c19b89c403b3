// PicLibPages.cpp - the picture catalogues' radios, boxes and pages.
#include "library/PicLibPages.h"

#include <cstddef>

namespace kyv {

// Drives the picture and table library pages of the dialog as plain state. Scan fills one box per
// category and chooses its first library, ChosenToc turns the choice in the current category into
// a file path, and LoadPicLibList loads that file into either the picture browser or the table
// page. Scan must run before a load, as until then no library is there to choose.
PicLibPages::PicLibPages() {
  for (std::size_t k = 0; k < radios.size(); ++k)
    radios[k].Caption = std::string(kPictureCategoryCaptions[k]);
  for (FuncInfoList& box : catalogue.boxes) box.Visible = false;
}

void PicLibPages::Scan(const std::vector<std::filesystem::path>& roots,
                       const std::vector<LibraryManagerEntry>& manager) {
  // Starting from a fresh catalogue keeps a second scan from adding to the libraries of the first.
  catalogue = PictureCatalogue{};
  ScanPictureLibraries(roots, manager, catalogue);
  for (std::size_t k = 0; k < catalogue.boxes.size(); ++k) {
    FuncInfoList& box = catalogue.boxes[k];
    box.Visible = false;
    box.Choose(box.Count() > 0 ? 0 : -1);
    radios[k].Enabled = box.Count() > 0;
  }
}

std::int32_t PicLibPages::ChosenNumber(std::int32_t k) const {
  // Categories are 1-based and boxes 0-based: category 2 reads boxes[1]. Numbers outside the range
  // count as no choice.
  if (k < 1 || k > kPictureCategories) return 0;
  const FuncInfoItem* chosen =
      catalogue.boxes[static_cast<std::size_t>(k - 1)].Chosen();
  return chosen ? chosen->Object : 0;
}

std::filesystem::path PicLibPages::ChosenToc() const {
  const std::int32_t k = CurrentPicLib;
  const std::int32_t n = ChosenNumber(k);
  if (n == 0) return {};
  const std::filesystem::path folder = catalogue.Folder(k, n);
  if (folder.empty()) return {};
  const FuncInfoItem* chosen =
      catalogue.boxes[static_cast<std::size_t>(k - 1)].Chosen();
  return folder / (chosen->Text + ".TOC");
}

// The .TOC as stored, whatever the case of its extension.
static std::filesystem::path ExistingToc(const std::filesystem::path& toc) {
  std::error_code ec;
  // The extension is varied for file systems that tell case apart. If no spelling exists, the path
  // comes back unchanged and the loader meets the missing file.
  if (toc.empty() || std::filesystem::is_regular_file(toc, ec)) return toc;
  for (const char* ext : {".toc", ".Toc"}) {
    std::filesystem::path other = toc;
    other.replace_extension(ext);
    if (std::filesystem::is_regular_file(other, ec)) return other;
  }
  return toc;
}

void PicLibPages::LoadPicLibList(std::int32_t number, const UnitInfoRec& units,
                                 const DecForm& form) {
  const std::filesystem::path toc = ExistingToc(ChosenToc());
  // With nothing chosen, the page shown before stays as it is.
  if (toc.empty()) return;
  // The number only picks the kind of page; the file itself comes from the box's choice. The
  // picture library and its shown entry are dropped together before the grid takes over.
  if (number >= kTableLibraryBase) {
    browser.library = PictureLibrary{};
    browser.shown = nullptr;
    picGroupVisible = false;
    gridGroupVisible = true;
    LoadTableLibrary(toc, units, form, table);
    return;
  }
  gridGroupVisible = false;
  table.helpVisible = false;
  picGroupVisible = true;
  // The first entry is shown only after a successful load, though the picture group is already
  // visible by then.
  if (browser.Load(toc)) browser.SubMenuChange();
}

void PicLibPages::HideAll() {
  for (FuncInfoList& box : catalogue.boxes) box.Visible = false;
  picGroupVisible = false;
  gridGroupVisible = false;
  table.helpVisible = false;
}

}  // namespace kyv
