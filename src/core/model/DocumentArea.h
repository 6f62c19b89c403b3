// DocumentArea.h - one part of the shared area (see Globals.h): the open
// document: its blocks, routines and equation records, comments, named
// constants, long texts, tables and lookup files, and how far it has been
// compiled and calculated.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/model/BlockRec.h"
#include "core/model/CompileRecs.h"
#include "core/model/ConstantRec.h"
#include "core/model/DocumentHooks.h"
#include "core/model/EquationRec.h"
#include "core/model/HandleStore.h"
#include "core/model/MinMaxSettings.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/TableRecs.h"
#include "core/model/TextFileForm.h"
#include "core/model/UncertaintySetup.h"
#include "platform/Real.h"

namespace kyv {

struct PlotFormRec;     // plots/model/PlotList.h
struct DiagramFormRec;  // diagram/DiagramRecs.h
struct ReportRec;       // reports/ReportModel.h

inline constexpr int kMaxFuncProcs = 750;
// Room of the key-variable list.
inline constexpr int kMaxKeyVariables = 500;

struct DocumentArea {
  // Blocks and routines.
  std::vector<std::unique_ptr<BlockRec>> BlockList;  // entry 0 = main
  BlockRec* MainBlock = nullptr;
  BlockRec* CurrentBlock = nullptr;
  EquationRec* CurrentEqn = nullptr;
  // Slots 1..kMaxFuncProcs (entry 0 unused); NFuncProcs filled, no gaps.
  std::vector<std::unique_ptr<FuncProcRec>> FuncProcTable =
      std::vector<std::unique_ptr<FuncProcRec>>(kMaxFuncProcs + 1);
  std::int32_t NFuncProcs = 0;
  // Owners of the equation and parameter records that chains link.
  HandleStore<EquationRec> EquationStore;
  HandleStore<ParRec> ParStore;
  std::vector<std::unique_ptr<ParRec>> KeptParSettings;
  // An included library file is being read through the document reader;
  // the routine settings pending from the document must survive it.
  bool IncludingFile = false;
  // The equations the compiler keeps between compiles, disposed with the
  // document: the main program's of the previous compile, which identical
  // statements take over, and their index by text; the stand-alone ones.
  EquationRec* KeptEqnChain = nullptr;
  KeptEqnIndexRec KeptEqnIndex;
  EquationRec* EqnBeforeCurrent = nullptr;   // CurrentEqn's chain predecessor
  EquationRec* StandAloneEqn = nullptr;      // the single stand-alone equation
  std::vector<EquationRec*> MacroEquations;  // stand-alone ones of macros
  std::vector<std::string> KeyVarComments;  // index = variable number
  // The uncertainty propagation the user set up; stored with the document.
  UncertaintySetupRec UncertaintySetup;
  bool LoadingLibrary = false;
  bool FullReset = false;
  bool SingleStatementMode = false;
  // Document state.
  bool CompiledOK = false;  // compiled equations are current and error-free
  bool CalcDone = false;    // a calculation finished
  bool NeedSecondPass = false;
  bool Resetting = false;  // ResetDocument is running
  bool DocumentSaved = true;
  bool DistributableMode = false;  // running as a distributable program
  std::int32_t KeyVarCount = 0;
  // Variable numbers of the key variables; entry n - 1 has KeyVarNo n.
  std::vector<std::int32_t> KeyVarList;
  // Variable numbers of the main program's macro variables, in the order
  // the macro language made them.
  std::int32_t MacroVarCount = 0;
  std::vector<std::int32_t> MacroVarList;
  std::vector<CommentInfoRec> CommentChain;      // comments of the text
  std::vector<CommentInfoRec> KeptCommentChain;  // comments the user placed
  // Remembered RANDOM and RANDG values: key of the call site, value.
  std::vector<std::pair<std::string, Real>> RandomValueList;
  // The generator of RANDOM and RANDG only, so that nothing else moves the
  // user's stream; a seed argument re-seeds it. Default seed 5489.
  std::mt19937_64 RandomEngine;
  bool EngineHooksRegistered = false;  // by the program initialisation
  // Actions other subsystems registered for resets and disposal.
  std::vector<std::pair<DocumentHook, std::function<void()>>> DocumentHooks;
  // Owners of variable numbers outside the equations, for the purge.
  std::vector<VariableRefHook> VariableRefHooks;
  // Named constants in definition order; token -7 carries a position.
  std::vector<ConstantRec> ConstantList;
  bool ConstantsChanged = false;  // a $CONSTANT changed a constant's value
  // File constants as they were before a $CONSTANT of the document
  // redefined them; the document reset puts them back.
  std::vector<ConstantRec> RedefinedFileConstants;
  // Stop poll, program runner and long texts.
  // Texts that "@@n" references name; part of the document. UTF-16, as
  // the document stores them, so captions outside 1252 survive.
  std::vector<std::u16string> LongStringList;
  // Compile summary, guesses and variable bookkeeping.
  std::string DocumentFileName;  // the document's file, empty when untitled
  // The form of the plain-text file the document was read from or last
  // saved as, learnt then: a save keeps it without reading the file again.
  // None for other documents.
  std::optional<TextFileForm> DocumentTextForm;
  // The auto-save backup written for it, empty when none was written.
  std::string AutoSaveFileName;
  // The document file being read or last read.
  Real DocumentVersion = 0.0L;         // its header version + 0.0001
  char DocumentDecimalSeparator = '.';  // decimal separator of its text
  std::int32_t DocumentPixelsPerInch = 96;  // screen of its window geometry
  std::string DocumentShortName;  // file name without folder and ".KYV"
  bool ReadingDocument = false;   // a document file is being read
  // Source texts of the equations whose unit check the user switched off.
  std::vector<std::string> UncheckedEquationList;
  // The working folder a document recorded: kept to be written back, never
  // applied (settings stay in the config folder).
  std::string DocumentWorkingFolder;
  // The plot window's tabs and plots; made by plots/ on first use (the
  // records are defined above this layer, so the area holds them opaque).
  std::shared_ptr<PlotFormRec> PlotForm;
  // The Diagram window's records and the Report window's text, made on
  // first use by diagram/ and reports/ in the same way.
  std::shared_ptr<DiagramFormRec> DiagramForm;
  std::shared_ptr<ReportRec> Report;
  // Main-block variable of each column of the current Parametric table;
  // entry c - 1 is column c.
  std::vector<std::int32_t> ParametricColumnVars;
  // Lookup files that equations read; a file's number is its position + 1.
  std::vector<std::unique_ptr<LookupFileRec>> LookupFiles;
  // A routine's assignment below the last Lookup table row asks before it
  // adds rows, until the first Yes of the document.
  bool AskAddLookupRows = true;
  // The Min/Max dialog's settings.
  MinMaxSettingsRec MinMaxSettings;
  // The user's answer (kResultYes or kResultNo) to loading the native
  // libraries this document names; 0 until asked.
  int NativeLibraryAnswer = 0;
  // The user's answer (kResultYes or kResultNo) to writing files outside
  // this document's folder; 0 until asked.
  int OutsideWriteAnswer = 0;
  // The user's answer (kResultYes or kResultNo) to running the macro lines
  // this document supplies; 0 until asked.
  int DocumentMacroAnswer = 0;
};

// This part of the shared area G().
DocumentArea& DocumentState();

}  // namespace kyv
