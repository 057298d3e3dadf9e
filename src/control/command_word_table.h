// The dispatcher's ordered table: one row per command word, by position (1..251), with how
// the word is matched, where its argument starts and what carries it out. The first row
// whose word matches a command is the command; later rows are not tried.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/text.h"

namespace vexnor {

class CommandController;
struct CommandCall;

enum class CommandForm : std::uint8_t {
  // The command equals the word.
  kPlain,
  // The command begins with the word.
  kLeading,
  // The word occurs in the command's word part (before its first '-' or '_'), so a typed
  // text or a path in an argument never selects another command.
  kAnywhere,
};

enum class ArgumentRule : std::uint8_t {
  // A plain command: no argument.
  kNone,
  // Nothing is carried out unless the text after the separator is not empty.
  kRequired,
  // The handler reads the whole command itself.
  kWholeCommand,
};

// Carries out one matched command; none while its family is not built.
using CommandHandler = void (*)(CommandController&, const CommandCall&);

struct CommandWordRow {
  int position;
  const char16_t* word;
  CommandForm form;
  // Where the argument starts: after the first of these.
  char16_t separator;
  ArgumentRule argument;
  CommandHandler handler;
};

class CommandWordTable {
 public:
  CommandWordTable() = delete;

  // Every row, in position order.
  static std::span<const CommandWordRow> rows();
  // The first row that matches the command; none when no word does.
  static const CommandWordRow* find(TextView command);
  static bool matches(const CommandWordRow& row, TextView command);
  // The part of a command that anywhere words are sought in: up to its first '-' or '_'.
  static TextView wordPart(TextView command);
};

}  // namespace vexnor
