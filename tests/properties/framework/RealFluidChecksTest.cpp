// RealFluidChecksTest.cpp - the real fluids against the equations and
// correlations they name: every row of every data/RealFluidChecks*.csv
// (one file per family of checks, each written by a script of tools/ from
// the published coefficients, with its provenance in its head) is one
// property call by the fluid's name, as the evaluator makes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/ErrorState.h"
#include "platform/FixedText.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/FluidChecks.h"
#include "properties/martinhou/MartinHouClasses.h"

namespace kyv {
namespace KYV_TEST_UID {

using Op = Real (PropertyObject::*)(const PropInfoItems&);

// The property column's words and the operations they call.
const std::map<std::string, Op>& Operations() {
  static const std::map<std::string, Op> ops = {
      {"density", &PropertyObject::Volume},  // inverted below
      {"pressure", &PropertyObject::Pressure},
      {"temperature", &PropertyObject::Temperature},
      {"enthalpy", &PropertyObject::Enthalpy},
      {"entropy", &PropertyObject::Entropy},
      {"cp", &PropertyObject::SpecHeat},
      {"cv", &PropertyObject::CVF},
      {"soundspeed", &PropertyObject::SoundSpeed},
      {"viscosity", &PropertyObject::Viscosity},
      {"conductivity", &PropertyObject::Conductivity},
      {"surfacetension", &PropertyObject::SurfaceTension},
  };
  return ops;
}

// The input column's letters and their codes.
std::int32_t InputCode(const std::string& letter) {
  static const std::map<std::string, std::int32_t> codes = {
      {"T", kInT}, {"P", kInP}, {"h", kInH}, {"s", kInS},
      {"v", kInV}, {"x", kInX}};
  const auto it = codes.find(letter);
  EXPECT_NE(it, codes.end()) << letter;
  return it == codes.end() ? 0 : it->second;
}

struct CheckRow {
  std::string file;
  std::string fluid, property;
  std::string in1, in2;  // in2 empty: a call of one input
  Real x1 = 0, x2 = 0, value = 0, tol = 0;
  std::string source;
  std::string Name() const {
    return file + ": " + fluid + " " + property + " " + in1 + "=" +
           std::to_string(static_cast<double>(x1)) +
           (in2.empty() ? "" : " " + in2 + "=" +
                                   std::to_string(static_cast<double>(x2)));
  }
};

constexpr int kColumns = 9;
constexpr char kHeader[] = "fluid,property,in1,value1,in2,value2,value,tol,";

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream ss(line);
  std::string field;
  while (std::getline(ss, field, ',')) fields.push_back(field);
  return fields;
}

// Every data file named RealFluidChecks*.csv, in name order.
std::vector<std::filesystem::path> CheckFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(KYV_TEST_DATA_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("RealFluidChecks", 0) == 0 && name.size() > 4 &&
        name.compare(name.size() - 4, 4, ".csv") == 0)
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<CheckRow> RowsOf(const std::filesystem::path& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  std::vector<CheckRow> rows;
  std::string line;
  bool header = false;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind(kHeader, 0) == 0) {
      header = true;
      continue;
    }
    const std::vector<std::string> f = Fields(line);
    EXPECT_GE(f.size(), static_cast<std::size_t>(kColumns)) << line;
    if (f.size() < static_cast<std::size_t>(kColumns)) continue;
    using fluid_checks::Number;
    CheckRow r;
    r.file = path.filename().string();
    r.fluid = f[0];
    r.property = f[1];
    r.in1 = f[2];
    r.x1 = Number(f[3]);
    r.in2 = f[4];
    if (!r.in2.empty()) r.x2 = Number(f[5]);
    r.value = Number(f[6]);
    r.tol = Number(f[7]);
    r.source = f[8];
    rows.push_back(r);
  }
  EXPECT_TRUE(header) << path << " has no header line " << kHeader;
  return rows;
}

class RealFluidChecksTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    RegisterMartinHouClasses();
    UseKelvinKJ();
  }

  // The property of the row from a fresh object of its fluid, found by
  // name as the compiler finds it.
  Real Evaluate(const CheckRow& r) {
    const std::int32_t no = FindOrAddSubstance(UpperAscii(r.fluid));
    EXPECT_GT(no, 0) << r.fluid;
    if (no <= 0) return 0.0L;
    auto object = CreatePropertyObject(no);
    EXPECT_NE(object, nullptr) << r.fluid;
    if (!object) return 0.0L;
    const auto op = Operations().find(r.property);
    EXPECT_NE(op, Operations().end()) << r.property;
    if (op == Operations().end()) return 0.0L;
    const Real result =
        r.in2.empty()
            ? Call(*object, op->second, {InputCode(r.in1)}, {r.x1})
            : Call(*object, op->second, {InputCode(r.in1), InputCode(r.in2)},
                   {r.x1, r.x2});
    return r.property == "density" ? 1.0L / result : result;
  }
};

TEST_F(RealFluidChecksTest, EveryRowMeetsItsReference) {
  const std::vector<std::filesystem::path> files = CheckFiles();
  ASSERT_FALSE(files.empty()) << KYV_TEST_DATA_DIR;
  for (const std::filesystem::path& file : files) {
    const std::vector<CheckRow> rows = RowsOf(file);
    EXPECT_FALSE(rows.empty()) << file;
    for (const CheckRow& r : rows) {
      SCOPED_TRACE(r.Name() + " (" + r.source + ")");
      ClearError();
      const Real value = Evaluate(r);
      EXPECT_FALSE(HasError()) << ErrorNumber();
      EXPECT_NEAR(value, r.value, r.tol * std::fabs(r.value));
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
