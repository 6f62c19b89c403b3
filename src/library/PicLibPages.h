// PicLibPages.h - the picture catalogues of the Function Information
// dialog without its widgets: the four category radios and library boxes
// filled once when the dialog is made, the category the pages work on,
// and the loaded picture library or table library shown.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/model/SettingsRecs.h"
#include "library/FuncInfoModel.h"
#include "library/LibraryManagerList.h"
#include "library/PictureLibraries.h"
#include "library/TableLibraries.h"

namespace kyv {

struct PicLibPages {
  PictureCatalogue catalogue;
  // The category (1..4) the pages work on; kept between openings.
  std::int32_t CurrentPicLib = 1;
  std::array<FuncInfoControl, kPictureCategories> radios;
  PictureBrowser browser;
  TableLibraryPage table;
  bool picGroupVisible = false;
  bool gridGroupVisible = false;

  PicLibPages();
  // Fills the boxes from `roots`; a category without libraries disables
  // its radio. Every box is hidden and holds its first library chosen.
  void Scan(const std::vector<std::filesystem::path>& roots,
            const std::vector<LibraryManagerEntry>& manager);
  FuncInfoList& Box(std::int32_t k) {
    return catalogue.boxes[static_cast<std::size_t>(k - 1)];
  }
  // The number of box k's chosen library, 0 for none.
  std::int32_t ChosenNumber(std::int32_t k) const;
  // The chosen library's .TOC in category CurrentPicLib, empty for none.
  std::filesystem::path ChosenToc() const;
  // Loads library `number` of category CurrentPicLib: a table library
  // above 1999, else a picture library shown from its first entry.
  void LoadPicLibList(std::int32_t number, const UnitInfoRec& units,
                      const DecForm& form);
  // Hides every box and both pages (another catalogue is shown).
  void HideAll();
};

}  // namespace kyv
