// DataDirectivesCliTest.cpp - lookup files and exports through kyv-cli: a
// document that opens a lookup file and reads its size, one whose routine
// writes into the opened table, one that exports values to a table text
// file and a CSV file, a subprogram's and a function's export of their
// own values, directives that fail after the solve, the directives after
// an uncertainty propagation, and a lookup file that is missing where
// nobody can choose another.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "app/DocumentCommands.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "files/DocumentReader.h"

namespace kyv {
namespace KYV_TEST_UID {

class DataDirectivesCli : public CliDocumentFixture {};

// Four rows of comma-separated data: NLOOKUPROWS gives 4, so m = 2*4 = 8,
// and row 3 of column 2 holds 30; T$ receives the table's name, the file
// name without its extension.
TEST_F(DataDirectivesCli, OpenLookupFileAndReadIt) {
  WriteBytes(Dir() / "flow.csv", "1,10\n2,20\n3,30\n4,40\n");
  const CliResult r = Solve(
      "$OPENLOOKUP 'flow.csv' T$\nn = NLOOKUPROWS(T$)\nm = 2*n\n"
      "v = Lookup(T$, 3, 2)\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "m=8\nn=4\nT$=flow\nv=30\n\n");
}

// The file opens as a table of the Lookup window, which a routine can
// write: row 2 of column 2 becomes 0.25 in place of 20, and the main
// program reads it back after the call (b's equation holds a, so it is
// solved after it).
TEST_F(DataDirectivesCli, RoutineWritesIntoAnOpenedLookupTable) {
  WriteBytes(Dir() / "flow.csv", "1,10\n2,20\n3,30\n4,40\n");
  const CliResult r = Solve(
      "$OPENLOOKUP 'flow.csv'\n"
      "FUNCTION put(r, v)\n  Lookup('flow', r, 2) := v\n  put := v\nEND\n"
      "a = put(2, 0.25)\nb = Lookup('flow', 2, 2) + 0*a\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "a=0.25\nb=0.25\n\n");
}

// A .TXT export starts with -1 and minus the number of variables, one line
// per variable (format code: automatic display with 3 digits, name,
// blank), then the values in scientific form with 8 decimals: x = 2.5 and
// y = 2.5^2 = 6.25. The .CSV export has no header; x:F2 writes 2.50 and a
// string is written in quotes.
TEST_F(DataDirectivesCli, ExportWritesTextAndCsvFiles) {
  const CliResult r = Solve(
      "x = 2.5\ny = x^2\ns$ = 'hi'\n$EXPORT 'out.txt' x y\n"
      "$EXPORT 'out.csv' x:F2 s$\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "s$=hi\nx=2.5\ny=6.25\n\n");
  EXPECT_EQ(FileBytes(Dir() / "out.txt"),
            "-1 -2\nA3 x \nA3 y \n2.50000000E+00\t6.25000000E+00\n");
  EXPECT_EQ(FileBytes(Dir() / "out.csv"), "2.50,'hi'\n");
}

// A subprogram's $EXPORT writes the subprogram's own values after the
// main program's solve: S(3 : y) gives b = 2*3 = 6 and zz = b + 1 = 7,
// not the main program's zz = 100.
TEST_F(DataDirectivesCli, SubprogramExportWritesItsOwnValues) {
  const CliResult r = Solve(
      "SUBPROGRAM S(a : b)\n b = a*2\n zz = b + 1\n"
      " $EXPORT 'sub.csv' zz b\nEND\nCALL S(3 : y)\nzz = 100\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "y=6\nzz=100\n\n");
  EXPECT_EQ(FileBytes(Dir() / "sub.csv"), "7.00000000E+00,6.00000000E+00\n");
}

// A function's $EXPORT writes its parameter and local as its last call
// left them: f(3) gives a = 3 and b = 2*3 = 6, not the main program's
// a = 100.
TEST_F(DataDirectivesCli, FunctionExportWritesItsOwnValues) {
  const CliResult r = Solve(
      "FUNCTION f(a)\n b := a*2\n $EXPORT 'fn.csv' a b\n f := b\nEND\n"
      "y = f(3)\na = 100\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "a=100\ny=6\n\n");
  EXPECT_EQ(FileBytes(Dir() / "fn.csv"), "3.00000000E+00,6.00000000E+00\n");
}

// A directive that fails after the solve fails the run as the error box
// does on the desktop: its message with its number, no solution and no
// "Calculations Completed", exit status 1.
TEST_F(DataDirectivesCli, FailingDirectiveAfterTheSolveFailsTheRun) {
  struct Case {
    const char* directive;
    const char* error;
  };
  const Case kCases[] = {
      {"$EXPORT 'nodir/out.csv' x y", "Error 105: Can not write to nodir"},
      {"$EXPORT 'out.txt' x qq",
       "Error 564: Variable qq in the $EXPORT directive was not found."},
      {"$EXPORT f$ x y", "Error 566: f$ is not a valid filename."},
      {"$COPYTOLOOKUP /T 'T' 'c' 1 x qq",
       "Error 564: Variable QQ in the $CopyToLookup directive was not "
       "found."},
      {"$COPYTOLOOKUP /T t$ 'c' 1 x", "Error 648: "},
      {"$COPYTOLOOKUP /T 'T' 'c' rr x", "Error 652: Variable RR does not"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.directive);
    const CliResult r =
        Solve(std::string("x = 2\ny = 3*x\n") + c.directive + "\n");
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Calculations Completed"), std::string::npos)
        << r.err;
  }
}

// After --uncertainty the directives write the unperturbed solution and
// the propagated uncertainty, as after the desktop's command: y = 2*x at
// x = 3 +- 0.1 is y = 6 +- 2*0.1 = 0.2, which u = UNCERTAINTYOF(y) reads
// once the propagation has solved again. The last perturbed solve (x =
// 2.95, y = 5.9) must not be what is written.
TEST_F(DataDirectivesCli, DirectivesRunAfterAnUncertaintyPropagation) {
  struct Case {
    const char* name;
    const char* directive;
    const char* csv;           // out.csv's bytes; null: none written
    std::vector<Real> lookup;  // column 1 of the saved Lookup table 'U'
  };
  const Case kCases[] = {
      {"export", "$EXPORT 'out.csv' x y u",
       "3.00000000E+00,6.00000000E+00,2.00000000E-01\n", {}},
      {"copy to lookup", "$COPYTOLOOKUP /T 'U' 'c' 1 y u", nullptr,
       {6.0L, 0.2L}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Dir() / "out.csv");
    const std::filesystem::path saved = Dir() / "after.KYV";
    const CliResult r = Solve(
        std::string("x = 3\ny = 2*x\nu = UNCERTAINTYOF(y)\n") +
            c.directive + "\n",
        {"--uncertainty=y, x=A0.1", "--save-as=" + saved.string()});
    ASSERT_EQ(r.status, kSolved) << r.err;
    EXPECT_NE(r.out.find("y=6 \xc2\xb1 0.2\n"), std::string::npos) << r.out;
    if (c.csv) {
      EXPECT_EQ(FileBytes(Dir() / "out.csv"), c.csv);
    }
    if (c.lookup.empty()) continue;
    StartProgram();
    DocumentOpenRequest request;
    request.FileName = saved.string();
    ASSERT_TRUE(ReadDocumentFile(ProgramSectionTable(), request));
    ASSERT_EQ(G().TableLists[kLookupKind].size(), 1u);
    const TDataLink& column = *G().TableLists[kLookupKind][0]->Links[0];
    for (std::size_t i = 0; i < c.lookup.size(); ++i)
      EXPECT_NEAR(static_cast<double>(column.Data[i]),
                  static_cast<double>(c.lookup[i]), 1e-12)
          << "row " << i + 1;
  }
}

// A directive that fails after the propagation fails the run: its
// numbered message, no uncertainties, no "Calculations Completed", exit
// status 1.
TEST_F(DataDirectivesCli, FailingDirectiveAfterAPropagationFailsTheRun) {
  struct Case {
    const char* directive;
    const char* error;
  };
  const Case kCases[] = {
      {"$EXPORT 'nodir/out.csv' x y", "Error 105: Can not write to nodir"},
      {"$COPYTOLOOKUP /T 'T' 'c' 1 x qq",
       "Error 564: Variable QQ in the $CopyToLookup directive was not "
       "found."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.directive);
    const CliResult r =
        Solve(std::string("x = 3\ny = 2*x\n") + c.directive + "\n",
              {"--uncertainty=y, x=A0.1"});
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.out.find("\xc2\xb1"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Calculations Completed"), std::string::npos)
        << r.err;
  }
}

// Headless the question whether to look for the file gets no chooser:
// the calculation stops without solving.
TEST_F(DataDirectivesCli, MissingLookupFileStopsTheCalculation) {
  const CliResult r = Solve("$OPENLOOKUP 'gone.csv'\nx = 1\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("File gone.csv was not found."), std::string::npos)
      << r.err;
}

// $COPYTOLOOKUP with /C and /R on the opened 4-row table: the column
// 'New' is appended as column 3, x and y go into rows 3 and 4, and row 5
// lies below the table, so 20 entered rows are added (24 in all) before z
// goes there. The document saved with --save-as reads back with that
// shape, one row-information item per grid row, none of them marked.
TEST_F(DataDirectivesCli, CopyToLookupGrowsTheTableAndTheSaveKeepsIt) {
  WriteBytes(Dir() / "flow.csv", "1,10\n2,20\n3,30\n4,40\n");
  const std::filesystem::path saved = Dir() / "grown.KYV";
  const CliResult r = Solve(
      "$OPENLOOKUP 'flow.csv'\nx = 5\ny = 6\nz = 7\n"
      "$COPYTOLOOKUP /C /R 'flow' 'New' 3 x y z\n",
      {"--save-as=" + saved.string()});
  ASSERT_EQ(r.status, kSolved) << r.err;
  StartProgram();
  DocumentOpenRequest request;
  request.FileName = saved.string();
  ASSERT_TRUE(ReadDocumentFile(ProgramSectionTable(), request));
  ASSERT_EQ(G().TableLists[kLookupKind].size(), 1u);
  const MultipleTableRec& table = *G().TableLists[kLookupKind][0];
  EXPECT_EQ(table.NR, 24);
  ASSERT_EQ(table.Links.size(), 3u);
  const TDataLink& added = *table.Links[2];
  EXPECT_EQ(added.Title, "NEW");  // directive names are read in upper case
  EXPECT_EQ(added.Column, 3);
  const Real want[] = {kNoValue, kNoValue, 5.0L, 6.0L, 7.0L, kNoValue};
  for (std::size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(added.Data[i], want[i]) << "row " << i + 1;
    EXPECT_TRUE(added.TableConst[i]) << "row " << i + 1;
  }
  EXPECT_EQ(table.Links[1]->Data[3], 40.0L);
  EXPECT_EQ(table.Links[1]->Data[23], kNoValue);
  ASSERT_EQ(table.RowInfo.size(), 25u);
  for (const TRowInfoItem& item : table.RowInfo) {
    EXPECT_FALSE(item.Border);
    EXPECT_EQ(item.ColorNo, -1);
  }
}

}  // namespace
}  // namespace kyv
