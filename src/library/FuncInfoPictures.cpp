// FuncInfoPictures.cpp - the Function Information dialog's picture
// catalogues: the four radios, their library boxes, the picture page's
// browsing and the table grid's example.
#include <algorithm>
#include <string>

#include "core/model/Globals.h"
#include "library/FuncInfoModel.h"
#include "library/PicLibPages.h"
#include "platform/FixedText.h"

namespace kyv {

// The topic after "@" that Index replaces.
static constexpr std::size_t kTopicDigits = 10;

// Maps catalogues 6..9 to library boxes 1..4, so catalogue 8 gives k = 3 and radio element 2. A
// number outside the range falls back to catalogue 6.
void FuncInfoModel::PictureCatalogueClick(std::int32_t catalogue) {
  if (catalogue < kFirstPictureCatalogue || catalogue > kLastPictureCatalogue)
    catalogue = kFirstPictureCatalogue;
  // Leaving before any state changes keeps the box's current choice when the active radio is
  // clicked again; going on would reset it to entry 0.
  if (catalogue == CurrentButton) return;
  PicLibPages& p = *pic_libs_;
  const std::int32_t k = catalogue - kFirstPictureCatalogue + 1;
  ShowOnly(p.radios[static_cast<std::size_t>(k - 1)]);
  CurrentButton = catalogue;
  Example.clear();
  for (FuncInfoControl* c : {&FuncClassLabel, &NASARBGroup, &ViewCode,
                             &HelpBtn, &FluidInfo, &IndependentPropBox,
                             &IndexEdit, &RoutineTree})
    c->Visible = false;
  ShowAutoLoad();
  IndexBtn.Visible = true;
  SolidLiqIndex.Visible = false;
  ItemList.Visible = false;
  GroupList.Visible = false;
  p.CurrentPicLib = k;
  FuncInfoList& box = p.Box(k);
  // With no libraries the switch still stands: the catalogue is current and the example empty, but
  // nothing is loaded.
  if (box.Count() == 0) return;
  // The choice must precede LoadChosenLibrary, which loads by the box's chosen number.
  box.Choose(0);
  box.Visible = true;
  LoadChosenLibrary(k);
}

// A table library with its own help file has no Auto Load button.
void FuncInfoModel::LoadChosenLibrary(std::int32_t k) {
  PicLibPages& p = *pic_libs_;
  p.LoadPicLibList(p.ChosenNumber(k), G().UnitInfo, G().MessageDecForm);
  ShowAutoLoad();
  // Comes after ShowAutoLoad so that hiding the button has the last word.
  if (p.gridGroupVisible && !p.table.autoLoadVisible)
    AutoLoadBtn.Visible = false;
  ShowPictureExample();
}

void FuncInfoModel::PicLibBoxChange(std::int32_t k) {
  if (k < 1 || k > kPictureCategories) return;
  PicLibPages& p = *pic_libs_;
  p.CurrentPicLib = k;
  FuncClassLabel.Visible = false;
  NASARBGroup.Visible = false;
  // Cleared before loading because ShowPictureExample leaves the old text in place when a table
  // library is shown.
  Example.clear();
  LoadChosenLibrary(k);
}

// Focus alone loads nothing and keeps the example, but PictureLibraryHelp then works from this
// box.
void FuncInfoModel::PicLibBoxEnter(std::int32_t k) {
  if (k >= 1 && k <= kPictureCategories) pic_libs_->CurrentPicLib = k;
}

void FuncInfoModel::PicLibSubMenuChange() {
  // The browser moves first, since ShowPictureExample copies the example and view file it holds.
  pic_libs_->browser.SubMenuChange();
  ShowPictureExample();
}

void FuncInfoModel::PicLibScrollChange() {
  pic_libs_->browser.ScrollChange();
  ShowPictureExample();
}

// The picture page's entry gives the example and the title View shows.
void FuncInfoModel::ShowPictureExample() {
  const PicLibPages& p = *pic_libs_;
  if (!p.picGroupVisible) return;
  Example = p.browser.example;
  ViewFileName = p.browser.viewFileName;
}

void FuncInfoModel::GridListClick(std::int32_t row) {
  const PicLibPages& p = *pic_libs_;
  const auto& rows = p.table.grid.rows;
  std::string c;
  if (row >= 0 && static_cast<std::size_t>(row) < rows.size())
    c = rows[static_cast<std::size_t>(row)][0];
  // Strips leading blanks; a cell of blanks only becomes empty and so counts as no choice below.
  c.erase(0, c.find_first_not_of(' ') == std::string::npos
                 ? c.size()
                 : c.find_first_not_of(' '));
  // A row outside the grid also ends here, as its text stayed empty.
  if (c.empty() || c.front() == '<') {
    Example.clear();
    return;
  }
  const std::string& g = p.table.caption;
  const std::string f = g.empty() ? std::string() : g.substr(0, 1);
  const bool emissivity =
      UpperAscii(g).find("EMISSIVITY") != std::string::npos;
  // Caption "Emissivity" with cell "  Steel" gives E=Emissivity('Steel',T); caption "Density"
  // gives D=Density('Steel').
  Example = f + "=" + g + "('" + c + (emissivity ? "',T)" : "')");
}

// Each early return leaves ShowViewer false, so the view opens nothing when there is no help file.
FuncInfoHelp FuncInfoModel::PictureLibraryHelp(bool fromIndex) const {
  const PicLibPages& p = *pic_libs_;
  FuncInfoHelp help;
  HelpRequestRec& r = help.Request;
  const std::int32_t k = p.CurrentPicLib;
  if (k < 1 || k > kPictureCategories) return help;
  if (p.ChosenNumber(k) >= kTableLibraryBase) {
    if (p.table.helpFile.empty()) return help;
    r.FileName = p.table.helpFile.string();
    const FuncInfoItem* chosen =
        p.catalogue.boxes[static_cast<std::size_t>(k - 1)].Chosen();
    r.FuncName = chosen ? chosen->Text : std::string();
  } else {
    const PictureBrowser& b = p.browser;
    // A sub-menu without a choice (-1) counts as its first entry, 0.
    const TPicInfo* info = GetPicInfo(b.library, b.scrollPosition,
                                      std::max(b.subMenuBox.ItemIndex, 0));
    if (info == nullptr || info->HLP.empty()) return help;
    // For Index, "pump.chm@0000000012" becomes "pump.chm@1": ten characters after "@" are
    // replaced, and the min keeps substr within a shorter text.
    std::string file = (info->Directory / info->HLP).string();
    // Index asks a help file's first topic instead of the entry's.
    if (const std::size_t at = file.find('@');
        fromIndex && at != std::string::npos)
      file = file.substr(0, at + 1) + "1" +
             file.substr(std::min(file.size(), at + 1 + kTopicDigits));
    r.FileName = file;
    r.FuncName = info->Name;
  }
  r.LibFile = false;
  r.doViewLibFile = false;
  help.ShowViewer = true;
  return help;
}

}  // namespace kyv
