// PropertyLibraryBindingTest.cpp - KYVREFP6 calls against a recording fake
// of the outside library: where the library and its fluids are found, the
// calculation-code table, the input and output counts, the rearranged
// outputs, the mass-quality calls, mixtures and the library's own modes.
// Expected codes, counts, positions and texts are those the library's
// calling convention fixes; the fake's results are its documented values.
#include "properties/proplibrary/PropertyLibraryBinding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "MixtureBytes.h"
#include "TempDir.h"
#include "kyv_external.h"
#include "platform/SharedLibrary.h"
#include "properties/proplibrary/fake/FakeRefp32.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

constexpr double kPreset = 7.0;  // what the outputs hold before a call
// What the outputs hold after a refused call, and beyond the first output of code 0. It differs
// from kPreset, so a cleared array can be told from an untouched one.
constexpr double kNone = -999.0;
// A few units in the last place of a double near 0.5.
constexpr double kDoubleRoundOff = 4 * 1.1e-16;

// What one call left behind in its in-and-out arguments: the mode, the text buffer up to its first
// zero byte, and the outputs.
struct Reply {
  int mode = 0;
  std::string text;
  std::vector<double> outputs;
};

// Gives each test a library folder of its own with a copy of the fake, empty fluid files and a
// mixtures folder. The test calls the binding through Call, then reads from the same loaded fake
// what the binding sent to it, or steers beforehand what it answers.
class PropertyLibraryBinding : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // With an empty path, folder_ would become the relative path "refprop" and the files below
    // would land in the working directory.
    ASSERT_FALSE(dir_.path().empty());
    folder_ = dir_.path() / "refprop";
    // Folder names in another case than the binding asks for.
    fs::create_directories(folder_ / "fluids");
    fs::create_directories(folder_ / "Mixtures");
    for (const char* fluid :
         {"WATER", "R32", "R125", "R134A", "R143A", "PROPANE"})
      Touch(folder_ / "fluids" / (std::string(fluid) + ".FLD"));
    fs::copy_file(KYV_FAKE_REFP32, folder_ / "REFP32.so");
    G().PropertyLibraryFolder = folder_.string();
    // Kept loaded so that the binding's per-call loads share its record.
    ASSERT_TRUE(fake_.Open(folder_ / "REFP32.so")) << fake_.Error();
    // The entries are looked up by name in the loaded copy, so the pointers are good only while
    // fake_ keeps it loaded.
    reset_ = fake_.Entry<FakeRefp32ResetFn>("FakeRefp32Reset");
    call_count_ = fake_.Entry<FakeRefp32CallCountFn>("FakeRefp32CallCount");
    get_call_ = fake_.Entry<FakeRefp32GetCallFn>("FakeRefp32GetCall");
    set_result_ = fake_.Entry<FakeRefp32SetResultFn>("FakeRefp32SetResult");
    set_reply_ = fake_.Entry<FakeRefp32SetReplyFn>("FakeRefp32SetReply");
    set_mass_ = fake_.Entry<FakeRefp32SetMolarMassFn>("FakeRefp32SetMolarMass");
    ASSERT_TRUE(reset_ && call_count_ && get_call_ && set_result_ &&
                set_reply_ && set_mass_);
    // The fake's molar masses are static data and start at zero. The reset is what gives them
    // their defaults of 10 j, so it has to run before the first calculation.
    reset_();
  }

  // Creates the file or replaces its content. The fluid files can stay empty, because the fake
  // never opens them.
  static void Touch(const fs::path& file, const std::string& bytes = "") {
    std::ofstream(file, std::ios::binary) << bytes;
  }

  // Makes one call of the binding with outputs preset to kPreset. The fluid names go in and the
  // reply text comes out through the same buffer.
  static Reply Call(const std::string& fluids, std::vector<double> inputs,
                    int n_outputs, int mode = 0) {
    // The buffer is zero-filled and longer than the names, so the copied names end in a zero byte
    // and a full-length reply still fits.
    std::vector<char> text(KYV_TEXT_SIZE + fluids.size());
    std::memcpy(text.data(), fluids.data(), fluids.size());
    int n_inputs = static_cast<int>(inputs.size());
    std::vector<double> outputs(n_outputs, kPreset);
    CallExternalPropertyLibrary(text.data(), static_cast<int>(fluids.size()),
                                &mode, &n_inputs, inputs.data(), &n_outputs,
                                outputs.data());
    return {mode, text.data(), outputs};
  }

  int Calls() const { return call_count_(); }
  // The fake returns a null pointer for an index it has not recorded, so check Calls() before
  // using this.
  const FakeRefp32Call& Nth(int i) const { return *get_call_(i); }
  // Copies the inputs exactly as sent, the library's code first. It needs n_inputs to be within
  // the FAKE_REFP32_MAX_VALUES that the fake stores.
  static std::vector<double> InputsOf(const FakeRefp32Call& call) {
    return {call.inputs, call.inputs + call.n_inputs};
  }
  // The text expected with each library call: the fluids folder spelled as it is on disk, the
  // HMX.BNC entry, then the fluid files, each closed by a bar. For one fluid, `files` is
  // "WATER.FLD|".
  std::string SetupText(const std::string& files) const {
    return (folder_ / "fluids").string() + "/|HMX.BNC|" + files;
  }

  // Members are destroyed in reverse order, so fake_ goes before dir_, the folder its library file
  // lies in.
  TempDir dir_;
  fs::path folder_;
  SharedLibrary fake_;
  FakeRefp32ResetFn reset_ = nullptr;
  FakeRefp32CallCountFn call_count_ = nullptr;
  FakeRefp32GetCallFn get_call_ = nullptr;
  FakeRefp32SetResultFn set_result_ = nullptr;
  FakeRefp32SetReplyFn set_reply_ = nullptr;
  FakeRefp32SetMolarMassFn set_mass_ = nullptr;
};

TEST_F(PropertyLibraryBinding, SyntaxRequestDoesNotTouchTheLibrary) {
  const Reply reply = Call("WATER", {12, 300, 1000}, 2, KYV_MODE_SYNTAX);
  EXPECT_EQ(reply.text,
            "Call KYVREFP6('fluid1+fluid2+...' or 'mixture',Code,V1,V2 : "
            "T,P,rho,v,h,s,Q,Cv,Cp,w)  {Press Info to see other calling "
            "options.}");
  EXPECT_EQ(reply.mode, KYV_MODE_SYNTAX);
  // The outputs still hold kPreset and not kNone, so a syntax request returns before the outputs
  // are cleared.
  EXPECT_EQ(reply.outputs, (std::vector<double>{kPreset, kPreset}));
  EXPECT_EQ(Calls(), 0);
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(PropertyLibraryBinding, MapsEachCalculationCodeToTheLibrarys) {
  // One fluid: the inputs sent are the code's, with the library's code in
  // front and the single mole fraction 1 behind. A two-property code with
  // its larger digit first is sent with its state values exchanged; code
  // 14 sends 1 / v as the density.
  struct Case {
    const char* name;
    std::vector<double> inputs;
    std::vector<double> sent;
  } cases[] = {
      {"0", {0}, {18.01, 1}},
      {"1", {1, 300}, {12.01, 300, 1}},
      {"2", {2, 300}, {13.01, 300, 1}},
      {"3", {3, 300}, {14.01, 300, 1}},
      {"4", {4, 300}, {15.01, 300, 1}},
      {"12", {12, 300, 1000}, {1.01, 300, 1000, 1}},
      {"21 as 12 exchanged", {21, 1000, 300}, {1.01, 300, 1000, 1}},
      {"13", {13, 300, 50}, {2.01, 300, 50, 1}},
      {"14 inverts v", {14, 300, 0.25}, {2.01, 300, 4, 1}},
      {"41 as 14 exchanged", {41, 0.25, 300}, {2.01, 300, 4, 1}},
      {"17", {17, 300, 2}, {16.01, 300, 2, 1}},
      {"71 as 17 exchanged", {71, 2, 300}, {16.01, 300, 2, 1}},
      {"25", {25, 101.3, 2}, {3.01, 101.3, 2, 1}},
      {"26", {26, 101.3, 0.5}, {4.01, 101.3, 0.5, 1}},
      {"27", {27, 101.3, 300}, {17.01, 101.3, 300, 1}},
      {"80", {80, 300, 1000}, {10.01, 300, 1000, 1}},
      {"90", {90, 300, 1000}, {9.01, 300, 1000, 1}},
      {"100", {100}, {8.01, 1}},
      {"rounded code", {12.4, 300, 1000}, {1.01, 300, 1000, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the call numbers again at 0, so that Nth(1) below belongs to this case.
    reset_();
    const Reply reply = Call("WATER", c.inputs, 1);
    EXPECT_EQ(reply.mode, 0) << reply.text;
    // Call 0 is the set-up and call 1 the calculation. Both have to exist before Nth(1) is read.
    ASSERT_GE(Calls(), 2);
    EXPECT_EQ(Nth(1).mode, 0);
    // Exact comparison works because the only computed values are exact in binary: 1 / 0.25 is 4,
    // and the appended fraction of a single fluid is 1.
    EXPECT_EQ(InputsOf(Nth(1)), c.sent);
  }
}

TEST_F(PropertyLibraryBinding, RefusesCodesOutsideTheTable) {
  struct Case {
    const char* name;
    double code;
    const char* text;
  } cases[] = {
      {"55", 55, "KYVREFP6 does not recognize a calculation code of 55."},
      {"5", 5, "KYVREFP6 does not recognize a calculation code of 5."},
      {"negative", -12,
       "KYVREFP6 does not recognize a calculation code of "
       "-12."},
      {"32 is exchanged to 23 first", 32,
       "KYVREFP6 does not recognize a calculation code of 23."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_();
    // Three inputs are the right number for one fluid and a two-property code, so the code itself
    // is the only thing to refuse.
    const Reply reply = Call("WATER", {c.code, 1, 2}, 2);
    EXPECT_EQ(reply.mode, 99);
    EXPECT_EQ(reply.text, c.text);
    // The code is looked up after the set-up call, so one call is recorded even though no
    // calculation follows.
    EXPECT_EQ(Calls(), 1);  // the set-up only
    EXPECT_EQ(reply.outputs, (std::vector<double>{kNone, kNone}));
  }
}

// The expected number is the code, its state values and one mole fraction fewer than there are
// fluids. R32+R125 with code 12 needs 1 + 2 + 1 = 4 inputs, and with code 0 it needs 1 + 0 + 1 =
// 2.
TEST_F(PropertyLibraryBinding, ChecksTheNumberOfInputs) {
  struct Case {
    const char* name;
    const char* fluids;
    std::vector<double> inputs;
    const char* text;
  } cases[] = {
      {"too few", "WATER", {12, 300}, "KYVREFP6 expects 3 inputs."},
      {"too many", "WATER", {12, 300, 1000, 0.5}, "KYVREFP6 expects 3 inputs."},
      {"code only", "WATER", {13}, "KYVREFP6 expects 3 inputs."},
      {"fraction missing",
       "R32+R125",
       {12, 300, 1000},
       "KYVREFP6 expects 4 inputs."},
      {"pure-name code with a fraction too many",
       "R32+R125",
       {0, 0.5, 0.5},
       "KYVREFP6 expects 2 inputs."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_();
    const Reply reply = Call(c.fluids, c.inputs, 1);
    EXPECT_EQ(reply.mode, 1);
    EXPECT_EQ(reply.text, c.text);
    // Like an unknown code, a wrong number of inputs is found after the set-up and before the
    // calculation.
    EXPECT_EQ(Calls(), 1);
  }
}

TEST_F(PropertyLibraryBinding, ChecksTheNumberOfOutputs) {
  // One fluid with a two-property code gives 2 r + 11 = 13 outputs.
  struct Case {
    const char* name;
    double code;
    int n_outputs;
    int mode;
    // Null where the call succeeds and its text is not compared. In the messages the number
    // follows "return" without a space, and the comparison is exact.
    const char* text;
  } cases[] = {
      {"12 of 13", 12, 12, 0, nullptr},
      {"13 of 13", 12, 13, 0, nullptr},
      {"14 of 13", 12, 14, 4,
       "KYVREFP6 expects to return13 (or fewer) "
       "outputs."},
      {"3 of 2", 90, 3, 4, "KYVREFP6 expects to return2 (or fewer) outputs."},
      {"pure-name code is not checked", 0, 20, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_();
    // Code 0 takes no state values, so for one fluid the code stands alone. Two more inputs would
    // fail the input check before showing anything about the outputs.
    const std::vector<double> inputs = c.code == 0
                                           ? std::vector<double>{0}
                                           : std::vector<double>{c.code, 1, 2};
    const Reply reply = Call("WATER", inputs, c.n_outputs);
    EXPECT_EQ(reply.mode, c.mode);
    if (c.text) {
      EXPECT_EQ(reply.text, c.text);
    }
  }
}

TEST_F(PropertyLibraryBinding, RearrangesTheLibrarysResults) {
  // Two components (r = 2); the fake's result position p holds 1000 + p,
  // so each output names the position it came from. The molar quality
  // (position 11) lies outside 0..1, so the mass quality is that value.
  struct Case {
    const char* name;
    std::vector<double> inputs;
    // The length of this list is also the number of outputs asked for, so a short list checks that
    // a caller may take only the first few. The full list of code 12 has 2 * 2 + 11 = 15 entries:
    // eleven properties, then two liquid and two vapour fractions.
    std::vector<double> outputs;
  } cases[] = {
      {"1", {1, 300, 0.5}, {1019, 1020, 1036, 1037, 1050, 1051}},
      {"2", {2, 300, 0.5}, {1019, 1020, 1036, 1037, 1033, 1034}},
      {"3", {3, 300, 0.5}, {1018, 1020, 1035, 1037, 1050, 1051}},
      {"4", {4, 300, 0.5}, {1018, 1020, 1035, 1037, 1033, 1034}},
      {"12",
       {12, 300, 1000, 0.5},
       {1001, 1002, 1003, 1004, 1006, 1007, 1011, 1008, 1009, 1010, 1011, 1033,
        1034, 1050, 1051}},
      {"12, first two only", {12, 300, 1000, 0.5}, {1001, 1002}},
      {"80", {80, 300, 1000, 0.5}, {1001, 1002}},
      {"90", {90, 300, 1000, 0.5}, {1001, 1002}},
      {"100", {100, 0.5}, {1001, 1002, 1003}},
      {"0 fills only the first", {0, 0.5}, {1001, kNone, kNone}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_();
    const Reply reply =
        Call("R32+R125", c.inputs, static_cast<int>(c.outputs.size()));
    EXPECT_EQ(reply.mode, 0) << reply.text;
    EXPECT_EQ(reply.outputs, c.outputs);
    // Set-up and calculation only. Position 11 holds 1011, which is no two-phase quality, so the
    // phases' molar masses are not asked for.
    EXPECT_EQ(Calls(), 2);  // no molar-mass calls
  }
}

TEST_F(PropertyLibraryBinding, ConvertsTheQualityToAMassBasis) {
  // Molar quality 0.25; liquid 0.6/0.4 and vapour 0.2/0.8 of components
  // with molar masses 20 and 100: M_l = 52, M_v = 84, and the mass quality
  // is 0.25*84 / (0.25*84 + 0.75*52) = 21/60 = 0.35.
  set_result_(11, 0.25);
  set_result_(33, 0.6);
  set_result_(34, 0.4);
  set_result_(50, 0.2);
  set_result_(51, 0.8);
  set_mass_(1, 20);
  set_mass_(2, 100);
  // The last input, 0.25, is the mole fraction of R32 and has nothing to do with the quality,
  // which comes from the fake's position 11.
  const Reply reply = Call("R32+R125", {13, 300, 2, 0.25}, 15);
  ASSERT_EQ(reply.mode, 0) << reply.text;
  EXPECT_EQ(reply.outputs[6], 0.25);
  // The mass quality comes out of several rounded products and a division, so it gets a tolerance.
  // The molar quality above is passed on unchanged and is compared exactly.
  EXPECT_NEAR(reply.outputs[10], 0.35, kDoubleRoundOff);
  EXPECT_EQ(
      (std::vector<double>(reply.outputs.begin() + 11, reply.outputs.end())),
      (std::vector<double>{0.6, 0.4, 0.2, 0.8}));

  // The order is set-up, calculation, molar mass of the liquid, molar mass of the vapour. The last
  // two send code 19.01 with the phase's own fractions in place of the overall composition.
  ASSERT_EQ(Calls(), 4);
  EXPECT_EQ(Nth(0).mode, -1);
  EXPECT_EQ(InputsOf(Nth(0)), (std::vector<double>{2, 3, 1}));
  EXPECT_EQ(InputsOf(Nth(1)), (std::vector<double>{2.01, 300, 2, 0.25, 0.75}));
  EXPECT_EQ(Nth(2).mode, 0);
  EXPECT_EQ(InputsOf(Nth(2)), (std::vector<double>{19.01, 0.6, 0.4}));
  EXPECT_EQ(Nth(3).mode, 0);
  EXPECT_EQ(InputsOf(Nth(3)), (std::vector<double>{19.01, 0.2, 0.8}));
  // The set-up text goes along with every call, not just the first, so the binding has to supply
  // it again each time.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Nth(i).text, SetupText("R32.FLD|R125.FLD|")) << "call " << i;
}

TEST_F(PropertyLibraryBinding, ChecksTheMoleFractions) {
  struct Case {
    const char* name;
    // The fractions of the first two of three fluids; the third is what remains to 1. For 0.2 and
    // 0.3 that is 0.5, and for 0.5 and 0.5 it is 0, which is still accepted.
    std::vector<double> fractions;
    int mode;
  } cases[] = {
      {"sum inside", {0.2, 0.3}, 0},
      {"sum exactly one", {0.5, 0.5}, 0},
      {"sum above one", {0.7, 0.6}, 2},
      {"sum below zero", {-0.5, 0.2}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_();
    std::vector<double> inputs = {12, 300, 1000};
    inputs.insert(inputs.end(), c.fractions.begin(), c.fractions.end());
    const Reply reply = Call("R32+R125+R134A", inputs, 1);
    EXPECT_EQ(reply.mode, c.mode);
    if (c.mode == 2) {
      EXPECT_EQ(reply.text,
                "Mole fractions must be greater than 0 and sum to unity.");
      // The fractions are checked after the set-up, so a refused sum leaves one recorded call.
      EXPECT_EQ(Calls(), 1);
    }
  }
}

TEST_F(PropertyLibraryBinding, AppendsTheLastMoleFraction) {
  const Reply reply = Call("R32+R125+R134A", {12, 300, 1000, 0.25, 0.5}, 1);
  ASSERT_EQ(reply.mode, 0) << reply.text;
  // The last fraction is 1 - (0.25 + 0.5) = 0.25. These values are exact in binary, so the lists
  // can be compared with ==.
  EXPECT_EQ(InputsOf(Nth(1)),
            (std::vector<double>{1.01, 300, 1000, 0.25, 0.5, 0.25}));
}

TEST_F(PropertyLibraryBinding, SetsUpTheNamedFluids) {
  struct Case {
    const char* name;
    const char* fluids;
    int mode;
    const char* text;   // of a failure
    const char* files;  // of the set-up
  } cases[] = {
      {"one fluid", "WATER", 0, nullptr, "WATER.FLD|"},
      {"name in another case", "water", 0, nullptr, "WATER.FLD|"},
      {"two fluids", "R32+R125", 0, nullptr, "R32.FLD|R125.FLD|"},
      {"five fluids", "R32+R125+R134A+R143A+PROPANE", 0, nullptr,
       "R32.FLD|R125.FLD|R134A.FLD|R143A.FLD|PROPANE.FLD|"},
      {"six fluids", "R32+R125+R134A+R143A+PROPANE+WATER", 3,
       "KYVREFP6 expects 1 to 5 components to be specified in the first "
       "calling parameter.",
       nullptr},
      {"unknown fluid", "NOPE", 5, "NOPE is not a recognized fluid name.",
       nullptr},
      {"unknown second fluid", "R32+NOPE", 5,
       "NOPE is not a recognized fluid name.", nullptr},
      {"empty second fluid", "R32+", 5, " is not a recognized fluid name.",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_();
    const Reply reply = Call(c.fluids, {0}, 1);
    // The failures here are found while the names are being resolved, before the library is called
    // at all. For the empty second fluid, the message begins with a blank because the name in
    // front of it is empty.
    if (c.text) {
      EXPECT_EQ(reply.mode, c.mode);
      EXPECT_EQ(reply.text, c.text);
      EXPECT_EQ(Calls(), 0);
      continue;
    }
    // The mode is not compared for these cases. R32+R125 with code 0 alone lacks a mole fraction
    // and ends in an input-count error, but the set-up has been recorded by then.
    ASSERT_GE(Calls(), 1);
    EXPECT_EQ(Nth(0).text, SetupText(c.files));
    // The length passed is that of the text without its closing zero byte.
    EXPECT_EQ(Nth(0).text_length, static_cast<int>(SetupText(c.files).size()));
    // The second and third inputs are 3 and 1 however many fluids are named. The first is left out
    // here; the mass-quality test checks that it is 2 for two fluids.
    EXPECT_EQ(Nth(0).n_inputs, 3);
    EXPECT_EQ(Nth(0).inputs[1], 3);
    EXPECT_EQ(Nth(0).inputs[2], 1);
  }
}

TEST_F(PropertyLibraryBinding, RefusesFoldersInsideTheFluidString) {
  // Another folder holding a working library and the same fluid: the
  // binding must not reach it through the fluid string.
  const fs::path other = dir_.path() / "other";
  fs::create_directories(other / "FLUIDS");
  Touch(other / "FLUIDS" / "WATER.FLD");
  fs::copy_file(KYV_FAKE_REFP32, other / "REFP32.so");
  // Both kinds of slash, a drive letter and a relative path are tried. The last string has no
  // slash at all, so ".." has to be refused as a name in its own right.
  for (const std::string& fluids :
       {other.string() + "/WATER", other.string() + "\\WATER",
        std::string("C:\\REFPROP\\WATER"), std::string("../other/WATER"),
        std::string("..+WATER")}) {
    SCOPED_TRACE(fluids);
    const Reply reply = Call(fluids, {0}, 1);
    EXPECT_EQ(reply.mode, 5);
    EXPECT_EQ(reply.text,
              "KYVREFP6 does not accept a folder in its fluid "
              "names (" +
                  fluids +
                  "); the library's folder is set in the "
                  "preferences.");
  }
  // This counts calls of the fixture's copy only. A call into the other copy would show instead in
  // the mode and text checked above.
  EXPECT_EQ(Calls(), 0);
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(PropertyLibraryBinding, TakesAPredefinedMixturesFractionsFromItsFile) {
  // The fluid names carry extensions in both cases, yet the set-up text must list them as R32.FLD
  // and R125.FLD.
  Touch(folder_ / "Mixtures" / "R410A.MIX",
        "R410A\nR-410A, 50/50 by mass\n2\nR32.FLD\nR125.fld\n0.697615\n"
        "0.302385\n");
  Touch(folder_ / "Mixtures" / "BLEND3.mix",
        BinaryMixture("Blend3", 3, {"R32", "R125", "R134A"},
                      {0.25L, 0.25L, 0.5L}));
  struct Case {
    const char* name;
    const char* fluids;
    std::vector<double> inputs;
    std::vector<double> sent;
    const char* files;
  } cases[] = {
      {"text layout",
       "r410a",
       {12, 300, 1000},
       {1.01, 300, 1000, 0.697615, 1 - 0.697615},
       "R32.FLD|R125.FLD|"},
      {"binary layout",
       "BLEND3",
       {1, 300},
       {12.01, 300, 0.25, 0.25, 0.5},
       "R32.FLD|R125.FLD|R134A.FLD|"},
      {"pure-name code needs the code only",
       "BLEND3",
       {0},
       {18.01, 0.25, 0.25, 0.5},
       "R32.FLD|R125.FLD|R134A.FLD|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_();
    // The caller gives no fractions, and "r410a" has to match the name R410A inside the file
    // whatever its case.
    const Reply reply = Call(c.fluids, c.inputs, 1);
    ASSERT_EQ(reply.mode, 0) << reply.text;
    EXPECT_EQ(Nth(0).text, SetupText(c.files));
    ASSERT_EQ(Nth(1).n_inputs, static_cast<int>(c.sent.size()));
    // This comparison allows four units in the last place, because 1 - 0.697615 and the 0.302385
    // written in the file need not be the same double.
    for (std::size_t i = 0; i < c.sent.size(); ++i)
      EXPECT_DOUBLE_EQ(Nth(1).inputs[i], c.sent[i]) << "input " << i;
  }
  reset_();
  // The fractions come from the file, so a mixture takes the code and two state values only. The
  // same two fluids written as R32+R125 would need this fourth input.
  const Reply reply = Call("R410A", {12, 300, 1000, 0.5}, 1);
  EXPECT_EQ(reply.mode, 1);
  EXPECT_EQ(reply.text, "KYVREFP6 expects 3 inputs.");
}

TEST_F(PropertyLibraryBinding, RefusesABrokenBinaryMixtureFile) {
  std::string long_name =
      BinaryMixture("BADNAME", 2, {"R32", "R125"}, {0.5L, 0.5L});
  // The first byte after the header is the length of the first component's name, here set to 60
  // for a 31-character field.
  long_name[kMixtureHeaderBytes] = 60;
  // The count takes two bytes, low byte first, so 300 is stored as 44 and 1, since 44 + 1 * 256 =
  // 300.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"fewer records than the count",
       BinaryMixture("BROKEN", 3, {"R32", "R125"}, {0.5L, 0.5L, 0.0L})},
      {"count above the header's capacity",
       BinaryMixture("BROKEN", 300, {"R32", "R125"}, {0.5L, 0.5L})},
      {"no components", BinaryMixture("BROKEN", 0, {}, {})},
      {"name longer than its field", long_name},
      {"component in another folder",
       BinaryMixture("BROKEN", 2, {"../other/R32", "R125"}, {0.5L, 0.5L})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_();
    // Each case overwrites the same file, so the folder holds one mixture at a time.
    Touch(folder_ / "Mixtures" / "BROKEN.MIX", c.bytes);
    // Byte 1 of the header is the length of the name and the name starts at byte 2. Asking for the
    // name inside the file matters for the long-name case, which is called BADNAME although its
    // file is BROKEN.MIX.
    const std::string fluids = c.bytes.substr(2, c.bytes[1]);
    const Reply reply = Call(fluids, {0}, 1);
    EXPECT_EQ(reply.mode, 5);
    EXPECT_EQ(Calls(), 0);
  }
}

TEST_F(PropertyLibraryBinding, PassesTheLibrarysModesAndTexts) {
  // A two-phase state (molar quality 0.5) makes two molar-mass calls
  // follow the calculation when all 15 outputs are asked for.
  struct Case {
    const char* name;
    // Call 0 is the set-up, 1 the calculation, 2 the liquid's molar mass and 3 the vapour's.
    int call;  // which call of the fake answers with the mode
    int mode;
    // A positive mode ends the sequence, so an error in call i leaves i + 1 calls. The warning -3
    // lets all four run.
    int calls;            // calls made in all
    double first_output;  // the temperature, position 1
  } cases[] = {
      {"set-up error", 0, 7, 1, kNone},
      {"calculation error", 1, 12, 2, kNone},
      {"calculation warning", 1, -3, 4, 1001},
      {"molar-mass error", 2, 8, 3, 1001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_();
    // The steering has to follow the reset, which clears it.
    set_result_(11, 0.5);
    set_reply_(c.call, c.mode, "the library's own text");
    const Reply reply = Call("R32+R125", {12, 300, 1000, 0.5}, 15);
    // In the warning case the two later calls return mode 0, yet the caller still has to see -3
    // and its text.
    EXPECT_EQ(reply.mode, c.mode);
    EXPECT_EQ(reply.text, "the library's own text");
    // The fake fills its results even when it reports an error, so kNone shows that the binding
    // did not pass them on. A molar-mass error comes after the calculation and leaves the first
    // output in place.
    EXPECT_EQ(reply.outputs[0], c.first_output);
    EXPECT_EQ(Calls(), c.calls);
  }
}

TEST_F(PropertyLibraryBinding, ReportsALibraryThatCannotBeLoaded) {
  const fs::path empty = dir_.path() / "empty";
  const fs::path no_entry = dir_.path() / "no-entry";
  fs::create_directories(empty);
  fs::create_directories(no_entry);
  fs::copy_file(KYV_FAKE_REFP32_NO_ENTRY, no_entry / "REFP32.so");
  struct Case {
    const char* name;
    fs::path folder;
    // The text is compared at its two ends, so whatever stands between "Error " and " while
    // reading" is left open. For the missing entry the prefix is the whole expected text, and an
    // empty suffix matches anything.
    std::string prefix;
    std::string suffix;
  } cases[] = {
      {"no library file", empty, "Error ",
       " while reading " + (empty / "REFP32.so").string() + "."},
      {"no such folder", dir_.path() / "missing", "Error ",
       " while reading " + (dir_.path() / "missing" / "REFP32.so").string() +
           "."},
      {"no entry", no_entry,
       "Looking up the entry REFP32 failed while reading " +
           (no_entry / "REFP32.so").string() + ".",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    G().PropertyLibraryFolder = c.folder.string();
    const Reply reply = Call("WATER", {0}, 2);
    EXPECT_EQ(reply.mode, 99);
    EXPECT_TRUE(reply.text.starts_with(c.prefix)) << reply.text;
    EXPECT_TRUE(reply.text.ends_with(c.suffix)) << reply.text;
    EXPECT_EQ(reply.outputs, (std::vector<double>{kNone, kNone}));
  }
  EXPECT_EQ(Calls(), 0);
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(PropertyLibraryBinding, FindsTheLibraryInTheInstallFolder) {
  // With no folder set in the preferences, the binding has to fall back to the program folder.
  G().PropertyLibraryFolder.clear();
  G().ProgramFolder = folder_;
  const Reply reply = Call("WATER", {0}, 1);
  EXPECT_EQ(reply.mode, 0) << reply.text;
  EXPECT_EQ(reply.outputs, (std::vector<double>{1001}));
  // The library found there is the same file the fixture holds open, so its two calls, set-up and
  // calculation, appear in the shared record.
  EXPECT_EQ(Calls(), 2);
}

TEST_F(PropertyLibraryBinding, LoadsTheLibraryUnderItsLinuxName) {
  const fs::path other = dir_.path() / "other";
  fs::create_directories(other / "FLUIDS");
  Touch(other / "FLUIDS" / "WATER.FLD");
  fs::copy_file(KYV_FAKE_REFP32, other / "librefp32.so");
  G().PropertyLibraryFolder = other.string();
  const Reply reply = Call("WATER", {0}, 1);
  EXPECT_EQ(reply.mode, 0) << reply.text;
  // This library's record cannot be read through the fixture, so the fake's value for position 1
  // is the evidence that it answered.
  EXPECT_EQ(reply.outputs, (std::vector<double>{1001}));
  EXPECT_EQ(Calls(), 0);  // a copy of its own, not the fixture's
}

TEST_F(PropertyLibraryBinding, ShowsTheRevisionNoticeOncePerRun) {
  EXPECT_EQ(Call("WATER", {0}, 1).mode, 0);
  EXPECT_EQ(Call("WATER", {0}, 1).mode, 0);
  // Two successful calls give one box. Syntax requests, refused folders and libraries that fail to
  // load show none, as the tests above check.
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_TRUE(services().boxes[0].text.starts_with(
      "KYVREFP6 has been revised.  The new interface is KYV_REFPROP and it "
      "is compatible with the latest version of REFPROP."));
}

}  // namespace
}  // namespace kyv
