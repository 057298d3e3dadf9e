// One change that a watcher saw: the id of its watch and the watched key.
// Immutable; it crosses from the watcher's thread to the dispatcher's.
#pragma once

#include "registry/reg_key.h"

namespace vexnor {

class RegChangeEvent {
 public:
  RegChangeEvent(int id, RegKey::Ptr key) : id_(id), key_(std::move(key)) {}

  int getId() const { return id_; }
  const RegKey::Ptr& getKey() const { return key_; }

 private:
  int id_;
  RegKey::Ptr key_;
};

}  // namespace vexnor
