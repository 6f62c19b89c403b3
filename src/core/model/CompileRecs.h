// CompileRecs.h - small records of the compile state in the shared area:
// an edit that compiling makes to the Equations text and the index of the
// previous compile's equations by text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Real.h"

namespace kyv {

struct EquationRec;

// Replaces `Length` characters of the Equations text at 0-based `Start` by
// `Text`. The Equations window applies the compile's edits in order.
struct EditorTextEdit {
  std::int32_t Start = 0;
  std::int32_t Length = 0;
  std::string Text;
  bool operator==(const EditorTextEdit&) const = default;
};

// The kept equations of the previous compile, found by their text so that
// taking one over costs no search of the chain. Built for the chain whose
// first record is `Head`.
struct KeptEqnIndexRec {
  EquationRec* Head = nullptr;
  // Records of one text in chain order; those before `Next` are taken.
  struct TextEntry {
    std::vector<EquationRec*> Records;
    std::size_t Next = 0;
  };
  std::unordered_map<std::string, TextEntry> ByText;
  // The record before each record of the chain (nullptr for the head).
  std::unordered_map<const EquationRec*, EquationRec*> Before;
};

// One open $IF or $IFNOT section.
struct IfSectionRec {
  std::string Text;     // the directive upper case, without "$", at most 255
  bool Active = false;  // its statements are compiled (else skipped)
  // Where the directive stands, to select it when its $ENDIF is missing.
  std::int32_t StmtStart = -1;
  std::int32_t StmtEnd = -1;
  std::int32_t LineNo = 0;
  bool operator==(const IfSectionRec&) const = default;
};

// An $IMPORT or $IMPORTTEXT met in the text, kept for the import reader.
struct ImportRequestRec {
  std::int32_t BlockTag = 0;  // Tag of the block it stands in
  std::string Argument;       // as written, empty when none
  bool TextForm = false;      // $IMPORTTEXT: whole lines as strings
  bool operator==(const ImportRequestRec&) const = default;
};

// A $SAVELOOKUP (object 1) or $SAVETABLE (object 2) entry, worked off
// after the calculation.
struct SaveTableRequestRec {
  std::string Entry;            // the text behind the word, as written
  std::int32_t Object = 0;
  std::int32_t StmtStart = -1;  // its statement's place in EqnText, or -1
  std::int32_t BlockTag = 0;    // Tag of the block it stands in
  bool operator==(const SaveTableRequestRec&) const = default;
};

// A variable that the main pass solved for, with the guess and limits of
// that solve.
struct CompileTimeSolveRec {
  std::int32_t var_no = 0;
  Real guess = 0.0L;
  Real lower = 0.0L;
  Real upper = 0.0L;
  std::int32_t guess_var = 0;  // GuessVarNo, LowerVarNo and UpperVarNo
  std::int32_t lower_var = 0;
  std::int32_t upper_var = 0;
  bool operator==(const CompileTimeSolveRec&) const = default;
};

// Scratch state of the running compile pass.
struct MainPassRec {
  std::size_t read = 0;  // index in EqnText of the next line
  // A line whose statements behind a separator are still to come: the
  // whole line, each character's position in EqnText (empty: none), and
  // where that rest begins. The rest stays in the line, never copied, so a
  // line of n statements is cut in time linear in its length.
  std::string pending;
  std::vector<std::int32_t> pending_positions;
  std::size_t pending_from = 0;
  bool has_pending = false;
  // Where the last "$EXPORT" of the pending line begins (npos: none, or
  // not sought, as without a decimal comma), so that whether its rest
  // holds one is known without a search of the rest at every statement.
  std::size_t line_export_at = std::string::npos;
  std::int32_t last_good_start = -1;  // of the last statement without error
  std::int32_t statements_done = 0;   // statements the pass has handled
  std::int32_t solved_at_compile = 0;
  bool error_reported = false;
  bool stopped_by_user = false;  // a stop request ended the pass
  bool var_info_statement = false;
  // Files of the $INCLUDEs being read, outermost first, as resolved paths.
  std::vector<std::string> include_chain;
  // The solves of the first pass, which a $VARINFO further on may change.
  std::vector<CompileTimeSolveRec> compile_time_solves;
  // Positions of the $VARINFO entries in force by the upper-case name of
  // the main-program variable they set; those from `var_info_indexed` on
  // are not listed yet.
  std::unordered_map<std::string, std::vector<std::size_t>> var_info_by_name;
  std::size_t var_info_indexed = 0;
};

}  // namespace kyv
