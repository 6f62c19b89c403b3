// TextQueryTest.cpp - the services' text query: where nobody can answer
// (the console, and kyv-cli's services built on it) the proposed text comes
// back at once; scripted services answer from their script and record
// what was asked.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/ConsoleServices.h"
#include "platform/ScriptedServices.h"

namespace kyv {
namespace KYV_TEST_UID {

TEST(TextQuery, ConsoleAnswersTheProposalAtOnce) {
  std::ostringstream out;
  ConsoleServices console(&out);
  const TextQueryRequest request{"Enter the Y-Axis label", "", "P,  Q"};
  EXPECT_EQ(console.QueryText(request), std::optional<std::string>("P,  Q"));
  EXPECT_EQ(out.str(), "");
}

TEST(TextQuery, ScriptedAnswersInOrderThenTheProposal) {
  ScriptedServices s;
  s.text_answers = {std::string("Pressure"), std::nullopt};
  const TextQueryRequest request{"Caption", "Prompt", "proposed"};
  EXPECT_EQ(s.QueryText(request), std::optional<std::string>("Pressure"));
  EXPECT_FALSE(s.QueryText(request).has_value());  // Cancel
  EXPECT_EQ(s.QueryText(request), std::optional<std::string>("proposed"));
  ASSERT_EQ(s.text_queries.size(), 3u);
  EXPECT_EQ(s.text_queries[0].caption, "Caption");
  EXPECT_EQ(s.text_queries[0].prompt, "Prompt");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
