#include "control/command_word_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "control/command_call.h"
#include "control/commands/engine_command_table.h"
#include "control/commands/engine_commands.h"
#include "control/commands/input_command_table.h"
#include "control/commands/input_commands.h"
#include "control/commands/panel_command_table.h"
#include "control/commands/panel_commands.h"
#include "control/commands/selection_command_table.h"
#include "control/commands/selection_commands.h"

namespace vexnor {
namespace {

constexpr int kSharedLeadingPosition = 37;
constexpr int kSharedAnywherePosition = 70;

// The word, or for a word that takes an argument the word, '-' and every other word: an
// argument that names other commands must never select them. The anywhere row that shares
// its word with an earlier leading row is reached by carrying the word after the start.
Text canonicalCommand(const CommandWordRow& row) {
  Text command = row.position == kSharedAnywherePosition ? Text(u"x") : Text();
  command += row.word;
  if (row.form == CommandForm::kPlain) return command;
  command += u'-';
  for (const CommandWordRow& other : CommandWordTable::rows()) {
    if (other.position != row.position) command += other.word;
  }
  return command;
}

TEST(CommandWordTableTest, EveryPositionInOrder) {
  const auto rows = CommandWordTable::rows();
  ASSERT_EQ(rows.size(), 251u);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].position, static_cast<int>(i) + 1);
}

// A word without a handler would be found and then do nothing.
TEST(CommandWordTableTest, EveryWordHasAHandler) {
  for (const CommandWordRow& row : CommandWordTable::rows())
    EXPECT_NE(row.handler, nullptr) << toUtf8(row.word);
}

// Each family's handler runs the rows of its own table: a word pointed at a family that has
// no row for it, or a row no word reaches, would do nothing.
TEST(CommandWordTableTest, EachFamilysWordsAreTheRowsOfItsTable) {
  struct Family {
    const char* name;
    CommandHandler handler;
    std::set<int> rows;
  };
  const auto positions = [](const auto& table) {
    std::set<int> rows;
    for (const auto& row : table) rows.insert(row.position);
    return rows;
  };
  const std::vector<Family> families = {
      {"input", &InputCommands::run, positions(InputCommandTable::rows())},
      {"engine", &EngineCommands::run, positions(EngineCommandTable::rows())},
      {"selection", &SelectionCommands::run, positions(SelectionCommandTable::rows())},
      {"panel", &PanelCommands::run, positions(PanelCommandTable::rows())},
  };
  for (const Family& family : families) {
    SCOPED_TRACE(family.name);
    std::set<int> handled;
    for (const CommandWordRow& row : CommandWordTable::rows()) {
      if (row.handler == family.handler) handled.insert(row.position);
    }
    EXPECT_EQ(handled, family.rows);
  }
}

TEST(CommandWordTableTest, CanonicalCommandResolvesToItsOwnPosition) {
  for (const CommandWordRow& row : CommandWordTable::rows()) {
    const CommandWordRow* found = CommandWordTable::find(canonicalCommand(row));
    ASSERT_NE(found, nullptr) << toUtf8(row.word);
    EXPECT_EQ(found->position, row.position) << toUtf8(row.word);
  }
}

TEST(CommandWordTableTest, NoWordIsPartOfAnother) {
  for (const CommandWordRow& a : CommandWordTable::rows()) {
    for (const CommandWordRow& b : CommandWordTable::rows()) {
      if (a.position == b.position) continue;
      const bool sharedPair =
          (a.position == kSharedLeadingPosition && b.position == kSharedAnywherePosition) ||
          (a.position == kSharedAnywherePosition && b.position == kSharedLeadingPosition);
      if (sharedPair) {
        EXPECT_EQ(TextView(a.word), TextView(b.word));
        continue;
      }
      EXPECT_EQ(TextView(b.word).find(a.word), TextView::npos) << toUtf8(a.word) << " in " << toUtf8(b.word);
    }
    EXPECT_EQ(TextView(a.word).find_first_of(u"-_="), TextView::npos) << toUtf8(a.word);
  }
}

TEST(CommandWordTableTest, FindsByForm) {
  struct Case {
    const char16_t* command;
    std::optional<int> position;
  };
  const Case cases[] = {
      {u"pageFirst", 191},
      {u"pageFirst-2", std::nullopt},  // a plain word takes nothing after it
      {u"eventSetThird-4", kSharedLeadingPosition},
      {u"xeventSetThird-4", kSharedAnywherePosition},
      {u"viewModeSet_2", 7},
      {u"caretStep_up", 228},
      {u"rowInsertAbove", 136},
      {u"layoutShow", 1},  // matched, though without the argument it does nothing
      // An anywhere word inside an argument does not select its command.
      {u"pathOpen-/home/zoomTo/barInsert.vxa", 245},
      {u"eventSetFirst-zoomTo-150", 16},
      {u"noSuchWord", std::nullopt},
      {u"", std::nullopt},
  };
  for (const Case& c : cases) {
    const CommandWordRow* found = CommandWordTable::find(c.command);
    if (!c.position) {
      EXPECT_EQ(found, nullptr) << toUtf8(c.command);
    } else {
      ASSERT_NE(found, nullptr) << toUtf8(c.command);
      EXPECT_EQ(found->position, *c.position) << toUtf8(c.command);
    }
  }
}

TEST(CommandWordTableTest, ArgumentFollowsTheRowsSeparator) {
  struct Case {
    const char16_t* command;
    const char16_t* argument;
  };
  const Case cases[] = {
      {u"eventSetFirst-a-b", u"a-b"},
      {u"eventSetFirst-", u""},
      {u"eventSetFirst", u""},
      {u"eventValueCode_12-3", u"12-3"},
      {u"pageSizeSet-210_297", u"210_297"},
  };
  for (const Case& c : cases) {
    const CommandWordRow* row = CommandWordTable::find(c.command);
    ASSERT_NE(row, nullptr) << toUtf8(c.command);
    const CommandCall call{*row, c.command, false, 0, Text()};
    EXPECT_EQ(call.argument(), TextView(c.argument)) << toUtf8(c.command);
  }
}

}  // namespace
}  // namespace vexnor
