// FuncInfoModel.cpp - the Function Information dialog's frame: opening,
// closing, the catalogue buttons, the math catalogue and the shared list
// handlers. The property catalogue is FuncInfoProperties.cpp, the example
// calls FuncInfoExamples.cpp.
#include "library/FuncInfoModel.h"
#include "library/PicLibPages.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/catalog/FunctionTable.h"
#include "core/catalog/PropertyFunctionTable.h"
#include "core/dialogs/HelpTopics.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/OwnedState.h"
#include "external/ExternalLoaders.h"
#include "library/LibraryLists.h"
#include "platform/FixedText.h"

namespace kyv {

// The order is the numbering: GroupListClick compares a position in this list with the Category
// numbers of the functions, and position 0 stands for all of them. A new class must not shift the
// others. The extern keeps the constant visible to other source files, which a const at namespace
// scope is not by itself.
extern const std::array<std::string_view, kNumFunctionClasses>
    kFunctionClasses = {
        "All Functions",
        "Basic Math Functions",
        "Bessel Functions",
        "Complex Math Functions",
        "Conditional Functions",
        "Diagram Support Functions",
        "Economic Functions",
        "File Support Functions",
        "Hyperbolic Math Functions",
        "Integral Functions",
        "Statistical Functions",
        "String Functions",
        "Table Support Functions",
        "Trignometric Functions",
        "Unit System Functions",
        "User Function Support",
};

// The choices that outlast one showing of the dialog: FormDeactivate writes them and FormActivate
// reads them back.
FuncInfoChoices& FuncInfoRemembered() { return OwnedState<FuncInfoChoices>(); }

// Resets the button alone; the remembered substance, class and category stay as they were.
void ForgetFuncInfoCatalogue() { FuncInfoRemembered().LastFuncInfoButton = 0; }

// --- lists ---

void FuncInfoList::Clear() {
  Items.clear();
  // Without this the old position would point into whatever is added next. Sorted and Visible are
  // left as they are.
  ItemIndex = -1;
}

void FuncInfoList::Add(std::string text, std::int32_t object) {
  auto at = Items.end();
  if (Sorted) {
    // After every item that sorts before or equal: equal texts keep the
    // order they came in.
    at = std::upper_bound(Items.begin(), Items.end(), text,
                          [](const std::string& t, const FuncInfoItem& item) {
                            return CompareUpperAscii(t, item.Text) < 0;
                          });
  }
  // The position is taken before the insertion, which may move the items and make the iterator
  // invalid.
  const auto pos = at - Items.begin();
  Items.insert(at, FuncInfoItem{std::move(text), object});
  // Keeps the choice on the same item when a new one lands at or before it: with position 2
  // chosen, an insertion at 1 makes it 3.
  if (ItemIndex >= pos) ++ItemIndex;
}

// Any position outside the list clears the choice, so callers may pass a remembered position
// without checking it first.
void FuncInfoList::Choose(std::int32_t index) {
  ItemIndex = index >= 0 && index < Count() ? index : -1;
}

// The pointer leads into Items, so it must not be used after the list is cleared or added to.
const FuncInfoItem* FuncInfoList::Chosen() const {
  if (ItemIndex < 0 || ItemIndex >= Count()) return nullptr;
  return &Items[static_cast<std::size_t>(ItemIndex)];
}

// Compares exactly, letter case included, and gives the first match or -1.
std::int32_t FuncInfoList::IndexOf(std::string_view text) const {
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (Items[i].Text == text) return static_cast<std::int32_t>(i);
  return -1;
}

// Finds an item by the number it carries, which stays the same when sorting moves the item. The
// first match counts.
std::int32_t FuncInfoList::IndexOfObject(std::int32_t object) const {
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (Items[i].Object == object) return static_cast<std::int32_t>(i);
  return -1;
}

// --- the frame ---

FuncInfoModel::FuncInfoModel(std::unique_ptr<FuncInfoLibrary> library)
    : library_(library ? std::move(library)
                       : std::make_unique<FuncInfoLibrary>()) {
  ShowTopic = [](std::int32_t context) { ShowHelpTopic(context); };
  // library_ is set by now even when the caller passed null, because the initializer put a default
  // FuncInfoLibrary in its place.
  KindButtons[static_cast<int>(SubstanceKind::Incompressible)].Enabled =
      library_->HasIncompressibleTables();
  // Must exist before any catalogue button is handled, since ShowOnly uses the picture pages
  // without a test.
  pic_libs_ = std::make_unique<PicLibPages>();
  pic_libs_->Scan(library_->PictureLibraryRoots(),
                  library_->LibraryManagerList());
}

// Defined here, where PicLibPages.h is included, so that the pages are destroyed with their type
// complete.
FuncInfoModel::~FuncInfoModel() = default;

bool FuncInfoModel::KindOn(SubstanceKind kind) const {
  return KindButtons[static_cast<std::size_t>(kind)].Checked;
}

// Turns `catalogue` on and the other catalogue buttons off.
void FuncInfoModel::ShowOnly(FuncInfoControl& catalogue) {
  // Compares addresses, so `catalogue` must be one of these four controls or one of the picture
  // radios; any other would leave them all off. The substance kind buttons are not touched.
  for (FuncInfoControl* b :
       {&Mathfunctions, &ThermoFunctions, &Userlibrary, &Externalfunctions})
    b->Checked = b == &catalogue;
  for (FuncInfoControl& r : pic_libs_->radios) r.Checked = &r == &catalogue;
  pic_libs_->HideAll();
  IndexBtn.Visible = false;
}

// Whether a library routine or a library module is loaded.
static bool HasLibraryRoutines() {
  const Globals& g = G();
  for (std::int32_t i = 1; i <= g.NFuncProcs; ++i) {
    const auto& r = g.FuncProcTable[static_cast<std::size_t>(i)];
    if (r && r->FromLibrary) return true;
  }
  for (std::size_t j = 1; j < g.BlockList.size(); ++j) {
    const auto& b = g.BlockList[j];
    // A module counts only when it still has its library mark and has at least one variable by
    // NAlphaVar.
    if (b && b->isExternal && b->NAlphaVar > 0) return true;
  }
  return false;
}

// Refills what depends on loaded files and units, then reopens the catalogue that was left.
// CurrentButton goes to kNoCatalogue before each click handler, because a handler that finds its
// own catalogue already current returns early and fills nothing.
void FuncInfoModel::FormActivate() {
  Globals& g = G();
  const FuncInfoChoices& kept = FuncInfoRemembered();
  // Read at each activation, since the unit settings may have changed and FormDeactivate empties
  // the list.
  IncompressibleProperties = library_->IncompressibleProperties(g.UnitInfo);
  SolidLiqIndex.Clear();
  const std::vector<std::string> categories =
      library_->IncompressibleCategories();
  for (std::size_t c = 0; c < categories.size(); ++c)
    SolidLiqIndex.Add(categories[c], static_cast<std::int32_t>(c));
  // Category 0 is the starting choice; the incompressible case below replaces it when another was
  // remembered.
  SolidLiqIndex.Choose(SolidLiqIndex.IndexOfObject(0));
  CurrentButton = kept.LastFuncInfoButton;
  // This count divides the numbers of the external tree into functions and procedures, so it
  // belongs to the lists as they are at this moment.
  NKYVFunc = static_cast<std::int32_t>(g.External.Functions.size());
  Userlibrary.Enabled = HasLibraryRoutines();
  Externalfunctions.Enabled =
      !g.External.Functions.empty() || !g.External.Procedures.empty();
  SolidLiqIndex.Visible = false;
  // Taken before the handlers below can refill the list; no choice counts as the first item.
  const std::int32_t position = std::max(ItemList.ItemIndex, 0);
  switch (CurrentButton) {
    case kPropertyCatalogue:
      AutoLoadBtn.Visible = false;
      CurrentButton = kNoCatalogue;
      ThermoFunctionsClick();
      ItemList.Choose(position);
      if (kept.LastFuncInfoSubstance >= 0)
        GroupList.Choose(kept.LastFuncInfoSubstance);
      // The example follows the restored choices, not the ones entering
      // the catalogue made.
      UpdateIndependentProperties();
      SetExample();
      return;
    case kLibraryCatalogue:
      CurrentButton = kNoCatalogue;
      UserlibraryClick();
      return;
    case kExternalCatalogue:
      CurrentButton = kNoCatalogue;
      ExternalfunctionsClick();
      return;
    case kIncompressibleCatalogue:
      AutoLoadBtn.Visible = false;
      CurrentButton = kNoCatalogue;
      // The category must be chosen before the handler runs, because the substances it lists
      // depend on it. A category that no longer exists leaves category 0 chosen.
      if (kept.LastFuncInfoCategory > 0) {
        const std::int32_t at =
            SolidLiqIndex.IndexOfObject(kept.LastFuncInfoCategory);
        if (at >= 0) SolidLiqIndex.Choose(at);
      }
      IncompressibleRBClick();
      return;
    case kFirstPictureCatalogue:
      CurrentButton = kNoCatalogue;
      return;
    case kNoCatalogue:
    case kMathCatalogue:
      break;
    default:
      return;  // the picture catalogues keep their state
  }
  AutoLoadBtn.Visible = false;
  // MathfunctionsClick clears the item list, so the position is saved first.
  const std::int32_t kept_position = ItemList.ItemIndex;
  CurrentButton = kNoCatalogue;
  MathfunctionsClick();
  // For class 0 the work is done: MathfunctionsClick has listed all functions and chosen the
  // remembered one.
  if (kept.LastFuncInfoButton != kMathCatalogue || kept.LastFuncInfoClass == 0)
    return;
  GroupList.Choose(kept.LastFuncInfoClass);
  GroupListClick();
  // GroupListClick has just moved the choice to the first item of the class. The saved position is
  // put back when the list is long enough, and ItemListClick records it and renews the example.
  if (kept_position >= 0 && kept_position < ItemList.Count()) {
    ItemList.Choose(kept_position);
    ItemListClick();
  }
}

// Stores the choices for the next activation. The group position is saved as the substance
// whatever the catalogue, but it is read back only when the saved button is the property
// catalogue.
void FuncInfoModel::FormDeactivate() {
  FuncInfoChoices& kept = FuncInfoRemembered();
  kept.LastFuncInfoButton = CurrentButton;
  kept.LastFuncInfoSubstance = GroupList.ItemIndex;
  // Outside the math catalogue the group list holds no classes, so 0 is stored.
  kept.LastFuncInfoClass =
      CurrentButton == kMathCatalogue ? GroupList.ItemIndex : 0;
  const FuncInfoItem* category = SolidLiqIndex.Chosen();
  kept.LastFuncInfoCategory = category ? category->Object : 0;
  IncompressibleProperties.clear();
}

// Sets up the frame at each click, but fills the lists only when coming from another catalogue.
void FuncInfoModel::MathfunctionsClick() {
  ShowOnly(Mathfunctions);
  NASARBGroup.Visible = false;
  SolidLiqIndex.Visible = false;
  IndependentPropBox.Visible = false;
  IndexEdit.Visible = false;
  AutoLoadBtn.Visible = false;
  RoutineTree.Visible = false;
  ItemList.Visible = true;
  HelpBtn.Visible = true;
  HelpBtn.Enabled = true;
  // A second click on the active button stops here and so keeps the chosen class and function.
  if (CurrentButton == kMathCatalogue) return;
  FluidInfo.Visible = false;
  GroupList.Clear();
  FuncClassLabel.Visible = true;
  GroupList.Visible = true;
  for (int c = 0; c < kNumFunctionClasses; ++c)
    GroupList.Add(std::string(kFunctionClasses[static_cast<std::size_t>(c)]),
                  c);
  GroupList.Choose(0);
  CurrentButton = kMathCatalogue;
  ItemList.Clear();
  // Sorted must be on before the first Add, which then puts each name in its place. Positions no
  // longer follow the function numbers after that, so each item carries its number n as Object.
  ItemList.Sorted = true;
  for (int n = 1; n <= kNumBuiltinFunctions; ++n)
    ItemList.Add(std::string(BuiltinFunction(n).Name), n);
  ItemList.Choose(SelectedFuncNo[kMathCatalogue]);
  SetExample();
}

// The routine trees are filled by the routine catalogues; here only the
// frame changes.
void FuncInfoModel::UserlibraryClick() {
  ShowOnly(Userlibrary);
  FuncClassLabel.Visible = false;
  NASARBGroup.Visible = false;
  SolidLiqIndex.Visible = false;
  if (CurrentButton == kLibraryCatalogue) return;
  IndependentPropBox.Visible = false;
  IndexEdit.Visible = false;
  ItemList.Clear();
  ItemList.Visible = false;
  GroupList.Visible = false;
  FluidInfo.Visible = false;
  RoutineTree.Visible = true;
  // Must be set before ShowRoutineTree, which uses CurrentButton to find the remembered position,
  // and before SetExample, which chooses its branch by it.
  CurrentButton = kLibraryCatalogue;
  HelpBtn.Visible = true;
  ShowAutoLoad();
  ShowRoutineTree(BuildLibraryTree());
  // Negative numbers stand for help entries and have help but no code to view; positive ones are
  // routines and modules and have both. Zero has neither.
  HelpBtn.Enabled = RoutineTreeData != 0;
  ViewCode.Enabled = RoutineTreeData > 0;
  SetExample();
}

// Auto Load serves a program that started from a library manager list,
// and can only act when the list may be written.
void FuncInfoModel::ShowAutoLoad() {
  AutoLoadBtn.Visible = UserLibraries().UsesLibraryManager;
  AutoLoadBtn.Enabled = G().CanStoreFiles;
}

// Called once the library choices have been applied. Resetting CurrentButton gets past the early
// return in UserlibraryClick, so the tree is built again even when it was already showing.
void FuncInfoModel::AutoLoadApplied() {
  Userlibrary.Enabled = HasLibraryRoutines();
  CurrentButton = kNoCatalogue;
  UserlibraryClick();
}

// Shows `top` with the catalogue's remembered item chosen.
void FuncInfoModel::ShowRoutineTree(std::vector<RoutineTreeNode> top) {
  RoutineTreeTop = std::move(top);
  ++TreeVersion;
  // The pointers lead into RoutineTreeTop, so they are collected after the new tree has been moved
  // there.
  const std::vector<const RoutineTreeNode*> items = TreeItems(RoutineTreeTop);
  // The remembered value is a position in the flat list of tree items. If the new tree is shorter
  // and no longer has it, nothing is chosen: index -1 and number 0.
  const std::int32_t kept =
      SelectedFuncNo[static_cast<std::size_t>(CurrentButton)];
  const bool listed =
      kept >= 0 && static_cast<std::size_t>(kept) < items.size();
  RoutineTreeIndex = listed ? kept : -1;
  RoutineTreeData = listed ? items[static_cast<std::size_t>(kept)]->Data : 0;
}

void FuncInfoModel::ExternalfunctionsClick() {
  ShowOnly(Externalfunctions);
  FuncClassLabel.Visible = false;
  NASARBGroup.Visible = false;
  SolidLiqIndex.Visible = false;
  IndexEdit.Visible = false;
  ItemList.Visible = false;
  GroupList.Visible = false;
  IndependentPropBox.Visible = false;
  RoutineTree.Visible = true;
  HelpBtn.Visible = true;
  HelpBtn.Enabled = true;
  if (CurrentButton == kExternalCatalogue) return;
  FluidInfo.Visible = false;
  // Set ahead of ShowRoutineTree, which reads the remembered position of the current catalogue.
  CurrentButton = kExternalCatalogue;
  ShowAutoLoad();
  ShowRoutineTree(BuildExternalTree());
  SetExample();
}

void FuncInfoModel::GroupListClick() {
  switch (CurrentButton) {
    case kMathCatalogue: {
      ItemList.Clear();
      const std::int32_t c = GroupList.ItemIndex;
      for (int n = 1; n <= kNumBuiltinFunctions; ++n) {
        const BuiltinFunctionRec& f = BuiltinFunction(n);
        // A function may belong to two classes and is listed under both; class 0 takes them all.
        if (c == 0 || c == f.Category || c == f.Category2)
          ItemList.Add(std::string(f.Name), n);
      }
      // The old position meant an item of the previous list, so the first function of the class is
      // chosen and remembered instead.
      SelectedFuncNo[kMathCatalogue] = 0;
      ItemList.Choose(0);
      break;
    }
    case kPropertyCatalogue:
      // The input boxes must suit the new substance before SetExample reads them for the call.
      UpdateIndependentProperties();
      break;
    case kIncompressibleCatalogue:
      // Remembered so that IncompressibleRBClick can choose the same position when the catalogue
      // is opened again.
      SolidSubstanceNo = GroupList.ItemIndex;
      break;
    default:
      break;
  }
  SetExample();
}

// Brings whatever depends on the chosen item up to date, in this order: inputs or substances, the
// remembered position, then the example.
void FuncInfoModel::ItemListClick() {
  std::string kept_substance;
  if (CurrentButton == kPropertyCatalogue) UpdateIndependentProperties();
  if (CurrentButton == kIncompressibleCatalogue) {
    // The name is copied before the refill clears the list. It is kept by name because the
    // substance may stand at another position among those that have the new property.
    if (const FuncInfoItem* s = GroupList.Chosen()) kept_substance = s->Text;
    FillIncompressibleSubstances();
  }
  if (CurrentButton >= 1 && CurrentButton <= 6)
    SelectedFuncNo[static_cast<std::size_t>(CurrentButton)] =
        ItemList.ItemIndex;
  // An empty group list gets a notice with Object -1, a number PropertyExample does not accept as
  // a substance.
  if (GroupList.Count() == 0) {
    GroupList.Add(std::string(kNoPropertyInformation), -1);
    Example.clear();
    return;
  }
  if (CurrentButton == kIncompressibleCatalogue) {
    // When the former substance lacks the new property nothing is chosen here, and
    // IncompressibleExample falls back on the first entry.
    const std::int32_t at = GroupList.IndexOf(kept_substance);
    if (at >= 0) GroupList.Choose(at);
  }
  SetExample();
}

// Choosing in a list runs no handler by itself, so the handler is called here as a click would.
void FuncInfoModel::ChooseItem(std::int32_t index) {
  ItemList.Choose(index);
  ItemListClick();
}

void FuncInfoModel::ChooseGroup(std::int32_t index) {
  GroupList.Choose(index);
  GroupListClick();
}

void FuncInfoModel::IndexEditChange(std::string text) {
  IndexText = std::move(text);
  SetExample();
}

// `item` is the position in the flat tree list and `data` the number that item carries. A negative
// item means no choice, and its number is then taken as 0 whatever was passed.
void FuncInfoModel::RoutineTreeClick(std::int32_t item, std::int32_t data) {
  RoutineTreeIndex = item;
  RoutineTreeData = item >= 0 ? data : 0;
  if (CurrentButton >= 1 && CurrentButton <= 6)
    SelectedFuncNo[static_cast<std::size_t>(CurrentButton)] = item;
  SetExample();
  const std::int32_t d = RoutineTreeData;
  HelpBtn.Enabled = d != 0;
  ViewCode.Enabled = CurrentButton == kLibraryCatalogue && d > 0;
}

// --- help ---

std::int32_t FuncInfoModel::HelpCatalogue() const {
  // Goes by the buttons shown as on, not by CurrentButton. The incompressible kind is asked last,
  // so it counts only when none of the four catalogue buttons is on.
  if (Mathfunctions.Checked) return kMathCatalogue;
  if (ThermoFunctions.Checked) return kPropertyCatalogue;
  if (Userlibrary.Checked) return kLibraryCatalogue;
  if (Externalfunctions.Checked) return kExternalCatalogue;
  if (KindOn(SubstanceKind::Incompressible)) return kIncompressibleCatalogue;
  return kFirstPictureCatalogue;
}

// The help of the built-in function at the left list's remembered
// position.
static FuncInfoHelp FunctionHelp(
    const FuncInfoList& list, std::int32_t position,
    const std::function<void(std::int32_t)>& show_topic) {
  // ShowViewer is set only when a help file is to be opened. A result without it means that a help
  // topic has been shown already or that there is nothing to show.
  FuncInfoHelp help;
  if (position < 0) {
    show_topic(kFuncInfoHelpContext);
    return help;
  }
  if (position >= list.Count()) return help;
  const BuiltinFunctionRec& f =
      BuiltinFunction(list.Items[static_cast<std::size_t>(position)].Object);
  if (f.HelpContext >= 0) {
    show_topic(f.HelpContext);
    return help;
  }
  const auto files = FunctionHelpFiles();
  // A negative HelpContext names a help file instead of a topic, counted from -1: -1 is files[0]
  // and -3 is files[2].
  const auto file = static_cast<std::size_t>(-f.HelpContext - 1);
  if (file >= files.size()) return help;
  help.ShowViewer = true;
  help.Request.FuncName = std::string(f.Name);
  help.Request.FileName = files[file];
  help.Request.LibFile = false;
  return help;
}

// Either shows a topic at once and returns an empty result, or returns a request for the caller to
// open in the viewer.
FuncInfoHelp FuncInfoModel::HelpBtnClick() {
  switch (HelpCatalogue()) {
    case kMathCatalogue:
      return FunctionHelp(ItemList, SelectedFuncNo[kMathCatalogue], ShowTopic);
    case kPropertyCatalogue: {
      const FuncInfoItem* chosen = ItemList.Chosen();
      if (SelectedFuncNo[kPropertyCatalogue] < 0 || chosen == nullptr) {
        ShowTopic(kFuncInfoHelpContext);
      } else if (KindOn(SubstanceKind::Incompressible)) {
        // Incompressible items carry a position in IncompressibleProperties, not a function
        // number, so they must not reach PropertyFunction.
        const auto at = static_cast<std::size_t>(chosen->Object);
        if (at < IncompressibleProperties.size())
          ShowTopic(IncompressibleProperties[at].HelpNo);
      } else {
        ShowTopic(PropertyFunction(chosen->Object).HelpContext);
      }
      return {};
    }
    case kIncompressibleCatalogue:
      ShowTopic(kIncompressibleHelpContext);
      return {};
    case kLibraryCatalogue:
      return LibraryRoutineHelp();
    case kExternalCatalogue:
      return ExternalRoutineHelp();
    default:
      return PictureLibraryHelp(false);
  }
}

// Flattens the tree again at each call. The node belongs to RoutineTreeTop and is gone once
// ShowRoutineTree puts in another tree.
const RoutineTreeNode* FuncInfoModel::ChosenTreeNode() const {
  const std::vector<const RoutineTreeNode*> items = TreeItems(RoutineTreeTop);
  if (RoutineTreeIndex < 0 ||
      static_cast<std::size_t>(RoutineTreeIndex) >= items.size())
    return nullptr;
  return items[static_cast<std::size_t>(RoutineTreeIndex)];
}

// A help text longer than this names a help file; "$" (or nothing) says
// the library text holds the help.
static constexpr std::size_t kShortestHelpName = 3;

FuncInfoHelp FuncInfoModel::LibraryRoutineHelp() const {
  const RoutineTreeNode* node = ChosenTreeNode();
  const std::int32_t d = node ? node->Data : 0;
  FuncInfoHelp help;
  HelpRequestRec& r = help.Request;
  const Globals& g = G();
  if (d < 0) {
    // The node cannot be null here, since a missing node gives the number 0.
    r.FileName = node->HelpPath;
  } else if (d >= 1 && d <= kMaxLibraryRoutines) {
    const FuncProcRec* f =
        d <= g.NFuncProcs ? g.FuncProcTable[static_cast<std::size_t>(d)].get()
                          : nullptr;
    // A routine without a library file or without any help text gets no viewer.
    if (f == nullptr || f->LibFileName.empty() || f->HelpFileName.empty())
      return help;
    r.FuncName = UpperAscii(f->Name);
    r.LibFile = f->HelpFileName.size() < kShortestHelpName;
    r.FileName = r.LibFile ? f->LibFileName : f->HelpFileName;
  } else if (d > kMaxLibraryRoutines) {
    const auto j = static_cast<std::size_t>(d - kMaxLibraryRoutines);
    if (j >= g.BlockList.size() || !g.BlockList[j]) return help;
    const BlockRec& b = *g.BlockList[j];
    // Unlike a routine, a module with an empty help text still opens the viewer, on its library
    // file.
    r.LibFile = b.HelpFile.size() < kShortestHelpName;
    r.FileName = r.LibFile ? b.inFileName : b.HelpFile;
    r.FuncName = UpperAscii(b.Name);
  } else {
    return help;
  }
  help.ShowViewer = true;
  return help;
}

FuncInfoHelp FuncInfoModel::ExternalRoutineHelp() {
  const RoutineTreeNode* node = ChosenTreeNode();
  const std::int32_t d = node ? node->Data : 0;
  const ExternalRoutineLists& lists = G().External;
  FuncInfoHelp help;
  HelpRequestRec& r = help.Request;
  if (d < 0) {
    r.FileName = node->HelpPath;
  } else if (d >= 1 && d <= NKYVFunc &&
             static_cast<std::size_t>(d) <= lists.Functions.size()) {
    const ExternalFunctionRec& f =
        lists.Functions[static_cast<std::size_t>(d - 1)];
    r.FileName = f.HelpFile;
    r.FuncName = f.Name;
  } else if (d > NKYVFunc &&
             static_cast<std::size_t>(d - NKYVFunc - 1) <
                 lists.Procedures.size()) {
    const ExternalProcedureRec& p =
        lists.Procedures[static_cast<std::size_t>(d - NKYVFunc - 1)];
    if (p.UCName == kCurveFit1DName) {
      // This procedure has a help topic of its own, so the viewer stays closed.
      ShowTopic(kCurveFit1DHelpContext);
      return help;
    }
    r.FileName = p.HelpFile;
    r.FuncName = p.Name;
  } else {
    return help;
  }
  help.ShowViewer = true;
  return help;
}

// Prepares the viewer to open the library file and look for the text of the shown example, so it
// relies on SetExample having run for the current choice.
FuncInfoHelp FuncInfoModel::ViewClick() const {
  FuncInfoHelp view;
  std::string t = Example;
  // The five characters are the "CALL " that LibraryRoutineExample put in front: "CALL P(x:y)" is
  // searched for as "P(x:y)".
  if (t.find("CALL ") != std::string::npos) t.erase(0, 5);
  view.Request.FileName = ViewFileName;
  view.Request.FuncName = ViewFileName;
  view.Request.CSearchFor = t;
  view.Request.doViewLibFile = true;
  view.ShowViewer = !ViewFileName.empty();
  return view;
}

// Opens the incompressible catalogue. FormActivate must have read the property tables before; an
// empty list is reported and the dialog turns to the real fluids.
void FuncInfoModel::IncompressibleRBClick() {
  for (FuncInfoControl& b : KindButtons) b.Checked = false;
  KindButtons[static_cast<int>(SubstanceKind::Incompressible)].Checked = true;
  Kind = SubstanceKind::Incompressible;
  FuncClassLabel.Visible = false;
  IndependentPropBox.Visible = false;
  NASARBGroup.Visible = true;
  IndexEdit.Visible = true;
  SolidLiqIndex.Visible = SolidLiqIndex.Count() > 0;
  // The kind is set to RealFluids before the property catalogue is opened, so that
  // ThermoFunctionsClick does not find the incompressible kind still on.
  if (IncompressibleProperties.empty()) {
    ShowMessageDlg(GetMessageText(kErrNoIncompressibleTables), 4,
                   /*sound=*/true);
    SolidLiqIndex.Visible = false;
    KindButtons[static_cast<int>(SubstanceKind::Incompressible)] =
        FuncInfoControl{"Incompressible", false, true, false};
    KindButtons[static_cast<int>(SubstanceKind::RealFluids)].Checked = true;
    Kind = SubstanceKind::RealFluids;
    ThermoFunctionsClick();
    return;
  }
  AutoLoadBtn.Visible = false;
  RoutineTree.Visible = false;
  ItemList.Visible = true;
  HelpBtn.Visible = true;
  HelpBtn.Enabled = true;
  if (CurrentButton == kIncompressibleCatalogue) return;
  GroupList.Visible = true;
  FluidInfo.Caption = "Property Info";
  FluidInfo.Visible = true;
  // Must come before ItemListClick, which fills the substances only when this catalogue is
  // current.
  CurrentButton = kIncompressibleCatalogue;
  ItemList.Clear();
  for (std::size_t k = 0; k < IncompressibleProperties.size(); ++k) {
    const IncompressiblePropertyRec& r = IncompressibleProperties[k];
    // The item carries k because a sorted list may put it at another position. The units in
    // brackets are for display, and IncompressibleExample cuts them off again.
    ItemList.Add(r.Name + " [" + r.Units + "]", static_cast<std::int32_t>(k));
  }
  ItemList.Choose(SelectedFuncNo[kIncompressibleCatalogue]);
  ItemListClick();
  // The remembered substance can be chosen only now, after ItemListClick has filled the list. A
  // position past its end becomes the first entry, and the example is built again to match.
  GroupList.Choose(SolidSubstanceNo >= 0 && SolidSubstanceNo < GroupList.Count()
                       ? SolidSubstanceNo
                       : 0);
  SetExample();
}

// Leaves the list empty when no property is chosen, and never chooses a substance itself; that is
// up to the callers.
void FuncInfoModel::FillIncompressibleSubstances() {
  GroupList.Clear();
  const FuncInfoItem* chosen = ItemList.Chosen();
  if (chosen == nullptr) return;
  // A negative number turns into a very large one here, so the single test below refuses it as
  // well.
  const auto at = static_cast<std::size_t>(chosen->Object);
  if (at >= IncompressibleProperties.size()) return;
  const FuncInfoItem* category = SolidLiqIndex.Chosen();
  // A name the library gives more than once is listed once, in its first place. Without a chosen
  // category, 0 is passed.
  for (std::string& name : library_->SubstancesWithProperty(
           IncompressibleProperties[at], category ? category->Object : 0))
    if (GroupList.IndexOf(name) < 0) GroupList.Add(std::move(name), 0);
}

void FuncInfoModel::SolidLiqIndexChange() {
  // A new category is handled like a click on the property: the substances are listed again and
  // the chosen one is kept if it is still there.
  if (CurrentButton == kIncompressibleCatalogue) ItemListClick();
}

void FuncInfoModel::ChooseCategory(std::int32_t index) {
  SolidLiqIndex.Choose(index);
  SolidLiqIndexChange();
}

}  // namespace kyv
