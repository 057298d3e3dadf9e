/*
 * Sends the print commands to a controller the way a user's command text would arrive, runs the
 * engine, and looks at what is left: the chosen printer in the state, the codes the engine handled
 * and the boxes on the panel. A fake print service supplies the printer names. Printers are picked
 * by their index in that list, so the tests ask for the list before they choose from it. The state
 * carries over between commands, and several expectations rest on that.
 */
#include "control/commands/print_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "control/command_call.h"
#include "control/command_word_table.h"
#include "control/command_words.h"
#include "control/commands/file_command_texts.h"
#include "control/controller_fixture.h"
#include "control/panel/settings_entry.h"
#include "graphics/graphics_hub.h"
#include "platform/desktop/print_service.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

// Printing itself fails here, so the expectations stop at the choice of printer, the boxes and the
// export code.
class ListedPrinters : public PrintService {
 public:
  PrintOutcome print(const PrintRequest&, PrintJob&) override { return PrintOutcome::kFailed; }
  // The one-letter name sits in the middle on purpose: Lab must still answer to index 2, not move
  // up to 1 when that name is passed over.
  std::vector<std::string> printerNames() override { return {"Office", "L", "Lab"}; }
};

class PrintCommandsTest : public test_support::ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    const std::filesystem::path data = folder_ / "base" / "data";
    std::filesystem::create_directories(data);
    // One row for each name the fake service lists. The stream is a temporary, so the file is
    // closed before any command can read it.
    std::ofstream(data / "box-printers.def")
        << "printOn-0,,1,printers\nprintOn-1,,1,printers\nprintOn-2,,1,printers\n";
    controller_->setPrintService(&printers_);
    recordCodes({ScoreEngine::kExportCode});
  }
  // Builds key=word, or key=word-argument when there is one, so index 2 ends the text in "-2". The
  // engine runs before this returns, which lets a test check the results straight away.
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
  // Order matters: 2 sets Lab and 9 leaves it, then 0 sets Office and 1 leaves that.
  for (const Case& c : cases) {
    run(words::kPrintOn, c.index);
    EXPECT_EQ(state_->printerName.get(), c.printer) << toUtf8(c.index);
  }
  // Four prints give four export codes, the two with an unusable index included; asking for the
  // list adds none.
  EXPECT_EQ(handledCodes(), std::vector<int>(4, ScoreEngine::kExportCode));
}

TEST_F(PrintCommandsTest, PrintingShowsTheShippedPrintOptionsBoxOnce) {
  const std::filesystem::path data = folder_ / "base" / "data";
  std::filesystem::copy_file(std::filesystem::path(VEXNOR_SHIPPED_BASE_DIR) / "data" / "box-printing.def",
                             data / "box-printing.def");
  EXPECT_EQ(boxes_->findEntryByName(texts::kPrintOptionsBoxName), nullptr);
  for (int print = 0; print < 2; ++print) run(words::kPrintOn, u"0");
  const auto named = [](const std::shared_ptr<SettingsEntry>& box) {
    return box->getDefinitionName() == texts::kPrintOptionsBoxName;
  };
  const std::vector<std::shared_ptr<SettingsEntry>> boxes = boxes_->entries();
  // Counted over all entries, because a lookup by name would not reveal a second box.
  EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(), named), 1);
  const std::shared_ptr<SettingsEntry> box = boxes_->findEntryByName(texts::kPrintOptionsBoxName);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->visible());
  // Each item is a command of the word table, with the argument its row needs.
  const std::vector<PanelItem> items = box->items();
  // Without this an empty box would pass the loop below unchecked.
  EXPECT_FALSE(items.empty());
  for (const PanelItem& item : items) {
    const CommandWordRow* row = CommandWordTable::find(item.name);
    ASSERT_NE(row, nullptr) << toUtf8(item.name);
    const CommandCall call{*row, item.name, false, 0, Text()};
    EXPECT_EQ(call.argument().empty(), row->argument != ArgumentRule::kRequired) << toUtf8(item.name);
  }
  EXPECT_EQ(handledCodes(), std::vector<int>(2, ScoreEngine::kExportCode));
}

// The printer box names the printers in words: the slots no printer fills (and the one-letter
// name of a broken spooler) are not drawn, and neither print box comes back at the next start.
TEST_F(PrintCommandsTest, ThePrinterBoxShowsPrinterNamesOnlyAndIsNotKeptForTheNextStart) {
  VEXNOR_REQUIRE_SHIPPED_FONTS();
  state_->viewWidth = 1000;
  run(words::kPrinterList);
  run(words::kPrintOn, u"0");
  const std::shared_ptr<SettingsEntry> box = boxes_->findEntryByPrefix(texts::kPrinterBoxName);
  ASSERT_NE(box, nullptr);
  GraphicsHub drawing(*registry_);
  drawing.setSizeForState(*state_, 150.0f, 80.0f);
  box->drawItems(drawing, 0.0f, 0.0f);
  std::vector<Text> drawn;
  for (const PanelItem& item : box->items()) {
    if (item.shown) drawn.push_back(item.text);
  }
  EXPECT_EQ(drawn, (std::vector<Text>{u"Office", u"Lab"}));

  const Text stored = boxes_->fileText();
  for (const TextView name : {TextView(texts::kPrinterBoxName), TextView(texts::kPrintOptionsBoxName)}) {
    const std::size_t line = stored.find(Text(name) + u"-");
    ASSERT_NE(line, Text::npos) << toUtf8(name);
    // On the last line find may give npos; the length is then too large and substr cuts it at the
    // end of the text.
    const Text rest = stored.substr(line, stored.find(u'\n', line) - line);
    EXPECT_NE(rest.find(u",false,"), Text::npos) << toUtf8(rest);
  }
}

}  // namespace
}  // namespace vexnor
