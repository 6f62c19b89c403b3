// DocumentCommands.h - the document commands without windows: New, Open,
// Save, Save As, Merge, the save question before a document is given up,
// the recent-file list, the main window's caption and the auto-save
// backup. The desktop program, macros and remote commands call these; the
// windows only choose file names and show the outcome.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Real.h"

namespace kyv {

class DocumentSectionTable;

// The section table every open and save of the program uses.
const DocumentSectionTable& ProgramSectionTable();

// The program's title at the head of the main window's caption.
inline constexpr char kProgramTitle[] = "KYV";
// The caption of the application after New.
inline constexpr char kNewDocumentTitle[] = "KYV (New)";
// The version a Backward Compatible save gives the document.
inline constexpr Real kCompatibleDocumentVersion = 9.369L;

// Open and Save As dialogs: the document types as caption|pattern| pairs.
// The Save As list has "Backward Compatible" second.
inline constexpr char kOpenDocumentFilters[] =
    "KYV files|*.KYV|Compressed KYV files|*.KYZ|Library files|*.LIB|"
    "Text files|*.TXT|Android KYV files|*.KYV_|Export files|*.XPT|"
    "All files|*|";
inline constexpr char kSaveDocumentFilters[] =
    "KYV files|*.KYV|Backward Compatible KYV files|*.KYV|"
    "Compressed KYV files|*.KYZ|Library files|*.LIB|Text files|*.TXT|"
    "Android KYV files|*.KYV_|Export files|*.XPT|";
inline constexpr int kCompatibleFilter = 2;

// How a document file is written, by its extension.
enum class DocumentKind {
  Binary,       // ".KYV", and ".LIB" and ".KYZ" from the same writer
  PlainText,    // equation text: any extension not listed here
  Exchange,     // ".KYV_"
  Export,       // ".XPT"
};
DocumentKind DocumentKindOf(std::string_view file_name);

// The Save As type preselected for `file_name`: 1 for ".KYV" or none (2
// after a Backward Compatible choice), the type of its extension, else
// the text type.
int SaveFilterOf(std::string_view file_name, bool compatible_chosen);
// `file_name` with the extension of filter `filter` when it has none.
std::string WithFilterExtension(const std::string& file_name, int filter);

// Writes the document to `file_name`: binary documents (the older layout
// when `compatible`) or the equation text. An auto-save leaves
// the document's changed state and DocumentVersion alone; any other save
// marks it saved and deletes the document's auto-save backup, and warns of
// the parts the file's kind leaves out unless the user was asked already
// (`warn_of_losses` false). A text document keeps the form of its file.
// A failure is shown to the user and leaves the old file and
// the changed state as they were. True when written.
[[nodiscard]] bool SaveDocument(const std::string& file_name, bool compatible,
                                bool auto_save, bool warn_of_losses = true);

// The auto-save backup of `file_name`: "~" + its name in its folder.
std::string AutoSaveFileNameOf(std::string_view file_name);
// Saves the document under its backup name (kept as AutoSaveFileName) as
// the auto-save does; false when that failed (the failure was shown).
[[nodiscard]] bool SaveBackupCopy();
// Deletes the current backup when it exists and forgets its name.
void DeleteAutoSaveFile();

// Whether the current document may be discarded: at once while a macro or
// remote command runs or when it is saved; otherwise the user is asked
// under "File Changed" with Yes, No and Cancel. Yes runs `save` and
// answers whether the document is saved afterwards.
bool CanClear(const std::function<void()>& save);

// The recent-file list after Open or Save As of `file_name`: the name
// moves to the newest place (names of up to 3 characters are not kept)
// and the oldest go while more than MaxRecentFiles are listed.
void AddRecentFile(const std::string& file_name);

// The main window's caption for `file_name`.
std::string MainWindowCaption(std::string_view file_name);

// Open, a recent file and Merge as they start: the results held stop
// being current, also when the choice of file is then cancelled.
void StartFileCommand();

// A Solution window a document reopens shows the values the document kept,
// those of its last solution: current again once the equations compiled.
// False when they did not.
[[nodiscard]] bool ResumeStoredSolution();

// New: the empty, untitled, saved document; the backup goes.
void NewDocument();

// Open: reads `file_name` into the program (the backup goes first) and
// adds it to the recent files; true when read to its end.
bool ReadaFile(const std::string& file_name);

// Save and Save As after the file name is known: compiles when the
// equations are not compiled, asks whether to go on after a compile error
// and writes. True when written.
bool SaveCheckedDocument(const std::string& file_name, bool compatible,
                         bool warn_of_losses = true);

// Before a save the user asked for: when the kind of `file_name` keeps
// only part of the document, asks whether to save in it all the same,
// unless the user agreed to that file already (`agreed`, which a Yes
// sets; the caller forgets it with the document). True when the save may
// go on; at once while a macro or remote command runs (such a save warns
// afterwards).
bool AgreeToPartialSave(const std::string& file_name, std::string& agreed);

// Save As after the file name is known: as SaveCheckedDocument. After an
// exchange text or a text export the document goes on under the same name
// with ".KYV", so that the next Save keeps all of it; it counts as changed
// when the export left parts of it out. True when written.
bool SaveAsDocument(const std::string& file_name, bool compatible,
                    bool warn_of_losses = true);

// Merge: inserts the equation text of `file_name` at `position`. The
// document is changed afterwards whatever happened.
bool MergeDocument(const std::string& file_name, std::int32_t position);

// One tick of the auto-save timer.
enum class AutoSaveStep {
  Nothing,    // nothing to do now
  AskForName,  // untitled: the user must name the document first
  Saved,       // the backup was written
  Failed,      // writing the backup failed
};
// `editor_modified`: the Equations editor has unsaved edits;
// `dialog_active`: a modal dialog of the program is open.
AutoSaveStep AutoSaveTick(bool editor_modified, bool dialog_active);

}  // namespace kyv
