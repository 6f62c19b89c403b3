// PropertyLibraryBinding.cpp - one KYVREFP6 call: find and load the
// library, set up the fluids, translate the calculation code, call REFP32
// and rearrange its result array into the procedure's outputs.
#include "properties/proplibrary/PropertyLibraryBinding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "kyv_external.h"
#include "platform/CheckedInt.h"
#include "platform/PathResolver.h"
#include "platform/Real.h"
#include "platform/SharedLibrary.h"
#include "properties/proplibrary/MixtureFile.h"

namespace kyv {

static_assert(
    std::is_same_v<decltype(&CallExternalPropertyLibrary), KyvArrayProcedure>,
    "the binding is called like any array-form procedure");

// Library file names in the order they are tried.
static constexpr const char* kLibraryFiles[] = {"REFP32.so", "librefp32.so"};
static constexpr const char* kLibraryEntry = "REFP32";
static constexpr const char* kFluidFolder = "FLUIDS";
static constexpr const char* kMixtureFolder = "MIXTURES";
static constexpr const char* kMixingParameterFile = "HMX.BNC";
static constexpr const char* kPropertyLibraryBindingFluidExtension = ".FLD";

static constexpr const char* kSyntaxText =
    "Call KYVREFP6('fluid1+fluid2+...' or 'mixture',Code,V1,V2 : "
    "T,P,rho,v,h,s,Q,Cv,Cp,w)  {Press Info to see other calling options.}";
static constexpr const char* kRevisionNotice =
    "KYVREFP6 has been revised.  The new interface is KYV_REFPROP and it is "
    "compatible with the latest version of REFPROP.  Please contact the "
    "maker of KYV for the update.";

// Modes the binding returns itself; the library's pass through.
static constexpr int kModeInputCount = 1;
static constexpr int kModeFractions = 2;
static constexpr int kModeComponentCount = 3;
static constexpr int kModeOutputCount = 4;
static constexpr int kModeUnknownFluid = 5;
static constexpr int kModeLibrary = 99;

static constexpr int kMaxComponents = 5;
// Values in each work array handed to the library.
static constexpr int kWorkValues = 200;
static constexpr double kNoOutput = static_cast<double>(kUnavailableProperty);
// The library's code for the molar mass of a composition; its result
// stands at position r + 1.
static constexpr double kMolarMassCode = 19.01;

using WorkArray = std::array<double, kWorkValues>;

namespace {

// A mode and its text, as the library or the binding returns them.
struct Reply {
  int mode = 0;
  std::string text;
};

// A user calculation code: the library's code and the inputs it needs
// beyond one per component.
struct CodeRow {
  int code;
  double library_code;
  int extra_inputs;
};

// The fluids of one call, with the folder their files are in.
struct FluidSet {
  std::filesystem::path folder;         // the library's folder
  std::vector<std::string> components;  // as the user or the mixture names
  std::vector<std::string> files;       // their fluid files, as on disk
  std::optional<MixtureRec> mixture;    // set for a predefined mixture
};

}  // namespace

static constexpr CodeRow kCodes[] = {
    {0, 18.01, 0},  {1, 12.01, 1}, {2, 13.01, 1},  {3, 14.01, 1},
    {4, 15.01, 1},  {12, 1.01, 2}, {13, 2.01, 2},  {14, 2.01, 2},
    {17, 16.01, 2}, {25, 3.01, 2}, {26, 4.01, 2},  {27, 17.01, 2},
    {80, 10.01, 2}, {90, 9.01, 2}, {100, 8.01, 0},
};
// Code 14 takes a specific volume where its library code takes the
// inverse.
static constexpr int kVolumeCode = 14;
// Code 0 fills one output whatever number is asked for.
static constexpr int kUncheckedOutputsCode = 0;
// Output position standing for the mass-basis quality.
static constexpr int kMassQuality = -1;

static void WriteText(char* S, std::size_t capacity, const std::string& text) {
  const std::size_t n = std::min(text.size(), capacity);
  std::memcpy(S, text.data(), n);
  S[n] = '\0';
}

static bool NamesFolder(const std::string& fluids) {
  return fluids.find_first_of("/\\") != std::string::npos ||
         fluids.find("..") != std::string::npos;
}

static Reply FolderRefused(const std::string& fluids) {
  return {kModeUnknownFluid,
          "KYVREFP6 does not accept a folder in its fluid names (" + fluids +
              "); the library's folder is set in the preferences."};
}

// The setting's folder (a relative one taken from ProgramFolder), else
// ProgramFolder; nullopt when it does not exist or names no absolute
// folder (`shown` then holds the folder as named).
static std::optional<std::filesystem::path> LibraryFolder(std::string& shown) {
  const auto& g = G();
  const std::string& setting = g.PropertyLibraryFolder;
  shown =
      setting.empty() ? g.ProgramFolder.string() : NormalizeSeparators(setting);
  if (shown.empty()) return std::nullopt;
  auto folder =
      ResolveExisting(setting.empty() ? shown : setting, g.ProgramFolder);
  if (!folder || !folder->is_absolute()) return std::nullopt;
  return folder;
}

static std::filesystem::path LibraryFile(const std::filesystem::path& folder) {
  for (const char* name : kLibraryFiles) {
    if (auto file = ResolveExisting(name, folder)) return *file;
  }
  return folder / kLibraryFiles[0];
}

// Loads the library; on failure the reply says why.
static Reply LoadLibrary(SharedLibrary& library, KyvArrayProcedure& entry,
                         std::filesystem::path& folder) {
  std::string shown;
  const auto found = LibraryFolder(shown);
  const std::filesystem::path file =
      found ? LibraryFile(*found)
            : std::filesystem::path(shown) / kLibraryFiles[0];
  if (!found || !library.Open(file)) {
    const std::string why = found ? library.Error()
                            : shown.empty()
                                ? "(no folder is set for the library)"
                                : "(no such folder: " + shown + ")";
    return {kModeLibrary,
            "Error " + why + " while reading " + file.string() + "."};
  }
  entry = library.Entry<KyvArrayProcedure>(kLibraryEntry);
  if (!entry) {
    return {kModeLibrary, "Looking up the entry " + std::string(kLibraryEntry) +
                              " failed while reading " + file.string() + "."};
  }
  folder = *found;
  return {};
}

static void ShowRevisionNoticeOnce() {
  auto& g = G();
  if (g.PropertyLibraryNoticeShown) return;
  g.PropertyLibraryNoticeShown = true;
  ShowMessageDlg(kRevisionNotice, 4, /*sound=*/false);
}

static std::vector<std::string> SplitFluids(const std::string& fluids) {
  std::vector<std::string> names;
  std::size_t start = 0;
  for (std::size_t plus; (plus = fluids.find('+', start)) != std::string::npos;
       start = plus + 1)
    names.push_back(fluids.substr(start, plus - start));
  names.push_back(fluids.substr(start));
  return names;
}

static std::optional<std::filesystem::path> FluidFile(
    const std::filesystem::path& folder, const std::string& name) {
  if (name.empty()) return std::nullopt;
  return ResolveExisting(std::string(kFluidFolder) + "\\" + name +
                             kPropertyLibraryBindingFluidExtension,
                         folder);
}

// The components of `fluids` and their files: a "+" list of fluids, or a
// predefined mixture when the first name is no fluid. A failure sets
// `reply`.
static FluidSet FindFluids(const std::filesystem::path& folder,
                           const std::string& fluids, Reply& reply) {
  FluidSet set{folder, SplitFluids(fluids), {}, std::nullopt};
  if (!FluidFile(folder, set.components.front())) {
    const auto mixtures = ResolveExisting(kMixtureFolder, folder);
    if (mixtures) set.mixture = FindMixture(*mixtures, fluids);
    if (set.mixture) set.components = set.mixture->components;
  }
  for (const auto& name : set.components) {
    if (NamesFolder(name)) {
      reply = FolderRefused(name);
      return set;
    }
    const auto file = FluidFile(folder, name);
    if (!file) {
      reply = {kModeUnknownFluid, name + " is not a recognized fluid name."};
      return set;
    }
    set.files.push_back(file->filename().string());
  }
  return set;
}

// "<fluid folder>/|HMX.BNC|<file 1>|...|<file r>|"
static std::string SetupText(const FluidSet& set) {
  const auto fluid_folder = ResolveExisting(kFluidFolder, set.folder);
  std::string text = fluid_folder->string() + "/|" + kMixingParameterFile + "|";
  for (const auto& file : set.files) text += file + "|";
  return text;
}

// One call of REFP32 with `setup` as its text; `w` is preset to -999.
static Reply CallLibrary(KyvArrayProcedure entry, const std::string& setup,
                         int mode, int n_inputs, WorkArray& inputs,
                         WorkArray& w) {
  std::vector<char> text(std::max<std::size_t>(setup.size(), KYV_TEXT_MAX) + 1);
  std::memcpy(text.data(), setup.data(), setup.size());
  w.fill(kNoOutput);
  int n_outputs = kWorkValues;
  entry(text.data(), static_cast<int>(setup.size()), &mode, &n_inputs,
        inputs.data(), &n_outputs, w.data());
  text.back() = '\0';
  return {mode, std::string(text.data())};
}

static const CodeRow* FindCode(int code) {
  for (const auto& row : kCodes) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

static std::string NumberText(double x) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// The user's code with a two-property code's digits in rising order; the
// first two state values follow the exchange. nullopt for a code that is
// not a whole number.
static std::optional<int> NormalisedCode(WorkArray& inputs) {
  const auto code = RoundToInt32(static_cast<Real>(inputs[0]));
  if (!code) return std::nullopt;
  const int tens = *code / 10;
  const int units = *code % 10;
  if (units <= 0 || units >= tens) return code;
  std::swap(inputs[1], inputs[2]);
  return 10 * units + tens;
}

// Positions (1-based) in the library's result of each output of `code`
// for r components; kMassQuality stands for the mass-basis quality.
static std::vector<int> OutputPositions(int code, int r) {
  std::vector<int> at;
  const auto fractions = [&](int offset, int count) {
    for (int j = 1; j <= count; ++j) at.push_back(offset + j);
  };
  switch (code) {
    case 0:
      return {1};
    case 1:
    case 2:
    case 3:
    case 4: {
      // The saturation codes read two layouts of the library's result
      // (1 and 2 against 3 and 4); odd codes end with the vapour, even
      // ones with the liquid composition.
      const int shift = code <= 2 ? 1 : 0;
      at = {r + 16 + shift, r + 18, 2 * r + 31 + shift, 2 * r + 33};
      fractions(code % 2 == 1 ? 2 * r + 45 : r + 30, r);
      return at;
    }
    case 80:
      fractions(0, r);
      return at;
    case 90:
      return {1, 2};
    case 100:
      return {1, 2, 3};
    default:
      at = {1, 2, 3, 4, 6, 7, 11, 8, 9, 10, kMassQuality};
      fractions(r + 30, r);
      fractions(2 * r + 45, r);
      return at;
  }
}

// Appends the last mole fraction (and, for a mixture, all the others
// first); false when the user's fractions do not lie in 0 to 1.
static bool AppendFractions(const FluidSet& set, int r, WorkArray& inputs,
                            int& n_inputs) {
  Real sum = 0.0L;
  if (set.mixture) {
    for (int j = 0; j + 1 < r; ++j) {
      inputs[n_inputs++] = static_cast<double>(set.mixture->fractions[j]);
      sum += set.mixture->fractions[j];
    }
  } else {
    for (int j = n_inputs - (r - 1); j < n_inputs; ++j) sum += inputs[j];
    if (sum < 0.0L || sum > 1.0L) return false;
  }
  inputs[n_inputs++] = static_cast<double>(1.0L - sum);
  return true;
}

// The molar mass of the composition at `from` (r values) of `w`.
static Reply MolarMass(KyvArrayProcedure entry, const std::string& setup, int r,
                       const WorkArray& w, int from, Real& mass) {
  WorkArray inputs{};
  inputs[0] = kMolarMassCode;
  std::copy_n(w.begin() + from, r, inputs.begin() + 1);
  WorkArray result;
  Reply reply = CallLibrary(entry, setup, 0, r + 1, inputs, result);
  mass = static_cast<Real>(result[r]);
  return reply;
}

// The outputs of `code` from the library's result `w`; a reply above 0
// from a molar-mass call ends it.
static Reply FillOutputs(KyvArrayProcedure entry, const std::string& setup,
                         int r, const std::vector<int>& positions,
                         const WorkArray& w, std::span<double> outputs) {
  for (std::size_t i = 0; i < outputs.size() && i < positions.size(); ++i) {
    if (positions[i] != kMassQuality) {
      outputs[i] = w[positions[i] - 1];
      continue;
    }
    const Real q = w[10];
    outputs[i] = w[10];
    if (q < 0.0L || q > 1.0L) continue;
    Real m_liquid = 0.0L;
    Real m_vapour = 0.0L;
    Reply reply = MolarMass(entry, setup, r, w, r + 30, m_liquid);
    if (reply.mode > 0) return reply;
    reply = MolarMass(entry, setup, r, w, 2 * r + 45, m_vapour);
    if (reply.mode > 0) return reply;
    // x_mass = Q M_v / (Q M_v + (1 - Q) M_l)
    outputs[i] = static_cast<double>(q * m_vapour /
                                     (q * m_vapour + (1.0L - q) * m_liquid));
  }
  return {};
}

// The calculation after the library is loaded.
static Reply RunCalculation(KyvArrayProcedure entry, const FluidSet& set,
                            std::span<const double> user_inputs,
                            std::span<double> outputs) {
  const int r = static_cast<int>(set.components.size());
  if (r < 1 || r > kMaxComponents) {
    return {kModeComponentCount,
            "KYVREFP6 expects 1 to 5 components to be specified in the first "
            "calling parameter."};
  }
  const std::string setup = SetupText(set);
  WorkArray inputs{};
  WorkArray w;
  inputs = {static_cast<double>(r), 3.0, 1.0};
  Reply reply = CallLibrary(entry, setup, -1, 3, inputs, w);
  if (reply.mode > 0) return reply;

  inputs.fill(0.0);
  std::copy(user_inputs.begin(), user_inputs.end(), inputs.begin());
  const auto code = NormalisedCode(inputs);
  const CodeRow* row = code ? FindCode(*code) : nullptr;
  if (!row) {
    return {kModeLibrary,
            "KYVREFP6 does not recognize a calculation code of " +
                (code ? std::to_string(*code) : NumberText(inputs[0])) + "."};
  }
  inputs[0] = row->library_code;
  if (row->code == kVolumeCode) inputs[2] = 1.0 / inputs[2];
  int required = r + row->extra_inputs;
  if (set.mixture && required > 1) required -= r - 1;
  if (static_cast<int>(user_inputs.size()) != required) {
    return {kModeInputCount,
            "KYVREFP6 expects " + std::to_string(required) + " inputs."};
  }
  int n_inputs = required;
  if (!AppendFractions(set, r, inputs, n_inputs)) {
    return {kModeFractions,
            "Mole fractions must be greater than 0 and sum to unity."};
  }
  reply = CallLibrary(entry, setup, 0, n_inputs, inputs, w);
  if (reply.mode > 0) return reply;

  const std::vector<int> positions = OutputPositions(row->code, r);
  const int k = static_cast<int>(positions.size());
  if (row->code != kUncheckedOutputsCode &&
      static_cast<int>(outputs.size()) > k) {
    return {kModeOutputCount, "KYVREFP6 expects to return" + std::to_string(k) +
                                  " (or fewer) outputs."};
  }
  Reply filled = FillOutputs(entry, setup, r, positions, w, outputs);
  return filled.mode > 0 ? filled : reply;
}

static Reply RunCall(const std::string& fluids, std::span<const double> inputs,
                     std::span<double> outputs) {
  if (NamesFolder(fluids)) return FolderRefused(fluids);
  SharedLibrary library;
  KyvArrayProcedure entry = nullptr;
  std::filesystem::path folder;
  Reply reply = LoadLibrary(library, entry, folder);
  if (reply.mode != 0) return reply;
  ShowRevisionNoticeOnce();
  const FluidSet set = FindFluids(folder, fluids, reply);
  if (reply.mode != 0) return reply;
  return RunCalculation(entry, set, inputs, outputs);
}

void CallExternalPropertyLibrary(char* S, int StrLen, int* Mode, int* NInputs,
                                 const double* Inputs, int* NOutputs,
                                 double* Outputs) {
  const std::size_t capacity =
      static_cast<std::size_t>(std::max(StrLen, KYV_TEXT_MAX));
  if (*Mode == KYV_MODE_SYNTAX) {
    WriteText(S, capacity, kSyntaxText);
    return;
  }
  const std::string fluids(S, strnlen(S, capacity));
  // More inputs than the work array holds can never match a code.
  const std::size_t n_inputs = static_cast<std::size_t>(
      std::clamp(*NInputs, 0, kWorkValues - kMaxComponents));
  std::span<double> outputs(Outputs, std::max(*NOutputs, 0));
  std::fill(outputs.begin(), outputs.end(), kNoOutput);
  const Reply reply = RunCall(fluids, {Inputs, n_inputs}, outputs);
  *Mode = reply.mode;
  WriteText(S, capacity, reply.text);
}

}  // namespace kyv
