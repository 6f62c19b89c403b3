// FuncInfoExamples.cpp - the example call of the Function Information
// dialog's selection: a built-in function's example text, a property call
// from the chosen substance and inputs, a library routine's CALL, the
// calling form an external routine reports about itself (its syntax
// request), and an incompressible substance's property call.
#include <algorithm>
#include <string>
#include <vector>

#include "core/catalog/FunctionTable.h"
#include "core/catalog/PropertyFunctionTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "external/ExternalInvoke.h"
#include "external/ExternalLoaders.h"
#include "library/FuncInfoModel.h"
#include "platform/FixedText.h"

namespace kyv {

// Scratch values an array-form routine may write while it answers.
static constexpr std::int32_t kSyntaxScratchValues = 10;

// Collects the result in a second string because `to` may hold none, one or several characters.
// Inserted text is not scanned again, so an index text that itself holds `from` goes in once as it
// is.
static void ReplaceAll(std::string& text, char from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == from)
      out += to;
    else
      out += c;
  }
  text = std::move(out);
}

// Each "@" in these texts is a place for the index: PropertyExample replaces it after the whole
// call is joined, so "T=T@" with index 2 becomes "T=T2". A code not listed gives an empty text.
std::string_view IndependentPropertyArgument(std::int32_t code) {
  switch (code) {
    case kInputTemperature: return "T=T@";
    case kInputPressure: return "P=P@";
    case kInputVolume: return "v=v@";
    case kInputIntEnergy: return "u=u@";
    case kInputEnthalpy: return "h=h@";
    case kInputEntropy: return "s=s@";
    case kInputQuality: return "x=x@";
    case kInputWetBulb: return "B=wb@";
    case kInputDewPoint: return "D=DP@";
    case kInputHumRat: return "w=omega@";
    case kInputRelHum: return "r=rh@";
    default: return {};
  }
}

// Puts a name in single quotes when it holds a blank, "-", "+" or "(", as in "a-b" to "'a-b'". A
// name that already starts with a quote comes back as it is, so text quoted by SubstanceArgument
// is not quoted twice.
std::string QuoteSubstanceName(std::string_view name) {
  const bool special = name.find_first_of(" -+(") != std::string_view::npos;
  if (!special || (!name.empty() && name.front() == '\'')) return std::string(name);
  std::string quoted(1, '\'');
  quoted.append(name);
  quoted.push_back('\'');
  return quoted;
}

// Works on the finished Example, turning each comma into the argument separator: with ";" the text
// "F(a,b)" becomes "F(a;b)". With "," there is nothing to do.
void FuncInfoModel::SeparatorStep() {
  const char sep = G().ArgSeparator;
  if (sep != ',') ReplaceAll(Example, ',', std::string(1, sep));
}

// Rebuilds Example from the current catalogue and its choices; the click handlers call it last,
// once the lists and remembered positions are up to date. The view button and its file name are
// reset first, so of the cases below only LibraryRoutineExample turns them on again.
void FuncInfoModel::SetExample() {
  ViewCode.Visible = false;
  ViewFileName.clear();
  // A negative remembered position means nothing is selected, and the catalogue's fixed notice
  // takes the place of a call. The range test comes first because CurrentButton is used as an
  // index into SelectedFuncNo.
  if (CurrentButton >= 1 && CurrentButton <= 6 &&
      SelectedFuncNo[static_cast<std::size_t>(CurrentButton)] < 0) {
    switch (CurrentButton) {
      case kLibraryCatalogue: Example = kNoLibraryFiles; break;
      case kExternalCatalogue: Example = kNoExternalRoutines; break;
      case kIncompressibleCatalogue: Example = kNoIncompressibleData; break;
      default: Example.clear(); break;
    }
    return;
  }
  switch (CurrentButton) {
    case kMathCatalogue: {
      const FuncInfoItem* f = ItemList.Chosen();
      Example = f ? std::string(BuiltinFunction(f->Object).Example) : "";
      break;
    }
    // Returns past the common separator step because PropertyExample settles the separators
    // itself, and its brine form follows a different setting.
    case kPropertyCatalogue:
      PropertyExample();
      return;
    case kLibraryCatalogue:
      LibraryRoutineExample();
      break;
    case kExternalCatalogue: {
      std::string text;
      // False means the routine could not be asked or its call failed; Example then keeps the text
      // it had. An empty answer is different: it counts as success and shows kNoExample.
      if (!ExternalRoutineExample(text)) return;
      Example = text.empty() ? std::string(kNoExample) : text;
      break;
    }
    case kIncompressibleCatalogue:
      IncompressibleExample();
      if (Example.empty()) return;
      break;
    default:
      break;
  }
  SeparatorStep();
}

// The substance as an argument: quoted when it holds a blank or a comma;
// a brine's entry loses its description.
static std::string SubstanceArgument(const FuncInfoItem* entry, bool brine) {
  // The empty text tells PropertyExample that there is no substance to call with.
  if (entry == nullptr) return {};
  std::string s = entry->Text;
  if (s.find_first_of(" ,") != std::string::npos) s = "'" + s + "'";
  if (brine) {
    // The blank before the parenthesis has already caused quoting, and the cut takes the closing
    // quote away, so the opening one must go too: "AB (text)" becomes "'AB (text)'", then "'AB",
    // then "AB".
    const std::size_t at = s.find(" (");
    if (at != std::string::npos) {
      s.resize(at);
      if (!s.empty() && s.front() == '\'') s.erase(0, 1);
    }
  }
  return s;
}

// Joins result name, function, substance and arguments into one call. Brines and NASA substances
// have fixed argument lists and return early; the other kinds take their arguments from the two
// input boxes.
void FuncInfoModel::PropertyExample() {
  const bool brine = KindOn(SubstanceKind::Brines);
  // The no-information entry is no substance to call.
  const FuncInfoItem* entry = GroupList.Chosen();
  // Placeholder entries carry a negative Object, as the one ItemListClick adds to an empty list,
  // and give an empty substance here, which clears the example below.
  const std::string s =
      entry && entry->Object >= 0 ? SubstanceArgument(entry, brine) : "";
  if (SubstanceNo >= GroupList.Count()) SubstanceNo = 0;
  if (s.empty() || SelectedFuncNo[kPropertyCatalogue] < 0 ||
      ItemList.Count() == 0) {
    Example.clear();
    return;
  }
  const FuncInfoItem* chosen = ItemList.Chosen();
  // With no item chosen the first of the list serves. Items[0] exists because an empty list has
  // returned above.
  const std::int32_t p = chosen ? chosen->Object : ItemList.Items[0].Object;
  const PropertyFunctionRec& r = PropertyFunction(p);
  const std::string name(r.Name);
  const std::string_view u = r.UpperName;
  const std::string& idx = IndexText;
  const std::string sep(1, G().ArgSeparator);
  std::string call;
  // The brine call is built with plain commas, unlike the forms below, and they are changed
  // together at the end of this branch.
  if (brine) {
    if (r.NInputs == 0)
      call = name + "(" + s + ")";
    else if (p == 37 || u == "MOLARMASS_SOLN")
      call = name + "(" + s + ",C=C" + idx + ")";
    else
      call = name + "(" + s + ",T=T" + idx + ",C=C" + idx + ")";
    // Inserts before the closing parenthesis, which is the last character at this point:
    // "F(S,T=T1,C=C1)" becomes "F(S,T=T1,C=C1,P=P1)".
    if (u == "ENTHALPY") call.insert(call.size() - 1, ",P=P" + idx);
    Example = std::string(r.ResultStem) + "=" + call;
    ReplaceAll(Example, '@', idx);
    // Here the decimal separator decides, not ArgSeparator: with a decimal comma every comma of
    // the text becomes a semicolon.
    if (G().DecimalSeparator == ',') ReplaceAll(Example, ',', ";");
    return;
  }
  if (KindOn(SubstanceKind::NASA) && p > 0) {
    // SubstanceArgument quotes for a blank or a comma only; this second step adds the quotes that
    // "+", "-" or "(" call for.
    call = name + "(" + QuoteSubstanceName(s);
    // Fugacity depends on pressure and pressure needs a second input: with
    // temperature alone either call would be refused.
    if (u == "ENTROPY" || u == "VOLUME" || u == "DENSITY" || u == "FUGACITY")
      call += sep + "T=T" + idx + sep + "P=P" + idx + ")";
    else if (u == "PRESSURE")
      call += sep + "T=T" + idx + sep + "v=v" + idx + ")";
    else if (u == "TEMPERATURE")
      call += sep + "s=s" + idx + sep + "P=P" + idx + ")";
    else if (r.NInputs < 1)
      call += ")";
    else
      call += sep + "T=T" + idx + ")";
    Example = std::string(r.ResultStem) + "=" + call;
    // The result stem may hold "@" as well, so the replacement runs over the whole text and not
    // over the arguments alone.
    ReplaceAll(Example, '@', idx);
    return;
  }
  // A hidden box, or one without a choice, adds no argument. Two boxes giving "T=T@" and "P=P@"
  // with index 2 end as "F(S,T=T2,P=P2)".
  std::string a;
  for (const FuncInfoList* box : {&FirstInputBox, &SecondInputBox}) {
    const FuncInfoItem* entry = box->Chosen();
    if (box->Visible && entry != nullptr)
      a += sep + std::string(IndependentPropertyArgument(entry->Object));
  }
  call = name + "(" + s + a;
  // A constant of moist air takes no pressure: "FluidType$(AirH2O,P=P1)"
  // would be refused.
  call += FluidType == kKindMoistAir && r.NInputs != 0 ? sep + "P=P1)" : ")";
  Example = std::string(r.ResultStem) + "=" + call;
  ReplaceAll(Example, '@', idx);
  SeparatorStep();
}

// The tree's number tells what is chosen: 1 to kMaxLibraryRoutines is an index into FuncProcTable,
// a larger one an index into BlockList after kMaxLibraryRoutines is taken off. Zero and negative
// numbers leave the example empty.
void FuncInfoModel::LibraryRoutineExample() {
  const Globals& g = G();
  const std::int32_t d = RoutineTreeIndex >= 0 ? RoutineTreeData : 0;
  std::string t;
  if (d >= 1 && d <= kMaxLibraryRoutines) {
    const FuncProcRec* r =
        d <= g.NFuncProcs ? g.FuncProcTable[static_cast<std::size_t>(d)].get()
                          : nullptr;
    if (r != nullptr && !r->LibFileName.empty()) {
      ViewFileName = r->LibFileName;
      t = r->HeadText;
      // Nine characters are the word and the blank after it, so "FUNCTION F(x)" leaves "F(x)". The
      // search uses an upper-case copy, while the cut is made in the original text and keeps its
      // letter case.
      const std::size_t q = UpperAscii(t).find("FUNCTION");
      if (q != std::string::npos) t = q + 9 <= t.size() ? t.substr(q + 9) : "";
      // A routine with outputs is shown as a CALL. The colon must be set before "CALL " goes in
      // front, because ColonPos counts from the start of the text without it.
      if (r->NOuts > 0) {
        if (r->ColonPos >= 0 && static_cast<std::size_t>(r->ColonPos) < t.size())
          t[static_cast<std::size_t>(r->ColonPos)] = ':';
        t = "CALL " + t;
      }
    } else {
      t = kRoutineNotAvailable;
    }
  } else if (d > kMaxLibraryRoutines) {
    const auto j = static_cast<std::size_t>(d - kMaxLibraryRoutines);
    if (j < g.BlockList.size() && g.BlockList[j]) {
      const BlockRec& b = *g.BlockList[j];
      ViewFileName = b.inFileName;
      // Drops the first six characters of the header and keeps the blank after them: "MODULE
      // M(a:b)" gives "CALL M(a:b)". A header of six characters or fewer leaves the bare word.
      t = "CALL" + (b.HeaderLine.size() > 6 ? b.HeaderLine.substr(6) : "");
    }
  }
  Example = t;
  ViewCode.Visible = true;
}

// Message 662 for `name`, with 663 after it unless `alone`.
static void ReportRaised(std::string_view name, bool alone) {
  std::string text = MessageWithArgs(kMsgExternalUnresolvable, name);
  if (!alone) text += GetMessageText(kMsgExternalCheckInputs);
  ShowMessageDlg(text, 0, /*sound=*/true);
}

// Asks the chosen routine for its own calling form. Numbers 1 to NKYVFunc are functions and those
// above are procedures: with three functions, 5 is the second procedure. False leaves `text`
// without an answer.
bool FuncInfoModel::ExternalRoutineExample(std::string& text) {
  const ExternalRoutineLists& lists = G().External;
  const std::int32_t d = RoutineTreeIndex >= 0 ? RoutineTreeData : 0;
  if (d <= 0) {
    // One blank rather than nothing, since SetExample would turn an empty text into the kNoExample
    // notice.
    text.assign(1, ' ');
    return true;
  }
  if (d <= NKYVFunc) {
    // NKYVFunc was counted when the dialog was activated, so the number is also checked against
    // the list as it stands now.
    if (static_cast<std::size_t>(d) > lists.Functions.size()) return false;
    const ExternalFunctionRec& f = lists.Functions[static_cast<std::size_t>(d - 1)];
    double value = 0.0;
    // This runs the routine's own code, in syntax mode and without inputs. Only the text it
    // returns is used; `value` is dropped.
    const ExternalCallResult r =
        CallExternalFunction(f, "", KYV_MODE_SYNTAX, {}, value);
    if (r.raised) {
      ReportRaised(f.Name, /*alone=*/false);
      return false;
    }
    text = r.text;
    return true;
  }
  const auto at = static_cast<std::size_t>(d - NKYVFunc - 1);
  if (at >= lists.Procedures.size()) return false;
  const ExternalProcedureRec& p = lists.Procedures[at];
  ExternalCallResult r;
  if (!p.IsFortran) {
    r = CallListProcedure(p, "", KYV_MODE_SYNTAX, {}, {});
  } else if (p.UCName == kCurveFit1DName) {
    // This routine's form comes from the message table, so nothing is called for it.
    text = GetMessageText(kMsgCurveFit1DSyntax);
    return true;
  } else {
    if (p.FortranEntry == nullptr) return false;
    // Both buffers have the full scratch size, while the routine is told the clamped counts: a
    // count of 14 is passed as 10 and a negative one as 0. The vectors start filled with zeros.
    std::vector<double> inputs(static_cast<std::size_t>(kSyntaxScratchValues));
    std::vector<double> outputs(static_cast<std::size_t>(kSyntaxScratchValues));
    const auto n_in = static_cast<std::size_t>(
        std::clamp(p.SyntaxInputCount, 0, kSyntaxScratchValues));
    const auto n_out = static_cast<std::size_t>(
        std::clamp(p.SyntaxOutputCount, 0, kSyntaxScratchValues));
    r = CallArrayProcedure(p, "", KYV_MODE_SYNTAX,
                           std::span<const double>(inputs.data(), n_in),
                           std::span<double>(outputs.data(), n_out));
  }
  if (r.raised) {
    ReportRaised(p.Name, /*alone=*/p.IsFortran);
    return false;
  }
  text = r.text;
  return true;
}

// Builds the call from the property's list text, the chosen substance and the property's ArgKind.
void FuncInfoModel::IncompressibleExample() {
  const FuncInfoItem* property = ItemList.Chosen();
  std::string t = property ? property->Text : std::string();
  // The list text carries the units, so "k [W/m-K]" is cut to "k". A parenthesis that does not
  // come first is cut off in the same way.
  const std::size_t units = t.find(" [");
  if (units != std::string::npos) t.resize(units);
  const std::size_t paren = t.find('(');
  if (paren != std::string::npos && paren > 0) t.resize(paren);
  if (GroupList.ItemIndex < 0 && GroupList.Count() > 0) GroupList.Choose(0);
  std::string text;
  const FuncInfoItem* substance = GroupList.Chosen();
  if (GroupList.Count() == 0 || substance == nullptr) {
    text = kNoExample;
  } else {
    const std::string s = QuoteSubstanceName(substance->Text);
    if (s.rfind("***", 0) == 0) {
      Example.clear();
      return;
    }
    // Without a chosen property the position is set just past the end, so the test below picks an
    // empty record instead of reading outside the list.
    const auto at = property ? static_cast<std::size_t>(property->Object)
                             : IncompressibleProperties.size();
    const IncompressiblePropertyRec rec =
        at < IncompressibleProperties.size() ? IncompressibleProperties[at]
                                             : IncompressiblePropertyRec{};
    const std::string sep(1, G().ArgSeparator);
    // ArgKind says what follows the substance: 0 nothing, 1 a temperature, 2 a temperature and a
    // pressure.
    text = rec.ExampleVar + "=" + t + "(" + s;
    if (rec.ArgKind == 0)
      text += ")";
    else if (rec.ArgKind == 1)
      text += sep + " T=T" + IndexText + ")";
    else if (rec.ArgKind == 2)
      text += sep + " T=T" + IndexText + sep + " P=P" + IndexText + ")";
  }
  // The index goes before the first "=", which ends the result name: with index 2, "k=k(S, T=T2)"
  // becomes "k2=k(S, T=T2)". The arguments received theirs above.
  const std::size_t eq = text.find('=');
  if (!IndexText.empty() && eq != std::string::npos) text.insert(eq, IndexText);
  Example = text;
}

}  // namespace kyv
