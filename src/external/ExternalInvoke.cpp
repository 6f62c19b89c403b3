// ExternalInvoke.cpp - the calling forms of external routines.
#include "external/ExternalInvoke.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/model/ProgramTablesArea.h"
#include "core/model/SettingsArea.h"
#include "core/settings/SearchFolders.h"
#include "external/ExternalLoaders.h"
#include "platform/Cp1252.h"

namespace kyv {

namespace {

// The text buffer: the call's text, zero-terminated, in `size` bytes.
std::vector<char> TextBuffer(std::string_view text, std::size_t size) {
  // `size` must exceed KYV_TEXT_MAX: the copy is bounded by that constant and not by `size`, and
  // the zero fill then supplies the terminator.
  std::vector<char> buffer(size, '\0');
  const std::size_t n = std::min(text.size(), std::size_t{KYV_TEXT_MAX});
  std::memcpy(buffer.data(), text.data(), n);
  return buffer;
}

// The text a routine left: up to the first zero, at most KYV_TEXT_MAX.
std::string TextLeft(std::vector<char>& buffer) {
  // A routine may have filled the whole buffer, so a zero is forced into the last byte before the
  // text is read as a C string.
  buffer.back() = '\0';
  std::string text(buffer.data());
  if (text.size() > KYV_TEXT_MAX) text.resize(KYV_TEXT_MAX);
  return text;
}

// A chain of nodes holding `values`, linked in order.
std::vector<KyvValueNode> Chain(std::span<const double> values) {
  // Sized once and never grown, because the nodes point at each other inside this storage.
  // Returning the vector by value hands over the same storage, so the links hold; a copy would
  // still link into the original.
  std::vector<KyvValueNode> nodes(values.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    nodes[i].value = values[i];
    nodes[i].next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
  }
  return nodes;
}

KyvValueNode* First(std::vector<KyvValueNode>& nodes) {
  // A routine with no values gets a null chain.
  return nodes.empty() ? nullptr : nodes.data();
}

// An array of at least kMinArrayValues values starting with `values`.
std::vector<double> PaddedArray(std::span<const double> values) {
  // Three values give an array of 20 with 17 trailing zeros; 25 values give an array of 25.
  std::vector<double> array(std::max(values.size(), kMinArrayValues), 0.0);
  std::copy(values.begin(), values.end(), array.begin());
  return array;
}

}  // namespace

WorkingFolderSwitch::WorkingFolderSwitch(std::string_view folder) {
  // `switched_` stays false here, so the destructor does not overwrite the setting with an empty
  // `kept_`.
  if (folder.empty()) return;
  SettingsArea& s = SettingsState();
  kept_ = s.WorkingFolder;
  // Only the setting is put back later; the search folder added here stays.
  AddSearchDir(Utf8ToCp1252(kept_.string()));
  s.WorkingFolder = std::filesystem::path(Cp1252ToUtf8(folder));
  switched_ = true;
}

WorkingFolderSwitch::~WorkingFolderSwitch() {
  if (switched_) SettingsState().WorkingFolder = kept_;
}

const ExternalFunctionRec* FindExternalFunction(std::int32_t number) {
  // Numbers are searched for, not used as an index, since a failed load uses up a number without
  // adding a record. The pointer refers into the list and lasts only until the list changes.
  for (const ExternalFunctionRec& f : ProgramTables().External.Functions)
    if (f.RoutineNumber == number) return &f;
  return nullptr;
}

ExternalProcedureRec* FindExternalProcedure(std::int32_t number) {
  // Procedures are numbered apart from functions, so the same number can name one of each.
  for (ExternalProcedureRec& p : ProgramTables().External.Procedures)
    if (p.RoutineNumber == number) return &p;
  return nullptr;
}

bool IsBuiltinProcedure(const ExternalProcedureRec& p) {
  return p.UCName == kCurveFit1DName || p.UCName == kPropertyLibraryEntryName;
}

ExternalCallResult CallExternalFunction(const ExternalFunctionRec& f,
                                        std::string_view text, int mode,
                                        std::span<const double> inputs,
                                        double& value) {
  ExternalCallResult result;
  auto buffer = TextBuffer(text, KYV_FUNCTION_TEXT_SIZE);
  auto nodes = Chain(inputs);
  // The routine receives the address of this field, so it serves as both the request and the
  // answer.
  result.mode = mode;
  WorkingFolderSwitch folder(f.DLLFolder);
  try {
    // `f.Entry` must not be null. If the routine throws, `value` keeps what the caller had in it.
    value = f.Entry(buffer.data(), static_cast<int>(buffer.size()),
                    &result.mode, First(nodes));
  } catch (...) {
    result.raised = true;
    return result;
  }
  result.text = TextLeft(buffer);
  return result;
}

ExternalCallResult CallListProcedure(const ExternalProcedureRec& p,
                                     std::string_view text, int mode,
                                     std::span<const double> inputs,
                                     std::span<double> outputs) {
  ExternalCallResult result;
  auto buffer = TextBuffer(text, KYV_TEXT_SIZE);
  auto in = Chain(inputs);
  auto out = Chain(outputs);
  result.mode = mode;
  WorkingFolderSwitch folder(p.DLLFolder);
  try {
    p.Entry(buffer.data(), static_cast<int>(buffer.size()), &result.mode,
            First(in), First(out));
  } catch (...) {
    result.raised = true;
    return result;
  }
  // Values are read by node position, not by following the links, and only after a normal return;
  // a throw leaves `outputs` as it was.
  for (std::size_t i = 0; i < outputs.size(); ++i) outputs[i] = out[i].value;
  result.text = TextLeft(buffer);
  return result;
}

ExternalCallResult CallArrayProcedure(const ExternalProcedureRec& p,
                                      std::string_view text, int mode,
                                      std::span<const double> inputs,
                                      std::span<double> outputs,
                                      KyvArrayProcedure entry) {
  // The KYVREFP6 record is created without an entry, so its caller has to pass one.
  if (entry == nullptr) entry = p.FortranEntry;
  ExternalCallResult result;
  auto buffer = TextBuffer(text, KYV_TEXT_SIZE);
  auto in = PaddedArray(inputs);
  auto out = PaddedArray(outputs);
  // The routine is told the real counts, not the padded ones: 3 inputs arrive as 3 in an array of
  // 20.
  int n_in = static_cast<int>(inputs.size());
  int n_out = static_cast<int>(outputs.size());
  result.mode = mode;
  try {
    // Unlike the list form, which passes the buffer size, this form passes the length of the text.
    entry(buffer.data(), static_cast<int>(std::strlen(buffer.data())),
          &result.mode, &n_in, in.data(), &n_out, out.data());
  } catch (...) {
    result.raised = true;
    return result;
  }
  // Copies back as many values as the caller asked for, whatever the routine did to `n_out`.
  std::copy_n(out.begin(), outputs.size(), outputs.begin());
  result.text = TextLeft(buffer);
  return result;
}

ExternalUnitAnswer AskFunctionUnits(const ExternalFunctionRec& f,
                                    std::span<const double> inputs) {
  if (f.Entry == nullptr) return {};
  double value = 0.0;
  const auto in = CallExternalFunction(f, "", KYV_MODE_INPUT_UNITS, inputs,
                                       value);
  const auto out = CallExternalFunction(f, "", KYV_MODE_OUTPUT_UNITS, inputs,
                                        value);
  // One throw discards both answers, even if the other call succeeded.
  if (in.raised || out.raised) return {};
  return {in.text, out.text};
}

// An array-form answer counts when the mode is left at its entry value or
// set to 0.
static std::string ArrayAnswer(const ExternalCallResult& r, int asked) {
  // Asked with -2, a routine that leaves -2 or 0 has its text taken; one that leaves 1 counts as
  // declaring nothing.
  if (r.raised || (r.mode != asked && r.mode != 0)) return {};
  return r.text;
}

ExternalUnitAnswer AskProcedureUnits(const ExternalProcedureRec& p,
                                     std::span<const double> inputs,
                                     std::int32_t n_outputs) {
  // CURVEFIT1D ignores the mode and reads the text as a curve type, so a units query would run a
  // fit.
  if (IsBuiltinProcedure(p)) return {};
  // A negative count is raised to 0 before the cast, which would otherwise turn -1 into a huge
  // size. Both queries share this vector, so the second starts from the outputs the first left.
  std::vector<double> outputs(static_cast<std::size_t>(std::max(n_outputs, 0)),
                              0.0);
  if (p.IsFortran) {
    if (p.FortranEntry == nullptr) return {};
    const auto in =
        CallArrayProcedure(p, "", KYV_MODE_INPUT_UNITS, inputs, outputs);
    const auto out =
        CallArrayProcedure(p, "", KYV_MODE_OUTPUT_UNITS, inputs, outputs);
    // Each answer is judged alone, so one can be kept while the other is empty.
    return {ArrayAnswer(in, KYV_MODE_INPUT_UNITS),
            ArrayAnswer(out, KYV_MODE_OUTPUT_UNITS)};
  }
  if (p.Entry == nullptr) return {};
  const auto in =
      CallListProcedure(p, "", KYV_MODE_INPUT_UNITS, inputs, outputs);
  const auto out =
      CallListProcedure(p, "", KYV_MODE_OUTPUT_UNITS, inputs, outputs);
  // The list form ignores the returned mode; only a throw voids the answers, and then both.
  if (in.raised || out.raised) return {};
  return {in.text, out.text};
}

}  // namespace kyv
