// FuncInfoModel.h - the Function Information dialog without its widgets
// (FuncInfoModel): the catalogue shown, its two lists with their item
// objects, the independent-property boxes with their codes, the state
// index and the example call, and the rules of opening, closing, clicks,
// box changes and example building. Every control is plain state that a
// view mirrors; one model lives as long as the program, and the values
// kept between openings live in the shared area (FuncInfoChoices).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialogs/HelpViewer.h"
#include "core/model/SettingsRecs.h"
#include "library/LibraryManagerList.h"
#include "library/RoutineTrees.h"

namespace kyv {

struct PicLibPages;

inline constexpr std::int32_t kFuncInfoHelpContext = 36;
inline constexpr std::int32_t kNasaInfoHelpContext = 590;
inline constexpr std::int32_t kIncompressibleHelpContext = 397;
inline constexpr std::int32_t kCurveFit1DHelpContext = 483;
inline constexpr std::string_view kFuncInfoCaption = "Function Information";
inline constexpr std::string_view kNoPropertyInformation =
    "*** No information for this property ***";
inline constexpr std::string_view kNoLibraryFiles =
    "There are no KYV library files.";
inline constexpr std::string_view kNoExternalRoutines =
    "There are no external library routines";
inline constexpr std::string_view kNoIncompressibleData =
    "The property data in USERLIB\\KYV_SYSTEM\\INCOMPRESSIBLE directory was "
    "not loaded";
inline constexpr std::string_view kNoExample = "no example available";
inline constexpr std::string_view kRoutineNotAvailable = "not available";
// The classes of the math catalogue; a class's number is its position.
inline constexpr int kNumFunctionClasses = 16;
extern const std::array<std::string_view, kNumFunctionClasses>
    kFunctionClasses;
// Data numbers of the routine tree above this are modules: block
// d - kMaxLibraryRoutines of the block list.
inline constexpr std::int32_t kMaxLibraryRoutines = 750;

// Values of CurrentButton: the catalogue shown.
enum FuncInfoCatalogue : std::int32_t {
  kNoCatalogue = 0,
  kMathCatalogue = 1,
  kPropertyCatalogue = 2,
  kLibraryCatalogue = 3,
  kExternalCatalogue = 4,
  kIncompressibleCatalogue = 5,
  kFirstPictureCatalogue = 6,
  kLastPictureCatalogue = 9,
};

// The substance-kind buttons of the property catalogue.
enum class SubstanceKind {
  RealFluids,
  NASA,
  Brines,
  IdealGases,
  AirH2O,
  Incompressible,
};

// Codes of the independent-property entries (the boxes' item objects).
enum IndependentCode : std::int32_t {
  kInputTemperature = 1,
  kInputPressure = 2,
  kInputVolume = 3,
  kInputIntEnergy = 4,
  kInputEnthalpy = 5,
  kInputEntropy = 6,
  kInputQuality = 7,
  kInputWetBulb = 8,
  kInputDewPoint = 9,
  kInputHumRat = 10,
  kInputRelHum = 11,
};

// The argument text of an independent-property code ("T=T@" ...), empty
// for any other code.
std::string_view IndependentPropertyArgument(std::int32_t code);

// `name` in single quotes when it holds a blank, "-", "+" or "(" and does
// not begin with "'".
std::string QuoteSubstanceName(std::string_view name);

struct FuncInfoItem {
  std::string Text;
  std::int32_t Object = 0;  // function, property, substance or record
};

// A list or combo box: its items (kept in case-insensitive order of text
// when Sorted, equal texts in the order added) and the chosen position.
struct FuncInfoList {
  std::vector<FuncInfoItem> Items;
  std::int32_t ItemIndex = -1;  // -1 none
  bool Sorted = true;
  bool Visible = true;
  bool Enabled = true;

  void Clear();
  void Add(std::string text, std::int32_t object);
  std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
  // Chooses `index`; one outside the list chooses nothing.
  void Choose(std::int32_t index);
  const FuncInfoItem* Chosen() const;
  // Position of the first item whose text is `text`, -1 when none.
  std::int32_t IndexOf(std::string_view text) const;
  // Position of the first item whose object is `object`, -1 when none.
  std::int32_t IndexOfObject(std::int32_t object) const;
};

struct FuncInfoControl {
  std::string Caption;
  bool Checked = false;
  bool Visible = true;
  bool Enabled = true;
};

// A property of the incompressible substances.
struct IncompressiblePropertyRec {
  std::string Name;        // property function name
  std::string Column;      // lookup-table column that holds it
  std::int32_t ArgKind = 0;  // 0 constant, 1 of T, 2 of T and P
  std::string ExampleVar;  // left side of the example call
  std::string Units;       // for the current unit system
  std::int32_t HelpNo = 0;
};

// What the user libraries give the dialog. The default knows no library:
// no incompressible tables, no library manager.
class FuncInfoLibrary {
 public:
  virtual ~FuncInfoLibrary() = default;
  // The incompressible-substance tables' folder exists.
  virtual bool HasIncompressibleTables() const { return false; }
  // The properties the incompressible tables can hold, with their units
  // in `units`.
  virtual std::vector<IncompressiblePropertyRec> IncompressibleProperties(
      const UnitInfoRec& /*units*/) const {
    return {};
  }
  // "All Data", then the categories of the tables' folders.
  virtual std::vector<std::string> IncompressibleCategories() const {
    return {};
  }
  // The substances whose tables hold `property`: of every category for 0,
  // else of that category.
  virtual std::vector<std::string> SubstancesWithProperty(
      const IncompressiblePropertyRec& /*property*/,
      std::int32_t /*category*/) const {
    return {};
  }
  // The folders scanned for picture and table libraries, and the library
  // manager's list that leaves some out.
  virtual std::vector<std::filesystem::path> PictureLibraryRoots() const {
    return {};
  }
  virtual std::vector<LibraryManagerEntry> LibraryManagerList() const {
    return {};
  }
};

// The values kept between openings; the Preferences' OK forgets the
// catalogue (ForgetFuncInfoCatalogue).
struct FuncInfoChoices {
  std::int32_t LastFuncInfoButton = 0;
  std::int32_t LastFuncInfoSubstance = -1;
  std::int32_t LastFuncInfoClass = 0;
  std::int32_t LastFuncInfoCategory = -1;
};
FuncInfoChoices& FuncInfoRemembered();
void ForgetFuncInfoCatalogue();

// What the help button leaves to the view: the help viewer on `Request`
// when ShowViewer (pages of the help service are opened by the model).
struct FuncInfoHelp {
  bool ShowViewer = false;
  HelpRequestRec Request;
};

class FuncInfoModel {
 public:
  // The dialog's creation: nothing shown yet.
  explicit FuncInfoModel(std::unique_ptr<FuncInfoLibrary> library = nullptr);
  ~FuncInfoModel();

  // Each showing re-enters the remembered catalogue; closing remembers it.
  void FormActivate();
  void FormDeactivate();

  // The catalogue buttons.
  void MathfunctionsClick();
  void ThermoFunctionsClick();
  void UserlibraryClick();
  void ExternalfunctionsClick();
  void IncompressibleRBClick();
  // A substance-kind button: the property catalogue for that kind.
  void KindClick(SubstanceKind kind);

  // After Auto Load applied the library manager's list: the library
  // catalogue rebuilt and shown.
  void AutoLoadApplied();

  // The left list (functions or properties) and the right list (classes
  // or substances) chose their ItemIndex.
  void ItemListClick();
  void GroupListClick();
  void ChooseItem(std::int32_t index);
  void ChooseGroup(std::int32_t index);
  // The boxes chose their ItemIndex.
  void FirstInputBoxChange();
  void SecondInputBoxChange();
  void ChooseFirstInput(std::int32_t index);
  void ChooseSecondInput(std::int32_t index);
  // The state index was edited.
  void IndexEditChange(std::string text);
  // The routine tree chose node `item` (-1 none) whose data number is
  // `data`.
  void RoutineTreeClick(std::int32_t item, std::int32_t data);

  // Opens the help of the selection through the help service, or asks the
  // view for the help viewer.
  FuncInfoHelp HelpBtnClick();
  void FluidInfoClick();
  // View Code: the listing of the chosen routine's library at its head.
  FuncInfoHelp ViewClick() const;
  // The category box chose its ItemIndex.
  void SolidLiqIndexChange();
  void ChooseCategory(std::int32_t index);

  // A picture catalogue's radio, `catalogue` 6..9.
  void PictureCatalogueClick(std::int32_t catalogue);
  // Library box k (1..4) chose its ItemIndex, or took the focus.
  void PicLibBoxChange(std::int32_t k);
  void PicLibBoxEnter(std::int32_t k);
  // The picture page's sub-menu box and scroll bar changed.
  void PicLibSubMenuChange();
  void PicLibScrollChange();
  // A row of a table library's grid was chosen.
  void GridListClick(std::int32_t row);
  // The help of the picture or table library shown (Info, Index and the
  // table page's Help); Index opens a help file's first topic.
  FuncInfoHelp PictureLibraryHelp(bool fromIndex) const;
  PicLibPages& PicLibs() { return *pic_libs_; }
  const PicLibPages& PicLibs() const { return *pic_libs_; }

  void SetExample();
  void UpdateIndependentProperties();
  // The bracketed units of property `index` in the current unit system.
  std::string PropFuncUnits(std::int32_t index) const;
  // `text` before " [", all of it without one.
  static std::string CutUnits(std::string_view text);

  // The catalogue the help button serves, by the buttons that are on.
  std::int32_t HelpCatalogue() const;

  // Opens a help topic; the help service's unless a test says otherwise.
  std::function<void(std::int32_t)> ShowTopic;
  // Shows the information dialog of a solid or liquid table; the view's.
  std::function<void(const std::string& substance)> ShowSubstanceInfo;

  // --- state ---
  std::int32_t CurrentButton = kNoCatalogue;
  // Position per catalogue 1..6 (element 0 unused).
  std::array<std::int32_t, 7> SelectedFuncNo{0, 0, 0, 0, 0, 5, 0};
  std::string ViewFileName;
  std::int32_t NKYVFunc = 0;
  std::int32_t NArgs = 0;
  std::int32_t FluidType = 0;
  std::int32_t PropFuncIndex = 0;
  std::int32_t SubstanceNo = 0;
  std::int32_t SolidSubstanceNo = 0;
  SubstanceKind Kind = SubstanceKind::RealFluids;
  // Records of the left list in the incompressible catalogue, by object.
  std::vector<IncompressiblePropertyRec> IncompressibleProperties;
  // The routine tree's chosen node and its data number.
  std::int32_t RoutineTreeIndex = -1;
  std::int32_t RoutineTreeData = 0;
  // The routine tree's top-level nodes; TreeVersion counts its rebuilds.
  std::vector<RoutineTreeNode> RoutineTreeTop;
  std::int32_t TreeVersion = 0;

  // --- controls ---
  FuncInfoControl Mathfunctions{"Math and string functions"};
  FuncInfoControl ThermoFunctions{"Thermophysical properties"};
  FuncInfoControl Userlibrary{"KYV library routines"};
  FuncInfoControl Externalfunctions{"External routines"};
  // By kind, in the order of SubstanceKind.
  std::array<FuncInfoControl, 6> KindButtons{
      {{"Real fluids", true}, {"NASA"}, {"Brines"}, {"Ideal gases"},
       {"AirH2O"}, {"Incompressible"}}};
  FuncInfoControl NASARBGroup{"", false, false};
  FuncInfoControl FuncClassLabel{"Function Classification", false, false};
  FuncInfoControl IndependentPropBox{"Independent Properties", false, false};
  FuncInfoControl IndexEdit{"", false, false};
  FuncInfoControl RoutineTree{"", false, false};
  FuncInfoControl HelpBtn{"Function Info"};
  FuncInfoControl FluidInfo{"Fluid Info", false, false};
  FuncInfoControl ViewCode{"View Code", false, false};
  FuncInfoControl AutoLoadBtn{"Auto Load", false, false};
  FuncInfoControl IndexBtn{"Index", false, false};
  // The category box of the incompressible catalogue.
  FuncInfoList SolidLiqIndex{{}, -1, true, false, true};
  FuncInfoList ItemList;
  FuncInfoList GroupList;
  FuncInfoList FirstInputBox;
  FuncInfoList SecondInputBox;
  std::string IndexText;  // the state index
  std::string Example;

 private:
  bool KindOn(SubstanceKind kind) const;
  void ShowOnly(FuncInfoControl& catalogue);
  void FillSubstances();
  bool KindHasProperty(std::int32_t index) const;
  void FillInputBoxes(std::string_view u);
  void InputBoxChange(bool first);
  void PropertyExample();
  void LibraryRoutineExample();
  bool ExternalRoutineExample(std::string& text);
  void IncompressibleExample();
  void SeparatorStep();
  void FillIncompressibleSubstances();
  void ShowRoutineTree(std::vector<RoutineTreeNode> top);
  void ShowAutoLoad();
  void LoadChosenLibrary(std::int32_t k);
  const RoutineTreeNode* ChosenTreeNode() const;
  FuncInfoHelp LibraryRoutineHelp() const;
  FuncInfoHelp ExternalRoutineHelp();

  void ShowPictureExample();

  std::unique_ptr<FuncInfoLibrary> library_;
  std::unique_ptr<PicLibPages> pic_libs_;
};

}  // namespace kyv
