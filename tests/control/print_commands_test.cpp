#include "control/commands/print_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "control/command_words.h"
#include "control/commands/file_command_texts.h"
#include "control/controller_fixture.h"
#include "platform/desktop/print_service.h"

namespace vexnor {
namespace {

class ListedPrinters : public PrintService {
 public:
  PrintOutcome print(const PrintRequest&, PrintJob&) override { return PrintOutcome::kFailed; }
  std::vector<std::string> printerNames() override { return {"Office", "L", "Lab"}; }
};

class PrintCommandsTest : public test_support::ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    const std::filesystem::path data = folder_ / "base" / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "box-printers.def")
        << "printOn-0,,1,printers\nprintOn-1,,1,printers\nprintOn-2,,1,printers\n";
    controller_->setPrintService(&printers_);
    recordCodes({ScoreEngine::kExportCode});
  }
  void run(const char16_t* word, TextView argument = {}) {
    Text text = Text(words::kCommandKey) + u"=" + word;
    if (!argument.empty()) text += u"-" + Text(argument);
    controller_->dispatch(text, 0);
    runEngine();
  }

  ListedPrinters printers_;
};

TEST_F(PrintCommandsTest, PrintGoesToTheListedPrinterOrTheOneChosenBefore) {
  run(words::kPrinterList);
  struct Case {
    const char16_t* index;
    const char16_t* printer;
  };
  // Index 1 lists a one-letter name, which is no printer's; 9 has no item.
  const Case cases[] = {{u"2", u"Lab"}, {u"9", u"Lab"}, {u"0", u"Office"}, {u"1", u"Office"}};
  for (const Case& c : cases) {
    run(words::kPrintOn, c.index);
    EXPECT_EQ(state_->printerName.get(), c.printer) << toUtf8(c.index);
  }
  EXPECT_EQ(handledCodes(), std::vector<int>(4, ScoreEngine::kExportCode));
}

}  // namespace
}  // namespace vexnor
