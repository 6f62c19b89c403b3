// MartinHouObjectFixture.h - the Martin-Hou fixture with the classes in
// the property-object factory: objects made by substance number and kept
// for the test, and their inputs set as a document's call sets them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "MartinHouCalcFixture.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/martinhou/MartinHouClasses.h"
#include "properties/martinhou/MartinHouRefrigerant.h"

namespace kyv {

class MartinHouObjectTest : public MartinHouCalcTest {
 protected:
  void SetUp() override {
    MartinHouCalcTest::SetUp();
    RegisterMartinHouClasses();
  }

  // The factory's object of substance `n`, kept by the fixture.
  MartinHouRefrigerant& Make(std::int32_t n) {
    objects_.push_back(CreatePropertyObject(n));
    auto* made = dynamic_cast<MartinHouRefrigerant*>(objects_.back().get());
    EXPECT_NE(made, nullptr) << n;
    return *made;
  }

  static PropInfoItems Inputs(MartinHouRefrigerant& o, std::int32_t c1, Real v1,
                              std::int32_t c2, Real v2) {
    o.NIndVar = 2;
    o.VarType = {c1, c2, 0};
    return {v1, v2, 0.0L};
  }
  static PropInfoItems Input(MartinHouRefrigerant& o, std::int32_t c1,
                             Real v1) {
    o.NIndVar = 1;
    o.VarType = {c1, 0, 0};
    return {v1, 0.0L, 0.0L};
  }

  std::vector<std::unique_ptr<PropertyObject>> objects_;
};

}  // namespace kyv
