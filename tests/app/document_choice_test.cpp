// Opening a document chosen in the dialog, through the controller and the real engine: the
// window's title and the next save follow the document's path, which may change only when the
// engine has opened the file.
#include <gtest/gtest.h>

#include <fstream>

#include "control/command_words.h"
#include "control/controller_fixture.h"
#include "foundation/desktop_access.h"
#include "support/fake_file_dialogs.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

class DocumentChoiceTest : public test_support::ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    DesktopAccess::install(&dialogs_, nullptr);
  }
  void TearDown() override {
    DesktopAccess::install(nullptr, nullptr);
    ControllerTest::TearDown();
  }
  void open() { controller_->dispatch(Text(words::kCommandKey) + u"=" + words::kDocumentOpen, 0); }

  test_support::FakeFileDialogs dialogs_;
  test_support::TestFolder folder_{"vexnor-choice"};
};

TEST_F(DocumentChoiceTest, ACancelledOpenPostsNothing) {
  recordCodes({ScoreEngine::kOpenCode});
  dialogs_.setAnswer(std::nullopt);
  open();
  ASSERT_TRUE(dialogs_.lastRequest().has_value());
  runEngine();
  EXPECT_TRUE(handledCodes().empty());
}

TEST_F(DocumentChoiceTest, AFailedOpenKeepsTheDocumentsPath) {
  const Text old = fromUtf8(folder_.file("old.vxa"));
  state_->documentPath.set(old);
  // Neither a missing file nor one that is not a document renames the open score.
  std::ofstream(folder_ / "broken.vxa") << "not a document";
  for (const char* name : {"missing", "broken"}) {
    dialogs_.setAnswer(FileDialogChoice{fromUtf8(folder_.string() + "/"), fromUtf8(name)});
    open();
    runEngine();
    EXPECT_EQ(state_->documentPath.get(), old) << name;
  }
}

}  // namespace
}  // namespace vexnor
