// Shared set-up of the registry store tests: a fresh store on a fake clock.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/registry/registry_store.h"

namespace vexnor::test_support {

inline RegistryStore::Options storeOptions(std::filesystem::path file = {}) {
  RegistryStore::Options options;
  options.file = std::move(file);
  auto clock = std::make_shared<std::int64_t>(1000);
  options.clock = [clock] { return (*clock)++; };
  options.userSid = u"S-1-5-21-1-2-3-1000";
  options.computerName = u"Workstation";
  return options;
}

inline std::vector<std::uint8_t> bytes(std::initializer_list<int> list) {
  std::vector<std::uint8_t> out;
  for (int b : list) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

// Creates (or opens) a key below HKLM and returns its handle.
inline RegistryHandle makeKey(RegistryStore& store, const std::u16string& path, std::uint32_t options = 0) {
  const RegistryStore::CreateResult r =
      store.createKey(regroot::kLocalMachine, path, options, regaccess::kAllAccess);
  EXPECT_EQ(r.status, regstatus::kSuccess) << "creating a key";
  return r.handle;
}

}  // namespace vexnor::test_support
