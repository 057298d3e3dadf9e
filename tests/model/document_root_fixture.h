// A document root over the fixture's row list: what the tests of bars in
// time order, reading and row commands start from.
#pragma once

#include <memory>

#include "model/element_reader.h"

namespace vexnor::test_support {

template <typename Base>
class WithDocumentRoot : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    root_ = std::make_unique<ElementReader>(*this->state_, this->rows_, *this->hub_);
  }
  void TearDown() override {
    root_.reset();
    Base::TearDown();
  }

  std::unique_ptr<ElementReader> root_;
};

}  // namespace vexnor::test_support
