// A score engine with a recording overlay and a recent-documents list, on a
// new document, and the file helpers the document tests share.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/recording_overlay.h"
#include "foundation/stored_text_list.h"
#include "support/external_tool.h"
#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor::test_support {

class DocumentTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    overlay_.clear();
    recent_ = std::make_unique<StoredTextList>(*state_);
    engine_ = std::make_unique<ScoreEngine>(
        *state_, *settings_, *registry_, ScoreEngine::Links{&window_, &commands_, &overlay_, recent_.get()},
        clock_);
    engine_->newDocument();
    // Laid out, as the engine lays out a new document before anyone saves it.
    layOut();
  }
  void TearDown() override {
    engine_.reset();
    EngineTest::TearDown();
  }

  // A path in the test's own folder, as program text.
  Text pathOf(const std::string& name) const { return fromUtf8((folder_.path() / name).string()); }
  static void writeBytes(TextView path, const std::string& bytes) {
    std::ofstream(toUtf8(path), std::ios::binary) << bytes;
  }
  static std::string readBytes(TextView path) {
    std::ifstream in(toUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<Text> recentPaths() const { return recent_->entries(); }

  // xmllint on the file; a failure names its output.
  static void expectWellFormedFile(TextView path) {
    if (!findProgram("xmllint")) {
      VEXNOR_MISSING_PREREQUISITE("xmllint is not installed (Debian package libxml2-utils)");
    }
    const auto lint = runTool({"xmllint", "--noout", toUtf8(path)});
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
  }

  RecordingOverlay overlay_;
  std::unique_ptr<StoredTextList> recent_;
  TestFolder folder_{"vexnor-documents"};
};

}  // namespace vexnor::test_support
