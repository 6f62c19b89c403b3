// SettingsArea.h - one part of the shared area (see Globals.h): the settings in
// their current and default copies, the number-text separators and character
// sets of the equation language, folders, preferences and the files read at
// start-up.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/model/BlockRec.h"
#include "core/model/PropPlotChoices.h"
#include "core/model/SettingsRecs.h"
#include "core/model/XYZPlotChoices.h"
#include "platform/Real.h"

namespace kyv {

enum class NativeLibraryPolicy { Ask, Allow, Refuse };
enum class OutsideWritePolicy { Ask, Allow, Refuse };
enum class DocumentMacroPolicy { Ask, Allow, Refuse };

inline constexpr int kLetterCount = 26;

struct SettingsArea {
  // Settings, current and default copies.
  std::array<DefaultVarInfoRec, kLetterCount> DefaultVarInfo;
  std::array<DefaultVarInfoRec, kLetterCount> DefaultVarInfoDefault;
  StopCriteriaRec StopCriteria;
  StopCriteriaRec DefaultStopCriteria;
  UnitInfoRec UnitInfo;
  UnitInfoRec DefaultUnitInfo;
  FormatInfoRec FormatInfo;
  FormatInfoRec DefaultFormatInfo;
  // Number text: the user's separators and the Auto style's digits.
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  char ArgSeparator = ',';   // "," with a decimal point, ";" with a comma
  char ListSeparator = ';';  // ";" with a decimal point, ":" with a comma
  std::int32_t AutoSigDigits = 4;
  // Format of the numbers that property code writes into message
  // arguments; read only.
  DecForm MessageDecForm{DecStyle::Auto, 4};
  // Format of the limits and qualities in property warnings; property code
  // sets it just before it formats one.
  DecForm WarningDecForm{DecStyle::Auto, 4};
  char AltSeparator = ',';  // the one of "." and "," that is not decimal
  char StartupDecimalSeparator = '.';  // what the locale gave at start-up
  // Character sets of the equation language (decimal-point forms; the
  // decimal comma forms are set by SetSeparatorCharacterSets).
  // Operators: a character's position is its token and precedence.
  std::string OperatorChars = "\xC1)(,+-=*/\xC0^:";
  // Characters that end a name.
  std::string DelimiterChars = " =+-*/^(){},:;[]\xC0\r\"";
  std::string DelimiterCharsNoBrackets = " =+-*/^(){},:;\xC0\r\"";
  std::string NumberChars = "0123456789.E+-";
  std::string DigitChars = "0123456789.";
  std::string LetterChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string VersionText = "9.944";
  std::string VersionDate = " (9/14/15)";
  Real ProgramVersion = 9.9441L;   // VersionText + 0.0001
  bool SkipLibraryFluids = false;  // Ctrl held at start-up: no user fluids
  // Whether native libraries that a document names are loaded: the user
  // is asked once per document, or the program has decided for him.
  NativeLibraryPolicy NativeLibraries = NativeLibraryPolicy::Ask;
  // Whether a document may write files outside its own folder: the user
  // is asked once per document, or the program has decided for him.
  OutsideWritePolicy OutsideWrites = OutsideWritePolicy::Ask;
  // Whether the macro lines a document supplies run: the user is asked
  // once per document, or the program has decided for him.
  DocumentMacroPolicy DocumentMacros = DocumentMacroPolicy::Ask;
  // Folders. ProgramFolder is the installed, read-only data folder.
  std::filesystem::path ProgramFolder;
  std::filesystem::path WorkingFolder;
  std::vector<std::string> PreferredFolders;  // from the preferences
  std::vector<std::string> SearchFolders;     // upper case, no duplicates
  // The outside fluid-property library's folder; empty: ProgramFolder.
  std::string PropertyLibraryFolder;
  bool PropertyLibraryNoticeShown = false;  // its notice, once a run
  // Start-up settings, preferences and the files kept beside them.
  // The user's settings folder; empty: $XDG_CONFIG_HOME/kyv, ~/.config/kyv.
  std::filesystem::path ConfigFolder;
  // The running program file; empty: the one the system reports.
  std::filesystem::path ProgramFile;
  bool FirstSettingsRead = true;      // defaults go to the current copies too
  bool SkipAppendedDocument = false;  // a distributable's document stays shut
  bool ProgramFolderWritable = false;
  // The start-up write test passed: files may be stored in the config
  // folder (the library manager list among them) during this run.
  bool CanStoreFiles = true;
  bool ThreeDOverlays = false;  // 3-D plots may be overlaid
  std::vector<std::uint8_t> DistributableData;  // a distributable's block
  std::vector<std::string> AppendedTextList;    // its appended text lines
  std::int32_t DistributableIndex = 1;  // its open entry, 1 to 100
  std::string NetworkUserName;                  // at most 128 characters
  char ImagUnitChar = 'j';                      // "i" or "j"
  char PolarAngleChar = '<';                    // between magnitude and angle
  std::int32_t MaxVariables = kMaxVariables;
  std::string PreferencesFileName;       // the .PRF file in use
  std::vector<std::string> RecentFiles;  // documents of the File menu
  // Selection colour of the Equations window, red in the low byte.
  std::int32_t HighlightColor = 0x00FFFF;
  std::string DefaultUnitsFile;
  std::vector<std::string> DefaultUnitsList;
  bool DefaultUnitsEnabled = false;
  bool DefaultUnitsChanged = false;    // the list has unwritten changes
  // The list is the unit system's own and follows a change of system.
  bool DefaultUnitsFollowSystem = true;
  std::string DefaultVarInfoFileName;  // at most 128 characters
  // Integration step settings of the solver.
  struct IntegrationStepsRec {
    std::int32_t IntegralCutEveryNSteps = 5;
    Real IntegralMinStep = 0.0005L;
    Real IntegralMaxStep = 0.02L;
    Real IntegralHalve = 0.001L;
    Real IntegralDouble = 0.00001L;
    Real IntegralFixedStep = -0.004L;
  } IntegrationSteps;
  // The X-Y-Z plot set-up's choices, remembered from one plot to the next.
  XYZPlotChoices XYZChoices;
  // The Property Plot dialog's choices, remembered likewise.
  PropPlotChoices PropPlot;
};

// This part of the shared area G().
SettingsArea& SettingsState();

}  // namespace kyv
