// DocumentStatus.cpp - the only writer of the document's status fields.
#include "core/document/DocumentStatus.h"

#include "core/model/Globals.h"

namespace kyv {

// The reason documents each change at its caller; the status itself keeps
// only the answer, so that one place decides it.
void MarkChanged(StatusReason /*reason*/) {
  DocumentState().DocumentSaved = false;
}

void MarkSaved(StatusReason /*reason*/) {
  DocumentState().DocumentSaved = true;
}

void SetDocumentChanged(bool changed, StatusReason reason) {
  if (changed) {
    MarkChanged(reason);
    return;
  }
  MarkSaved(reason);
}

bool DocumentChanged() { return !DocumentState().DocumentSaved; }

void InvalidateResults(StatusReason /*reason*/) {
  DocumentState().CalcDone = false;
}

void MarkResultsCurrent(StatusReason /*reason*/) {
  DocumentState().CalcDone = true;
}

void SetResultsCurrent(bool current, StatusReason reason) {
  if (current) {
    MarkResultsCurrent(reason);
    return;
  }
  InvalidateResults(reason);
}

bool ResultsCurrent() { return DocumentState().CalcDone; }

void SetCompiled(bool compiled, StatusReason /*reason*/) {
  DocumentState().CompiledOK = compiled;
}

void InvalidateCompile(StatusReason reason) { SetCompiled(false, reason); }

bool CompiledCurrent() { return DocumentState().CompiledOK; }

}  // namespace kyv
