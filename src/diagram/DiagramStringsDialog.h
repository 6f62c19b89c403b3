// DiagramStringsDialog.h - the dialog in which a drop-down's entries are
// typed one a line or read from a text file, without its window: whether
// the file is used, the file's name (bare when it lies in the program's
// folder), and the lines the memo shows.
#pragma once

#include <string>
#include <vector>

#include "diagram/DiagramTextDialog.h"

namespace kyv {

class DiagramStringsDlgModel {
 public:
  explicit DiagramStringsDlgModel(DiagramStringsRequest request);

  // The memo's text, one entry a line; read-only while the file is used.
  std::string& Memo() { return memo_; }
  bool MemoReadOnly() const { return request_.FromFile; }
  // The file name field and Browse take part only while the file is used.
  bool FromFile() const { return request_.FromFile; }
  std::string& FileName() { return request_.FileName; }

  // "Read strings from file:" ticked or cleared: ticked, the memo shows
  // the named file when it is found. A file that does not read is shown
  // as an error and the memo keeps what it held.
  void SetFromFile(bool on);
  // Browse: the chosen file is used and shown; false when none was chosen.
  bool Browse();

  // The request as edited (the memo's lines).
  DiagramStringsRequest Result() const;

 private:
  bool LoadMemo(const std::string& name);
  DiagramStringsRequest request_;
  std::string memo_;
};

}  // namespace kyv
