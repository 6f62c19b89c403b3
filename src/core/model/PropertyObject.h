// PropertyObject.h - the interface of every property object. The compiler
// makes one per property call site and equations own them; the property
// subsystem implements them.
#pragma once

namespace kyv {

class PropertyObject {
 public:
  virtual ~PropertyObject() = default;
};

}  // namespace kyv
