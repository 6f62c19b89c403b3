// SaveVarInfo.cpp - the .VAR file of the SAVEVARINFO directive.
#include "core/document/SaveVarInfo.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/document/Bookkeeping.h"
#include "core/document/DocumentFileAccess.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/FileExtensions.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace kyv {

inline constexpr std::string_view kUntitledVarInfo = "\\SaveVarInfo.KYV";
inline constexpr std::string_view kVarInfoExt = ".VAR";
// Lines end as the readers of variable-information files expect.
inline constexpr std::string_view kLineEnd = "\r\n";

// The style letter of a display format. SigFigs has no letter of its own
// in the file format; "D" is one the readers leave alone.
static char StyleLetter(DecStyle style) {
  switch (style) {
    case DecStyle::FloatDecimal:
      return 'E';
    case DecStyle::FixedDecimal:
      return 'F';
    case DecStyle::NoShow:
      return 'N';
    case DecStyle::Auto:
      return 'A';
    case DecStyle::StrVar:
      return 'S';
    case DecStyle::EngDecimal:
      return 'G';
    case DecStyle::TimeForm:
      return 'T';
    case DecStyle::SigFigs:
      return 'D';
  }
  return 'E';
}

static std::string VarInfoLine(std::string_view prefix, const VariableRec& v) {
  const DecForm scientific{DecStyle::FloatDecimal, 4};
  const bool as_text = v.DisplayF.Style == DecStyle::StrVar;
  std::string guess = FormatValue(as_text ? v.DisplayF : scientific, v.Guess);
  if (v.isStringVar) guess = "'" + guess + "'";
  std::string line(prefix);
  line += v.UCName;
  line += '\t' + guess;
  line += '\t' + FormatValue(scientific, v.Lower);
  line += '\t' + FormatValue(scientific, v.Upper);
  line += '\t' + std::string(1, StyleLetter(v.DisplayF.Style)) +
          std::to_string(v.DisplayF.Digits);
  line += '\t' + std::to_string(v.Show);
  line += '\t' + v.Units;
  return line;
}

static std::vector<std::string> VariableLines() {
  const Globals& g = G();
  const BlockRec& main = *g.MainBlock;
  std::string prefix;
  if (g.CurrentBlock && g.CurrentBlock->Tag >= 1)
    prefix = UpperAscii(g.CurrentBlock->Name) + "/";
  std::vector<std::string> lines;
  const auto listed = std::min<std::int32_t>(
      main.NAlphaVar, static_cast<std::int32_t>(main.AlphaVar.size()) - 1);
  for (std::int32_t i = 1; i <= listed; ++i) {
    const std::int32_t n = main.AlphaVar[i];
    if (n < 1 || n > main.NVars || !main.Variable[n - 1]) continue;
    lines.push_back(VarInfoLine(prefix, *main.Variable[n - 1]));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

static void AppendDiagramLines(std::vector<std::string>& lines) {
  const Globals& g = G();
  if (!g.DiagramWindowExists) return;
  for (std::size_t i = 0; i < g.DiagramRadioGroupItems.size(); ++i) {
    lines.push_back("//RG" + std::to_string(i + 1) + "=" +
                    std::to_string(g.DiagramRadioGroupItems[i]));
  }
  for (std::size_t i = 0; i < g.DiagramCheckBoxStates.size(); ++i) {
    lines.push_back("//CB" + std::to_string(i + 1) + "=" +
                    (g.DiagramCheckBoxStates[i] ? "1" : "0"));
  }
}

// The file name as stored text ("\" separators, Windows-1252). Names keep
// their case, and so does an extension that already reads .var: on Linux
// MODEL.VAR is not the file next to Model.kyv.
static std::string VarInfoFileName() {
  const Globals& g = G();
  std::string name(TrimSpaces(g.DocumentFileName));
  if (name.empty())
    name =
        Utf8ToCp1252(g.WorkingFolder.string()) + std::string(kUntitledVarInfo);
  if (!g.SaveVarInfoFile.empty()) name = g.SaveVarInfoFile;
  name = DeleteQuotes(name);
  if (EqualsNoCase(GetFileExtension(name), kVarInfoExt)) return name;
  return ReplaceFileExt(name, kVarInfoExt);
}

void WriteSaveVarInfoFile() {
  UpdateGuessesFromValues(-1);
  std::vector<std::string> lines = VariableLines();
  AppendDiagramLines(lines);
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += kLineEnd;
  }
  const std::string name = VarInfoFileName();
  const auto target = ResolveForWriting(Cp1252ToUtf8(name), G().WorkingFolder);
  if (!DocumentMayWrite(target, name)) return;
  if (!WriteFileAtomically(target, Cp1252ToUtf8(text)))
    SetError(kErrCannotWrite, name);
}

}  // namespace kyv
