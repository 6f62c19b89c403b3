// PlotsSection.h - the plots section of a document: every plot tab with
// its lines and their values, its texts, drawing objects and settings, in
// the layouts of every document version, and its registration in the
// section table.
#pragma once

#include "files/SectionIO.h"

namespace kyv {

class DocumentSectionTable;
struct MultiplePlotRec;

// Writes the plot count and every plot; stops at the first failed write
// check.
void WritePlotsSection(DocumentWriteContext& context);

// Replaces the plot list by the document's plots. A plot that fails is
// reported with message 368 and dropped, the plots before it stay, and
// the error ends the read.
void ReadPlotsSection(DocumentReadContext& context);

// Every line on an axis side takes the limits, interval, digits and label
// style of the first line on that side; an X side outside 1..2 becomes 1
// (a Y side outside it shares with side 1 and is kept).
void ShareAxisSettings(MultiplePlotRec& plot);

// Registers section 8, the plots.
void RegisterPlotsSection(DocumentSectionTable& table);

}  // namespace kyv
