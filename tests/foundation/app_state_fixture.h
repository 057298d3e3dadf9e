// A fresh user data folder per test, named through VEXNOR_USER_DATA_DIR so no
// test touches the real one, and an application state made in it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "foundation/common_util.h"
#include "foundation/path_text.h"
#include "support/test_folder.h"

namespace vexnor::test_support {

// Sets an environment variable for its lifetime and restores the old value.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class AppStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ownFolder_.emplace("vexnor-app-state");
    folder_ = ownFolder_->path();
    userData_.emplace("VEXNOR_USER_DATA_DIR", (folder_ / "user").string());
    base_.emplace("VEXNOR_BASE_DIR", (folder_ / "base").string());
    CommonUtil::initStatics();
    state_ = std::make_unique<CommonUtil>(nullptr);
  }
  void TearDown() override {
    state_.reset();
    base_.reset();
    userData_.reset();
    ownFolder_.reset();
  }

  // A second state in the same folders: what the next run of the program sees.
  std::unique_ptr<CommonUtil> restart() const { return std::make_unique<CommonUtil>(nullptr); }

  std::filesystem::path userPath(const Text& name) const { return *toPath(state_->userDataDir + name); }

  void writeUserFile(const Text& name, const std::string& bytes) const {
    std::ofstream(userPath(name), std::ios::binary) << bytes;
  }
  std::string readUserFile(const Text& name) const {
    std::ifstream in(userPath(name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  std::optional<test_support::TestFolder> ownFolder_;
  std::filesystem::path folder_;
  std::unique_ptr<CommonUtil> state_;

 private:
  std::optional<ScopedVariable> userData_;
  std::optional<ScopedVariable> base_;
};

}  // namespace vexnor::test_support
