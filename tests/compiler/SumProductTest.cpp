// SumProductTest.cpp - the compile-time expansion of SUM(term, i=a,b) and
// PRODUCT(term, i=a,b): the statement text it leaves, the continuation
// chunks the translator reads next, the stored statement with limits
// replaced by their values, and the errors of the list form, reversed
// limits, nesting and DUPLICATE loop variables. Expected chunks are
// written by hand from the call: one term per index value.
#include "compiler/SumProduct.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "CompilerFixture.h"
#include "compiler/BuiltinCalls.h"
#include "compiler/Compilation.h"
#include "compiler/EquationOperands.h"
#include "core/catalog/FunctionTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

#define CM "\xC2"      // continuation mark
#define XE "\xC5\xC5"  // the two expansion end marks
#define BM "\xB7"      // a blank inside brackets

constexpr std::int32_t kSumHelp = 122;
constexpr std::int32_t kProductHelp = 116;
constexpr std::int32_t kDuplicateHelp = 102;

class SumProductTest : public CompilerTest {
 protected:
  // Gives CurrentEqn the record of `statement` as the translator would,
  // then expands the first call of `function` in `text`, which must hold
  // the rewritten statement or a chunk of it.
  static void ExpandIn(std::string& text, const std::string& statement,
                       const char* function) {
    std::string stored = statement;
    RemoveStatementBlanks(stored);
    ASSERT_FALSE(NewEquationRec(stored, 1));
    G().CurrentEqn->PEqn = stored;
    ExpandCall(text, function);
  }

  // Expands the first call of `function` in `text` for CurrentEqn.
  static void ExpandCall(std::string& text, const char* function) {
    const std::size_t name_start = text.find(function);
    ASSERT_NE(name_start, std::string::npos) << text;
    const std::size_t open = name_start + std::strlen(function);
    const BuiltinFunctionRec* entry = FindBuiltinFunction(function, '(');
    ASSERT_NE(entry, nullptr);
    BuiltinCallRec call{text, *entry, name_start, open, 0, CallScanRec{}, 0, 0};
    G().ErrorNo = 0;
    G().NextHelpContext = 0;
    ExpandSumProduct(function[0] == 'S' ? '+' : '*', call);
  }

  static std::vector<std::string> Chain() {
    const std::deque<std::string>& chain = CompilationState().ContinuationChain;
    return {chain.begin(), chain.end()};
  }

  // What the translator does at a continuation mark.
  static std::string NextChunk() {
    std::string chunk = CompilationState().ContinuationChain.front();
    CompilationState().ContinuationChain.pop_front();
    return chunk;
  }
};

// Where the statement is translated.
enum class Origin { Document, StandAlone, StandAloneInMacro };

struct ExpansionCase {
  const char* name;
  const char* setup;  // statement translated first, "" for none
  Origin origin;
  const char* statement;
  const char* function;
  const char* text;  // the statement text after the expansion
  std::vector<std::string> chain;
  const char* stored;  // PEqn after the expansion
};

// clang-format off
const ExpansionCase kExpansions[] = {
    {"three terms", "", Origin::Document, "y = SUM(X[i], i=1,3)", "SUM",
     "(y)=(SUM(" CM,
     {"X[1]+" CM, "X[2]+" CM, "X[3]," XE "))" EM},
     "y=SUM(X[i],i=1,3)"},
    {"limit from a variable set to a constant", "N=4", Origin::Document,
     "p = PRODUCT(2*k, k=1,N)", "PRODUCT",
     "(p)=(PRODUCT(" CM,
     {"2*1*" CM, "2*2*" CM, "2*3*" CM, "2*4," XE "))" EM},
     "~p=PRODUCT(2*k,k=1,4)"},
    {"limit expressions replaced as whole words", "N=4", Origin::Document,
     "y = SUM(X[i]*N, i=N-2,N+1)", "SUM",
     "(y)=(SUM(" CM,
     {"X[2]*N+" CM, "X[3]*N+" CM, "X[4]*N+" CM, "X[5]*N," XE "))" EM},
     "~y=SUM(X[i]*N,i=2,5)"},
    {"index only as a whole word, in any case", "", Origin::Document,
     "s = SUM(xi*I + X[i], i=1,2)", "SUM",
     "(s)=(SUM(" CM,
     {"xi*1+X[1]+" CM, "xi*2+X[2]," XE "))" EM},
     "s=SUM(xi*I+X[i],i=1,2)"},
    // The blank mark beside the index once hid it: b[ j] stayed, error 14.
    {"blank marks around the index in a subscript", "", Origin::Document,
     "y = SUM(A[2, i ]*X[ i], i=1,2)", "SUM",
     "(y)=(SUM(" CM,
     {"A[2," BM "1" BM "]*X[" BM "1]+" CM,
      "A[2," BM "2" BM "]*X[" BM "2]," XE "))" EM},
     "y=SUM(A[2," BM "i" BM "]*X[" BM "i],i=1,2)"},
    {"separators inside the term's calls are skipped", "", Origin::Document,
     "y = SUM(f(i,2)*A[i,1], i=1,2) + z", "SUM",
     "(y)=(SUM(" CM,
     {"f(1,2)*A[1,1]+" CM, "f(2,2)*A[2,1]," XE ")+z)" EM},
     "y=SUM(f(i,2)*A[i,1],i=1,2)+z"},
    {"a product's term with a sum is one factor", "", Origin::Document,
     "y = PRODUCT(1+1/j, j=1,2)", "PRODUCT",
     "(y)=(PRODUCT(" CM,
     {"(1+1/1)*" CM, "(1+1/2)," XE "))" EM},
     "y=PRODUCT(1+1/j,j=1,2)"},
    {"a difference inside brackets needs no parentheses", "",
     Origin::Document,
     "y = PRODUCT(X[k-1]*k, k=2,3)", "PRODUCT",
     "(y)=(PRODUCT(" CM,
     {"X[2-1]*2*" CM, "X[3-1]*3," XE "))" EM},
     "y=PRODUCT(X[k-1]*k,k=2,3)"},
    {"limit texts that are their values stay", "", Origin::Document,
     "y = SUM(X[i], i=10,11)", "SUM",
     "(y)=(SUM(" CM,
     {"X[10]+" CM, "X[11]," XE "))" EM},
     "y=SUM(X[i],i=10,11)"},
    // A 32-bit index once went on past the top of its range.
    {"upper limit at the top of the index range", "", Origin::Document,
     "y = SUM(k, k=2147483646,2147483647)", "SUM",
     "(y)=(SUM(" CM,
     {"2147483646+" CM, "2147483647," XE "))" EM},
     "y=SUM(k,k=2147483646,2147483647)"},
    {"equal limits give one term", "", Origin::Document,
     "y = PRODUCT(X[i], i=2,2)", "PRODUCT",
     "(y)=(PRODUCT(" CM,
     {"X[2]," XE "))" EM},
     "y=PRODUCT(X[i],i=2,2)"},
    {"limit at the start of the statement", "N=4", Origin::Document,
     "N+y = SUM(X[i], i=N-3,N)", "SUM",
     "(N+y)=(SUM(" CM,
     {"X[1]+" CM, "X[2]+" CM, "X[3]+" CM, "X[4]," XE "))" EM},
     "~4+y=SUM(X[i],i=1,4)"},
    {"stand-alone translation uses 1 and 2", "N=4", Origin::StandAlone,
     "y = SUM(X[i], i=N-2,N)", "SUM",
     "(y)=(SUM(" CM,
     {"X[1]+" CM, "X[2]," XE "))" EM},
     "y=SUM(X[i],i=N-2,N)"},
    {"macros evaluate a stand-alone upper limit", "N=4",
     Origin::StandAloneInMacro,
     "y = SUM(X[i], i=N-2,N)", "SUM",
     "(y)=(SUM(" CM,
     {"X[1]+" CM, "X[2]+" CM, "X[3]+" CM, "X[4]," XE "))" EM},
     "~y=SUM(X[i],i=4-2,4)"},  // every whole word N
};
// clang-format on

TEST_F(SumProductTest, ExpandsIntoTheContinuationChain) {
  for (const ExpansionCase& c : kExpansions) {
    SCOPED_TRACE(c.name);
    FreshDocument();
    if (*c.setup) {
      Translate(c.setup);
      ASSERT_EQ(G().ErrorNo, 0);
    }
    CompilationState().StandAloneTranslation = c.origin != Origin::Document;
    if (c.origin == Origin::StandAloneInMacro)
      G().MacroRunning = MacroRunKind::FromFile;
    std::string text = Rewritten(c.statement);
    ExpandIn(text, c.statement, c.function);
    EXPECT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(Chain(), c.chain);
    EXPECT_EQ(G().CurrentEqn->PEqn, c.stored);
  }
}

TEST_F(SumProductTest, LastChunkEndsWithTheDecimalCommaSeparator) {
  SetSeparatorCharacterSets(',');
  std::string text = Rewritten("y = SUM(X[i]*1,5; i=1;2)");
  ExpandIn(text, "y = SUM(X[i]*1,5; i=1;2)", "SUM");
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Chain(),
            (std::vector<std::string>{"X[1]*1,5+" CM, "X[2]*1,5;" XE "))" EM}));
}

TEST_F(SumProductTest, RecordsEachExpansionInCallOrder) {
  Translate("N=3");
  const std::string statement = "y = SUM(a[i], i=1,N) + PRODUCT(B[J], J=2,3)";
  std::string text = Rewritten(statement);
  ExpandIn(text, statement, "SUM");
  ASSERT_EQ(G().ErrorNo, 0);
  // The translator reaches the PRODUCT in the last chunk, the chain empty.
  NextChunk();
  NextChunk();
  std::string last = NextChunk();
  ASSERT_EQ(last, "a[3]," XE ")+PRODUCT(B[J],J=2,3))" EM);
  ExpandCall(last, "PRODUCT");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(last, "a[3]," XE ")+PRODUCT(" CM);
  EXPECT_EQ(Chain(),
            (std::vector<std::string>{"B[2]*" CM, "B[3]," XE "))" EM}));
  const SumProdInfoRec* first = G().CurrentEqn->FirstSumProdInfo.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Term, "a[i]");
  EXPECT_EQ(first->Index, "i");
  EXPECT_EQ(first->FirstS, "1");
  EXPECT_EQ(first->LastS, "N");
  const SumProdInfoRec* second = first->next.get();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Term, "B[J]");
  EXPECT_EQ(second->Index, "j");  // stored in lower case
  EXPECT_EQ(second->FirstS, "2");
  EXPECT_EQ(second->LastS, "3");
  EXPECT_EQ(second->next, nullptr);
}

struct ExpansionErrorCase {
  const char* name;
  const char* setup;      // statement translated first, "" for none
  const char* duplicate;  // loop variable of an open DUPLICATE, "" none
  const char* statement;
  const char* function;
  int error;
  std::int32_t help;
  std::array<const char*, 3> args;
};

// clang-format off
const ExpansionErrorCase kExpansionErrors[] = {
    {"reversed limits", "", "", "y = SUM(X[i], i=3,1)", "SUM",
     kErrSumLimitsReversed, kSumHelp, {"", "", ""}},
    {"reversed limits of a product", "N=4", "", "y = PRODUCT(k, k=N,N-1)",
     "PRODUCT", kErrSumLimitsReversed, kProductHelp, {"", "", ""}},
    {"array range is the list form", "", "", "y = SUM(X[1..5])", "SUM",
     kErrNoIndexRange, kSumHelp, {"", "", ""}},
    {"plain list", "", "", "y = SUM(a,b,c)", "SUM",
     kErrNoIndexRange, kSumHelp, {"", "", ""}},
    {"plain list of a product", "", "", "y = PRODUCT(a,b)", "PRODUCT",
     kErrNoIndexRange, kProductHelp, {"", "", ""}},
    {"index without limits' separator", "", "", "y = SUM(a[i], i=1)", "SUM",
     kErrNoIndexRange, kSumHelp, {"", "", ""}},
    {"separator after the call is not its own", "", "",
     "y = SUM(a) + MAX(b, i=1,2)", "SUM",
     kErrNoIndexRange, kSumHelp, {"", "", ""}},
    // 100,001 terms: one more than the expansion takes.
    {"more terms than the limit", "", "", "y = SUM(k, k=0,100000)", "SUM",
     kErrExpansionTooLarge, kSumHelp, {"SUM function", "100000", "terms"}},
    {"more factors than the limit", "", "",
     "y = product(k, k=1,2147483647)", "product", kErrExpansionTooLarge,
     kProductHelp, {"PRODUCT function", "100000", "terms"}},
    {"index of an open DUPLICATE loop", "", "J", "y = SUM(X[j], j=1,3)",
     "SUM", kErrDuplicateIndexInSum, kDuplicateHelp,
     {"J", "J", "SUM function"}},
    {"DUPLICATE index named as typed", "", "K", "y = product(X[k], k=1,3)",
     "product", kErrDuplicateIndexInSum, kDuplicateHelp,
     {"K", "K", "product function"}},
};
// clang-format on

TEST_F(SumProductTest, ErrorsOfTheCall) {
  for (const ExpansionErrorCase& c : kExpansionErrors) {
    SCOPED_TRACE(c.name);
    FreshDocument();
    if (*c.setup) {
      Translate(c.setup);
      ASSERT_EQ(G().ErrorNo, 0);
    }
    if (*c.duplicate) CompilationState().DuplicateChain = {"I", c.duplicate};
    const std::string rewritten = Rewritten(c.statement);
    std::string text = rewritten;
    ExpandIn(text, c.statement, c.function);
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(G().NextHelpContext, c.help);
    for (std::size_t k = 0; k < c.args.size(); ++k)
      EXPECT_EQ(G().MessageArgs[k], c.args[k]) << "argument " << k + 1;
    // The reader goes on with the call text as it was.
    EXPECT_EQ(text, rewritten);
    EXPECT_TRUE(CompilationState().ContinuationChain.empty());
  }
}

// The expansion stops at the limit: 100,000 terms expand, each waiting
// in the chain.
TEST_F(SumProductTest, ExpandsUpToTheLimit) {
  const std::string statement = "y = SUM(k, k=1,100000)";
  std::string text = Rewritten(statement);
  ExpandIn(text, statement, "SUM");
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(CompilationState().ContinuationChain.size(), 100000u);
  EXPECT_EQ(CompilationState().ContinuationChain.back(), "100000," XE "))" EM);
}

// A stop request ends the expansion with error 58; the reader goes on
// with the call as it was and an empty chain.
TEST_F(SumProductTest, StopRequestEndsTheExpansion) {
  services().stop_requested = true;
  const std::string statement = "y = SUM(X[i], i=1,3)";
  const std::string rewritten = Rewritten(statement);
  std::string text = rewritten;
  ExpandIn(text, statement, "SUM");
  EXPECT_EQ(G().ErrorNo, kErrUserStop);
  EXPECT_EQ(text, rewritten);
  EXPECT_TRUE(CompilationState().ContinuationChain.empty());
}

// The limit's own help context gives way to the function's.
TEST_F(SumProductTest, UnknownLimitTakesTheFunctionsHelpContext) {
  CompilationState().CompilePass = 2;
  std::string text = Rewritten("y = PRODUCT(X[i], i=1,M)");
  ExpandIn(text, "y = PRODUCT(X[i], i=1,M)", "PRODUCT");
  EXPECT_EQ(G().ErrorNo, kErrLoopLimit);
  EXPECT_EQ(G().NextHelpContext, kProductHelp);
  EXPECT_EQ(G().MessageArgs[0], "I");
  EXPECT_TRUE(CompilationState().ContinuationChain.empty());
}

TEST_F(SumProductTest, NestedCallIsError231) {
  struct NestedCase {
    const char* statement;
    const char* inner;
    std::int32_t help;
  };
  const NestedCase cases[] = {
      {"y = SUM(SUM(A[i,j], j=1,2), i=1,2)", "SUM", kSumHelp},
      {"y = SUM(PRODUCT(A[i,j], j=1,2), i=1,2)", "PRODUCT", kProductHelp},
  };
  for (const NestedCase& c : cases) {
    SCOPED_TRACE(c.statement);
    FreshDocument();
    std::string text = Rewritten(c.statement);
    ExpandIn(text, c.statement, "SUM");
    ASSERT_EQ(G().ErrorNo, 0);
    std::string chunk = NextChunk();
    ASSERT_EQ(chunk, std::string(c.inner) + "(A[1,j],j=1,2)+" CM);
    ExpandCall(chunk, c.inner);
    EXPECT_EQ(G().ErrorNo, kErrNestedSumProduct);
    EXPECT_EQ(G().MessageArgs[0], c.inner);
    EXPECT_EQ(G().NextHelpContext, c.help);
  }
}

struct StatementCase {
  const char* statement;
  std::vector<std::int32_t> tokens;
};

// Whole statements through the translator. Hand translations: variables
// numbered in order of first appearance; 195 and 196 stand before the
// terms, the two 197 after the last, and the separator (4) before the
// call's ")" closes it.
TEST_F(SumProductTest, StatementsTranslateThroughTheChain) {
  // clang-format off
  const StatementCase cases[] = {
      {"y = SUM(X[i], i=1,3)",
       {-2, 1, 195, -2, 2, -2, 3, 5, -2, 4, 5, 197, 197, 4, 7}},
      {"y = SUM(X[i], i=1,2)*z",
       {-2, 1, 195, -2, 2, -2, 3, 5, 197, 197, 4, -2, 4, 8, 7}},
      {"y = SUM(a[i], i=1,2) + PRODUCT(b[j], j=1,2)",
       {-2, 1, 195, -2, 2, -2, 3, 5, 197, 197, 4,
        196, -2, 4, -2, 5, 8, 197, 197, 4, 5, 7}},
  };
  // clang-format on
  for (const StatementCase& c : cases) {
    SCOPED_TRACE(c.statement);
    FreshDocument();
    Translate(c.statement);
    EXPECT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(Tokens(), c.tokens) << TokenText(Tokens());
    EXPECT_TRUE(CompilationState().ContinuationChain.empty());
  }
  EXPECT_NE(Var("a[1]"), nullptr);
  EXPECT_NE(Var("b[2]"), nullptr);
  EXPECT_EQ(Var("a[i]"), nullptr);
}

// The blank marks around the index stay in the terms and leave the
// element names as the translator reads them.
TEST_F(SumProductTest, BlanksAroundTheIndexNameTheElements) {
  Translate("y = SUM(b[ j ], j=1,2)");
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Tokens(), (std::vector<std::int32_t>{-2, 1, 195, -2, 2, -2, 3, 5,
                                                 197, 197, 4, 7}))
      << TokenText(Tokens());
  EXPECT_NE(Var("b[1]"), nullptr);
  EXPECT_NE(Var("b[2]"), nullptr);
}

TEST_F(SumProductTest, StatementErrors) {
  Translate("y = SUM(SUM(A[i,j], j=1,2), i=1,2)");
  EXPECT_EQ(G().ErrorNo, kErrNestedSumProduct);
  EXPECT_EQ(G().MessageArgs[0], "SUM");
  EXPECT_EQ(G().NextHelpContext, kSumHelp);
  FreshDocument();
  CompilationState().DuplicateChain = {"J"};
  Translate("y = SUM(X[j], j=1,3)");
  EXPECT_EQ(G().ErrorNo, kErrDuplicateIndexInSum);
  EXPECT_EQ(G().NextHelpContext, kDuplicateHelp);
  FreshDocument();
  Translate("y = PRODUCT(X[i], i=3,1)");
  EXPECT_EQ(G().ErrorNo, kErrSumLimitsReversed);
  EXPECT_EQ(G().NextHelpContext, kProductHelp);
}

struct SeparatorCase {
  const char* text;
  std::size_t from;
  bool found;
  std::size_t at;
};

TEST_F(SumProductTest, FindsTheNextSeparatorOfTheList) {
  const SeparatorCase cases[] = {
      {"a,b", 0, true, 1},        {"a,b,c", 2, true, 3},
      {",a", 0, true, 0},         {"f(a,b),c", 0, true, 6},
      {"X[1,2],c", 0, true, 6},   {"g(X[1,(2)]),c", 0, true, 11},
      {"abc", 0, false, 3},       {"a,b", 2, false, 3},
      {"a)+f(b,c)", 0, false, 9}, {"a],b", 0, false, 4},
  };
  for (const SeparatorCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::size_t pos = c.from;
    EXPECT_EQ(FindNextArgSeparator(c.text, pos), c.found);
    EXPECT_EQ(pos, c.at);
  }
  SetSeparatorCharacterSets(',');
  std::size_t pos = 0;
  EXPECT_TRUE(FindNextArgSeparator("1,5;2", pos));
  EXPECT_EQ(pos, 3u);
}

}  // namespace
}  // namespace kyv
