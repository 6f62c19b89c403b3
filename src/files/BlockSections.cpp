// BlockSections.cpp - the section table entries of variables, blocks and
// routines.
#include "files/BlockSections.h"

#include "core/model/DocumentArea.h"
#include "files/BlockVariablesSection.h"
#include "files/DocumentSections.h"
#include "files/RoutineParSection.h"
#include "files/StringListSection.h"
#include "files/TextListSections.h"
#include "files/UncertaintySection.h"

namespace kyv {

void RegisterBlockSections(DocumentSectionTable& table) {
  table.Register(kMainVariablesSection,
                 {{},
                  [](DocumentReadContext& c) {
                    ReadMainVariables(c, *DocumentState().MainBlock);
                  },
                  [](DocumentWriteContext& c) {
                    WriteBlockVariables(c, *DocumentState().MainBlock);
                  }});
  // The string list's steps for the Diagram window's drop-down lists wait
  // for the diagram model; their texts are read into the string table.
  table.Register(kStringListSection,
                 {{}, ReadStringListSection, WriteStringListSection});
  table.Register(kSubBlocksSection, {{},
                                     ReadSubBlocks,
                                     WriteSubBlocks});
  table.Register(kUncertaintySection,
                 {{}, ReadUncertaintySetup, WriteUncertaintySetup});
  table.Register(kRoutineParametersSection,
                 {{}, ReadRoutineParRecs, WriteRoutineParRecs});
  table.Register(kKeyVarCommentsSection,
                 {{},
                  [](DocumentReadContext& c) {
                    c.Marker = ReadKeyVarComments(c);
                  },
                  WriteKeyVarComments});
  table.Register(kBoundEquationsSection,
                 {{}, ReadVarInfoEqnLists, WriteVarInfoEqnLists});
  table.Register(kLongStringsSection, {{}, ReadLongStrings, WriteLongStrings});
}

}  // namespace kyv
