// A fresh in-process registry for each test, with helpers that set keys and
// values up through the native layer.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/registry/registry_store.h"
#include "registry/reg_key.h"
#include "registry/reg_native.h"

namespace vexnor::test_support {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes(std::initializer_list<int> list) {
  Bytes out;
  for (int b : list) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

class RegistryTestStore : public ::testing::Test {
 protected:
  void SetUp() override { useStore(RegistryStore::Options()); }
  void TearDown() override {
    RegistryStore::installProcess(nullptr);
    RegKey::setOlderPlatform(false);
  }

  void useStore(RegistryStore::Options options) {
    options.computerName = u"Workstation";
    store = std::make_shared<RegistryStore>(std::move(options));
    RegistryStore::installProcess(store);
  }

  // Creates the key (and the keys on its way) below HKEY_LOCAL_MACHINE.
  static void makeKey(TextView path, TextView className = {}) {
    const auto made = RegistryStore::process()->createKey(regroot::kLocalMachine, path, 0,
                                                          regaccess::kAllAccess, className);
    ASSERT_EQ(made.status, regstatus::kSuccess);
    RegNative::closeKey(made.handle);
  }

  static void setValue(TextView path, TextView name, int type, const RegTypedData& data) {
    const RegCreateTriple made =
        RegNative::createKey(regroot::kLocalMachine, path, 0, regaccess::kAllAccess, 0);
    ASSERT_EQ(made.status, regstatus::kSuccess);
    ASSERT_EQ(RegNative::setValue(made.handle, name, type, data), regstatus::kSuccess);
    RegNative::closeKey(made.handle);
  }

  static void setRaw(TextView path, TextView name, int type, const Bytes& data) {
    const RegCreateTriple made =
        RegNative::createKey(regroot::kLocalMachine, path, 0, regaccess::kAllAccess, 0);
    ASSERT_EQ(made.status, regstatus::kSuccess);
    ASSERT_EQ(RegistryStore::process()->setValue(made.handle, name, static_cast<std::uint32_t>(type), data),
              regstatus::kSuccess);
    RegNative::closeKey(made.handle);
  }

  // A store whose native layer lacks the newer functions (they answer 127).
  void useOlderSystem() {
    RegistryStore::Options options;
    options.olderSystem = true;
    useStore(std::move(options));
  }

  // Whether a handle number is closed (the store no longer knows it).
  static bool isClosed(RegistryHandle handle) {
    return RegNative::queryInfoKey(handle).status == regstatus::kInvalidHandle;
  }

  static bool waitFor(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  std::shared_ptr<RegistryStore> store;
};

}  // namespace vexnor::test_support
