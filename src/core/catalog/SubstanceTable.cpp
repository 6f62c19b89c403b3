// SubstanceTable.cpp - the built-in substances, the loading of user-library
// fluid files and the name sort behind each entry's Rank.
#include "core/catalog/SubstanceTable.h"

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace kyv {

namespace {
// A row's position gives its substance number: row 0 is number 1, so Air is 1 and OrthoHydrogen,
// in row 165, is 166. A row put in the middle would renumber those behind it and part
// kBrineLongNames, which goes by number, from its names. With fewer rows than kBuiltInSubstances
// the rest would have a null name.
struct BuiltInSubstance {
  const char* name;
  std::int32_t kind;
  std::int32_t help_context;
};

// Goes by substance number, unlike the rows of kBuiltIns, which go by position.
struct BrineLongName {
  std::int32_t number;
  const char* long_name;
};
}  // namespace

// Entries 1..166 in number order.
static constexpr std::array<BuiltInSubstance, kBuiltInSubstances> kBuiltIns = {{
    {"Air", 1, 261},                  // 1
    {"AirH2O", 3, 262},               // 2
    {"Ammonia_mh", 2, 263},           // 3
    {"CH4", 1, 264},                  // 4
    {"C2H6", 1, 265},                 // 5
    {"C3H8", 1, 266},                 // 6
    {"C4H10", 1, 267},                // 7
    {"CO", 1, 268},                   // 8
    {"CO2", 1, 269},                  // 9
    {"H2", 1, 270},                   // 10
    {"H2O", 1, 271},                  // 11
    {"N2", 1, 272},                   // 12
    {"NO2", 1, 273},                  // 13
    {"O2", 1, 274},                   // 14
    {"R11", 2, 275},                  // 15
    {"R12", 2, 276},                  // 16
    {"R123", -2, 279},                // 17
    {"R13", 2, 277},                  // 18
    {"R134a_mh", 2, 280},             // 19
    {"R14", 2, 278},                  // 20
    {"R22_mh", 2, 281},               // 21
    {"R114", 2, 282},                 // 22
    {"R500", 2, 283},                 // 23
    {"R502", 2, 284},                 // 24
    {"SO2", 1, 285},                  // 25
    {"Steam", 2, 295},                // 26
    {"NO", 1, 287},                   // 27
    {"Nitrogen", -2, 288},            // 28
    {"CarbonDioxide", -2, 289},       // 29
    {"Water", 2, 286},                // 30
    {"Oxygen", -2, 290},              // 31
    {"Propane_mh", 2, 291},           // 32
    {"Helium", -2, 292},              // 33
    {"Ethylene", -2, 346},            // 34
    {"n-Pentane", -2, 294},           // 35
    {"Steam_NBS", 2, 295},            // 36
    {"R32", -2, 296},                 // 37
    {"R141b", 2, 297},                // 38
    {"R290", -2, 291},                // 39
    {"R600", -2, 316},                // 40
    {"R717", -2, 263},                // 41
    {"R718", 2, 295},                 // 42
    {"R744", -2, 298},                // 43
    {"R407C_MH", 2, 299},             // 44
    {"R410A_MH", 2, 300},             // 45
    {"R404A_MH", 2, 301},             // 46
    {"R134a", -2, 302},               // 47
    {"Ethane", -2, 303},              // 48
    {"R23", -2, 345},                 // 49
    {"Ammonia", -2, 304},             // 50
    {"Methane", -2, 305},             // 51
    {"Propane", -2, 313},             // 52
    {"Isobutane", -2, 314},           // 53
    {"n-Butane", -2, 316},            // 54
    {"Neon", -2, 317},                // 55
    {"Steam_IAPWS", -2, 331},         // 56
    {"R22", -2, 340},                 // 57
    {"R152a", -2, 341},               // 58
    {"Argon", -2, 342},               // 59
    {"Isopentane", -2, 348},          // 60
    {"Propylene", -2, 349},           // 61
    {"RC318", -2, 354},               // 62
    {"R507A_MH", 2, 352},             // 63
    {"Methanol", -2, 353},            // 64
    {"Hydrogen", -2, 363},            // 65
    {"C2H4", 1, 369},                 // 66
    {"CarbonMonoxide", -2, 372},      // 67
    {"n-Hexane", -2, 373},            // 68
    {"C2H2", 1, 374},                 // 69
    {"C8H18", 1, 375},                // 70
    {"C6H14", 1, 376},                // 71
    {"C2H5OH", 1, 386},               // 72
    {"R125", -2, 404},                // 73
    {"Air_ha", -2, 405},              // 74
    {"Xenon", -2, 406},               // 75
    {"R508B", 2, 410},                // 76
    {"Ice", 2, 295},                  // 77
    {"Cyclohexane", -2, 417},         // 78
    {"Deuterium", -2, 424},           // 79
    {"Ethanol", -2, 450},             // 80
    {"n-Octane", -2, 452},            // 81
    {"R143a", -2, 453},               // 82
    {"SulfurHexafluoride", -2, 454},  // 83
    {"n-Heptane", -2, 456},           // 84
    {"R116", -2, 475},                // 85
    {"R124", -2, 476},                // 86
    {"Krypton", -2, 478},             // 87
    {"HydrogenSulfide", -2, 492},     // 88
    {"n-Dodecane", -2, 495},          // 89
    {"Fluorine", -2, 496},            // 90
    {"Toluene", -2, 500},             // 91
    {"C5H12", 1, 501},                // 92
    {"R227ea", -2, 502},              // 93
    {"He", 1, 540},                   // 94
    {"R423A", -2, 541},               // 95
    {"Ar", 1, 543},                   // 96
    {"R218", -2, 550},                // 97
    {"R245fa", -2, 566},              // 98
    {"R41", -2, 568},                 // 99
    {"n-Nonane", -2, 569},            // 100
    {"R142b", -2, 570},               // 101
    {"n-Decane", -2, 572},            // 102
    {"CH3OH", 1, 0},                  // 103
    {"ParaHydrogen", -2, 585},        // 104
    {"MM", -2, 592},                  // 105
    {"D4", -2, 593},                  // 106
    {"Acetone", -2, 594},             // 107
    {"R1234yf_mh", 2, 595},           // 108
    {"R1234ze(E)", -2, 596},          // 109
    {"SulfurDioxide", -2, 597},       // 110
    {"HFE7500", 2, 598},              // 111
    {"EG", 102, 612},                 // 112
    {"PG", 102, 612},                 // 113
    {"EA", 102, 612},                 // 114
    {"MA", 102, 612},                 // 115
    {"GLYC", 102, 612},               // 116
    {"NH3W", 102, 612},               // 117
    {"K2CO3", 102, 612},              // 118
    {"CaCl2", 102, 612},              // 119
    {"MgCl2", 102, 0},                // 120
    {"NaCl", 102, 612},               // 121
    {"KAC", 102, 612},                // 122
    {"KFO", 102, 612},                // 123
    {"LiCl", 102, 612},               // 124
    {"Benzene", -2, 613},             // 125
    {"DimethylEther", -2, 614},       // 126
    {"MDM", -2, 616},                 // 127
    {"NitrousOxide", -2, 626},        // 128
    {"R1234yf", -2, 599},             // 129
    {"R143m", -2, 629},               // 130
    {"o-Xylene", -2, 630},            // 131
    {"Ethylbenzene", -2, 632},        // 132
    {"p-Xylene", -2, 631},            // 133
    {"m-Xylene", -2, 635},            // 134
    {"dimethylcarbonate", -2, 636},   // 135
    {"R161", -2, 656},                // 136
    {"Neopentane", -2, 657},          // 137
    {"Isohexane", -2, 658},           // 138
    {"CarbonylSulfide", -2, 659},     // 139
    {"butene", -2, 660},              // 140
    {"isobutene", -2, 661},           // 141
    {"R410A", -2, 300},               // 142
    {"R407C", -2, 299},               // 143
    {"R404A", -2, 301},               // 144
    {"R507A", -2, 352},               // 145
    {"cis-2-butene", -2, 662},        // 146
    {"trans-2-butene", -2, 663},      // 147
    {"MD4M", -2, 664},                // 148
    {"D5", -2, 665},                  // 149
    {"R236fa", -2, 672},              // 150
    {"Cyclopentane", -2, 691},        // 151
    {"n-undecane", -2, 692},          // 152
    {"R236ea", -2, 693},              // 153
    {"R365mfc", -2, 694},             // 154
    {"R600a", -2, 314},               // 155
    {"SES36", -2, 697},               // 156
    {"R113", -2, 698},                // 157
    {"NH3H2O", -3, 700},              // 158
    {"R1233zd(E)", -2, 702},          // 159
    {"R1234ze(Z)", -2, 703},          // 160
    {"DeuteriumOxide", -2, 710},      // 161
    {"R40", -2, 714},                 // 162
    {"DiethylEther", -2, 715},        // 163
    {"HydrogenChloride", -2, 716},    // 164
    {"R1243zf", -2, 717},             // 165
    {"OrthoHydrogen", -2, 719},       // 166
}};

// The numbers must be those of the brine rows of kBuiltIns: 112 is EG, 124 is LiCl. FillBuiltIns
// uses them as table indexes without a check.
static constexpr std::array<BrineLongName, 13> kBrineLongNames = {{
    {112, "Ethylene Glycol-Water"},
    {113, "Propylene Glycol-Water"},
    {114, "Ethyl Alcohol-Water"},
    {115, "Methyl Alcohol-Water"},
    {116, "Glycerol-Water"},
    {117, "Ammonia-Water"},
    {118, "Potassium Carbonate-Water"},
    {119, "Calcium Chloride-Water"},
    {120, "Magnesium Chloride-Water"},
    {121, "Sodium Chloride-Water"},
    {122, "Potassium Acetate-Water"},
    {123, "Potassium Formate-Water"},
    {124, "Lithium Chloride-Water"},
}};

// Name of entry 0, which stands outside the numbered substances: the duplicate check and the sort
// both start at 1.
static constexpr const char* kPlaceholderName = "DEFER";
static constexpr std::string_view kMheSubFolder = "mhe Property Files";
// The masks choose the files, and kMheExtension below then decides the kind of fluid, so the two
// MHE spellings have to agree. Both are matched without regard to ASCII case.
static constexpr std::string_view kMheMask = "*.MHE";
static constexpr std::string_view kIdgMask = "*.IDG";
static constexpr std::string_view kMheExtension = ".MHE";
static constexpr std::string_view kCommentStart = "//";
// Parts the fluid name from the optional info text on a file's first data line.
static constexpr char kInfoSeparator = '|';

// Input/output error codes as messages report them.

static void RunSubstanceEntryHooks(std::int32_t substance_no) {
  // Hooks run in the order they were registered. The argument is one substance number, or
  // kAllSubstances when the whole table is made anew.
  for (const auto& hook : ProgramTables().SubstanceEntryHooks)
    hook(substance_no);
}

// Needs a table already sized past the last built-in number. UpperName is left for
// BuildSubstanceTable, which fills it after the library fluids are loaded.
static void FillBuiltIns(std::vector<SubstanceRec>& table) {
  table[0].Name = kPlaceholderName;
  table[0].Kind = kKindNone;
  table[0].HelpContext = 0;
  for (std::size_t i = 0; i < kBuiltIns.size(); ++i) {
    // The list counts from 0 and substance numbers from 1: kBuiltIns[0], Air, goes to table[1].
    SubstanceRec& entry = table[i + 1];
    entry.Name = kBuiltIns[i].name;
    entry.Kind = kBuiltIns[i].kind;
    entry.HelpContext = kBuiltIns[i].help_context;
  }
  for (const BrineLongName& brine : kBrineLongNames) {
    table[brine.number].LongName = brine.long_name;
  }
}

// The existing folder `stored` names, relative names taken from `base`.
static std::optional<fs::path> ExistingFolder(std::string_view stored,
                                              const fs::path& base) {
  auto resolved = ResolveExisting(stored, base);
  std::error_code ec;
  // The error code keeps is_directory from throwing; a path that cannot be examined counts as no
  // folder.
  if (!resolved || !fs::is_directory(*resolved, ec)) return std::nullopt;
  return resolved;
}

// `name` against a mask of "*" (any run) and "?" (any one character),
// ignoring ASCII case; a "*" backtracks to the last one met.
static bool MatchesMask(std::string_view name, std::string_view mask) {
  // n and m walk name and mask. star is the place of the last "*" met, and resume is where in the
  // name the text after that "*" was last tried.
  std::size_t n = 0;
  std::size_t m = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (n < name.size()) {
    // Tested before the plain comparison, so a "*" in the mask is a wildcard even where the name
    // has a "*" too. It first stands for an empty run.
    if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
      continue;
    }
    const bool same =
        m < mask.size() &&
        (mask[m] == '?' || UpperAscii(mask[m]) == UpperAscii(name[n]));
    if (same) {
      ++n;
      ++m;
      continue;
    }
    // A mismatch lets the last "*" take one more character and tries again behind it. With
    // "a.b.mhe" against "*.MHE" the first dot matches, "b" fails against "M", and the search goes
    // on from "b" until the second dot fits. As resume grows each time, the loop ends.
    if (star == std::string_view::npos) return false;
    m = star + 1;
    n = ++resume;
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // The name is used up, and trailing "*" may stand for nothing, so what is left of the mask must
  // be empty. "a.mhe.bak" fails here against "*.MHE".
  return m == mask.size();
}

// Case-insensitive name order, as the folder listings of the original file
// system came; names that differ only in case keep a fixed byte order.
static bool ComesBefore(const std::string& a, const std::string& b) {
  // Puts "b.idg" before "C.IDG", which plain byte order would turn round. The byte comparison at
  // the end makes two different names unequal in order, so std::sort has one possible result.
  const std::string upper_a = UpperAscii(a);
  const std::string upper_b = UpperAscii(b);
  if (upper_a != upper_b) return upper_a < upper_b;
  return a < b;
}

// Names of the regular files of `folder` that match `mask`, in listing
// order. Dot files are left out, as hidden files were.
static std::vector<std::string> MatchingFiles(const fs::path& folder,
                                              std::string_view mask) {
  std::vector<std::string> names;
  std::error_code ec;
  // Both the opening and the stepping report through ec instead of throwing. A folder that cannot
  // be opened gives an empty list; an error on the way ends the loop and keeps the names found so
  // far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.starts_with('.') || !MatchesMask(name, mask)) continue;
    // A separate code, since the loop condition watches ec: a file whose type cannot be read is
    // passed over and does not end the listing.
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    names.push_back(std::move(name));
  }
  // The directory iterator promises no order. Sorting gives the same folder the same substance
  // numbers on each load and settles which of two files with the same fluid name comes first and
  // is kept.
  std::sort(names.begin(), names.end(), ComesBefore);
  return names;
}

// The first line of `text` that does not begin with "//"; empty when every
// line does. Lines end at CR, LF or CR LF.
static std::string FirstDataLine(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    // A last line without a line end runs to the end of the text.
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    if (!line.starts_with(kCommentStart)) return std::string(line);
    start = end;
    // Steps over CR LF as one line end: in "//a", CR, LF, "Gas" the next line starts at "Gas".
    // Were the LF left, it would end an empty line, which would be returned as the data line.
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return {};
}

// Compares Name and not UpperName, because the built-in entries have no UpperName yet while
// BuildSubstanceTable loads the libraries. The entry being added lies beyond NSubstances and so is
// not compared with itself.
static bool IsNameTaken(std::string_view name) {
  const Globals& g = G();
  const std::string upper = UpperAscii(name);
  for (std::int32_t i = 1; i <= g.NSubstances; ++i) {
    if (UpperAscii(g.SubstanceTable[i].Name) == upper) return true;
  }
  return false;
}

// A refused file leaves its entry unused. Its help context goes too, or the
// next fluid added there without an info text would show this one's.
static void ReleaseEntry(SubstanceRec& entry) {
  entry.FileName.clear();
  entry.HelpContext = 0;
}

// SetError comes first: GetMessageText is given the number alone, so the arguments have to be in
// place before the text is made.
static void RaiseFluidError(int number, std::string_view arg1,
                            std::string_view arg2 = {}) {
  SetError(number, arg1, arg2);
  G().ErrorText = GetMessageText(number);
}

// A scan's error has been shown; it must not stop the scans that follow.
static void ScanAndClear(const fs::path& folder) {
  // The MHE files of a folder are read before its IDG files, so where both define the same name
  // the MHE fluid is kept and the IDG file is refused as a duplicate.
  for (const std::string_view mask : {kMheMask, kIdgMask}) {
    ScanLibraryFluidFiles(folder, mask);
    // With the error still set, the next scan would stop before its first file and show the same
    // message again.
    ClearError();
  }
}

}  // namespace kyv

// A hook is not told of tables built or fluids added before it was registered. It later gets
// kAllSubstances at each rebuild and the single number of each library fluid that is accepted.
void kyv::RegisterSubstanceEntryHook(
    std::function<void(std::int32_t substance_no)> hook) {
  ProgramTables().SubstanceEntryHooks.push_back(std::move(hook));
}

// Builds the table from nothing: blank entries, built-ins, library fluids, then upper-case names
// and ranks. The order matters, since library names are checked against the built-ins and the sort
// reads the UpperName of each entry.
void kyv::BuildSubstanceTable(const std::vector<fs::path>& libraries) {
  Globals& g = G();
  // Negative help contexts are places in this list, so it is emptied together with the table that
  // holds them.
  g.FluidInfoTexts.clear();
  g.CallTraceList.clear();
  g.NSubstances = kBuiltInSubstances;
  ClearFluidNameCache(g);
  // One entry more than the highest number, so a substance number is its own index. The full size
  // is set here, and adding fluids does not move the entries.
  g.SubstanceTable.assign(kMaxSubstanceNo + 1, SubstanceRec{});
  // Runs on blank entries, before any name is filled in; a hook cannot look up substances here.
  RunSubstanceEntryHooks(kAllSubstances);
  FillBuiltIns(g.SubstanceTable);
  LoadLibraryFluids(libraries);
  for (std::int32_t i = 0; i <= g.NSubstances; ++i) {
    SubstanceRec& entry = g.SubstanceTable[i];
    entry.UpperName = CutText(UpperAscii(entry.Name), kNameCapacity);
    entry.RefChoice = 0;
  }
  // Holds substance numbers by sorted position. The entries stay where they are, so a substance
  // keeps its number whatever its rank.
  std::vector<std::int32_t> order(g.NSubstances + 1);
  std::iota(order.begin(), order.end(), 0);
  SortSubstances(order, 1, g.NSubstances);
  for (std::int32_t p = 1; p <= g.NSubstances; ++p) {
    // Turns the sorted list round, from position to number into number to position. With the
    // built-ins alone Acetone sorts first, so order[1] is 107 and entry 107 gets Rank 1; Air
    // follows with Rank 2.
    SubstanceRec& entry = g.SubstanceTable[order[p]];
    entry.Rank = p;
    entry.InUse = false;
  }
}

// Folders read earlier win: a fluid from the additional folder makes a later file of the same name
// in a library a refused duplicate.
void kyv::LoadLibraryFluids(const std::vector<fs::path>& libraries) {
  const Globals& g = G();
  if (g.SkipLibraryFluids) return;
  const std::string extra =
      g.PreferredFolders.size() > 1 ? g.PreferredFolders[1] : std::string();
  std::optional<fs::path> extra_folder;
  if (!extra.empty()) {
    extra_folder = ExistingFolder(extra, g.WorkingFolder);
    // An additional folder that is named but not found ends the loading here, and the libraries
    // are not read either. An empty setting goes on to them.
    if (!extra_folder) return;
    ScanAndClear(*extra_folder);
  }
  for (const fs::path& library : libraries) {
    const auto userlib =
        ExistingFolder(library.filename().string(), library.parent_path());
    // The additional folder, listed among the libraries too, was read first.
    if (!userlib || userlib == extra_folder) continue;
    ScanAndClear(*userlib);
    // The subfolder is optional and is read after the library folder itself.
    if (const auto mhe = ExistingFolder(kMheSubFolder, *userlib))
      ScanAndClear(*mhe);
  }
}

// Stops at the first refused file: of a.idg, b.idg and c.idg with b.idg refused, a.idg is loaded,
// c.idg is not tried, and one message is shown. The error stays set for the caller to clear.
void kyv::ScanLibraryFluidFiles(const fs::path& Folder, std::string_view Mask) {
  const std::vector<std::string> names = MatchingFiles(Folder, Mask);
  Globals& g = G();
  for (const std::string& name : names) {
    if (HasError(g)) break;
    AddLibraryFluid(Folder / name);
  }
  if (HasError(g)) {
    ShowMessageDlg(GetMessageText(ErrorNumber(g)), 0, /*sound=*/true);
  }
}

// Fills the entry after the last one in use and counts it in NSubstances after the file has been
// read and its name accepted. A refused file thus leaves the count alone, and the next file takes
// the same entry.
void kyv::AddLibraryFluid(const fs::path& FileName) {
  Globals& g = G();
  assert(g.SubstanceTable.size() > kMaxSubstanceNo &&
         "substance table used before it was built");
  // Comes before the entry is touched, as the number after kMaxSubstanceNo would lie outside the
  // table.
  if (g.NSubstances >= kMaxSubstanceNo) {
    RaiseFluidError(kErrTooManySubstances, std::to_string(kMaxSubstanceNo + 1));
    return;
  }
  const std::int32_t n = g.NSubstances + 1;
  SubstanceRec& entry = g.SubstanceTable[n];
  entry.FileName = FileName;
  std::string bytes;
  if (const int io_error = ReadWholeFile(FileName, bytes); io_error != 0) {
    RaiseFluidError(kErrReadFileIO, std::to_string(io_error),
                    Utf8ToCp1252(FileName.string()));
    ReleaseEntry(entry);
    return;
  }
  // The text is made Cp1252 before the name is cut. That code page has one byte per character, so
  // the cut cannot split a character.
  const std::string line = FirstDataLine(PlainTextToCp1252(bytes));
  // For "MyGas|See notes" the name is "MyGas" and the info text "See notes". Without a bar, find
  // gives npos and substr takes the whole line as the name.
  const std::size_t bar = line.find(kInfoSeparator);
  const std::string name = CutText(line.substr(0, bar), kNameCapacity);
  if (bar != std::string::npos) {
    g.FluidInfoTexts.push_back(line.substr(bar + 1));
    // The negative sign tells an info text from the contexts of the built-ins, which are zero or
    // positive. The count is taken after the text is added, so the first text gives -1 and context
    // -k means FluidInfoTexts[k - 1].
    entry.HelpContext = -static_cast<std::int32_t>(g.FluidInfoTexts.size());
  }
  // The shortened name is checked, so two long names that differ only beyond kNameCapacity count
  // as duplicates. Case is ignored: a file naming "air" is refused because of Air.
  if (IsNameTaken(name)) {
    RaiseFluidError(kErrDuplicateFluid, name);
    ReleaseEntry(entry);
    return;
  }
  g.NSubstances = n;
  ClearFluidNameCache(g);
  entry.Name = name;
  entry.UpperName = UpperAscii(name);
  // Whatever is not an MHE file becomes an ideal gas, whichever mask or caller brought it here.
  const bool mhe = UpperAscii(FileName.extension().string()) == kMheExtension;
  entry.Kind = mhe ? kKindRealFluid : kKindIdealGas;
  // Provisional: the place in loading order, until BuildSubstanceTable ranks the entries by name.
  entry.Rank = n;
  entry.GasData = nullptr;
  // A record left at this number by an earlier fluid is not this one's.
  RunSubstanceEntryHooks(n);
}

// Quicksort of positions Low to High of `list`, both included, by the UpperName of the entries the
// numbers point to. Only `list` is changed. UpperName must be filled for the numbers in the range.
void kyv::SortSubstances(std::vector<std::int32_t>& list, std::int32_t Low,
                         std::int32_t High) {
  const std::int32_t middle = (Low + High) / 2;
  // Covers an empty list: Low 1 and High 0 give middle 0, and position 0 is not part of the sort.
  if (middle < 1) return;
  const std::vector<SubstanceRec>& table = G().SubstanceTable;
  const auto name_at = [&](std::int32_t position) -> const std::string& {
    return table[list[position]].UpperName;
  };
  const std::string pivot = name_at(middle);
  std::int32_t i = Low;
  std::int32_t j = High;
  do {
    while (name_at(i) < pivot) ++i;
    while (pivot < name_at(j)) --j;
    // Equality has to count. For two names already in order the pivot is the first, and both scans
    // stop at position 1; stepping past it gives i = 2 and j = 0, and the sort is done. Otherwise
    // i would stay at 1 and the call below would repeat the same range without end.
    if (i <= j) {
      std::swap(list[i], list[j]);
      ++i;
      --j;
    }
  } while (i < j);
  // The first pass has moved both i and j at least once, so either part is shorter than the range
  // given. If the loop ended with i equal to j, that position belongs to both parts, and sorting
  // them one after the other still puts it right.
  if (Low < j) SortSubstances(list, Low, j);
  if (i < High) SortSubstances(list, i, High);
}
