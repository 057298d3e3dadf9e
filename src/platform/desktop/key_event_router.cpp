/*
 * Offers each key stroke to the input method first, then picks the sink calls from its answer and
 * from what it reported meanwhile. Reports that arrive inside filterKey are held, since the right
 * road is known only once it returns; reports at other times go straight to the sink. Reports
 * reach the sink through deliver, key strokes through deliverKey.
 */
#include "platform/desktop/key_event_router.h"

#include <gdk/gdk.h>

#include <utility>

#include "foundation/unicode.h"
#include "platform/desktop/gdk_key_table.h"

namespace vexnor {

KeyEventRouter::KeyEventRouter(InputMethodContext& context, KeyEventSink& sink)
    : context_(context), sink_(sink) {
  context_.setListener(this);
}

KeyEventRouter::~KeyEventRouter() { context_.setListener(nullptr); }

void KeyEventRouter::route(const KeyStroke& key) {
  const bool composingBefore = context_.composing();
  filtering_ = true;
  const bool taken = context_.filterKey(key);
  filtering_ = false;
  // The list is emptied and filtering_ is off before the sink is called, so a report that arrives
  // during a sink call goes out directly.
  std::vector<Report> reports = std::exchange(held_, {});

  if (!taken) {
    deliverKey(key, key.press ? typedCharacter(key) : 0);
    for (const Report& report : reports) deliver(report);
    return;
  }
  // The key's own character, control characters included: an input method may commit a Tab or
  // an Enter for its key.
  const char32_t raw = gdk_keyval_to_unicode(key.keyval);
  Text rawText;
  if (raw != 0) unicode::appendCodePoint(rawText, raw);
  // An "a" key that commits "a" is ordinary; an "e" key that commits "é" fails the text comparison
  // and goes out as input-method text.
  const bool ordinary = key.press && !composingBefore && !context_.composing() && reports.size() == 1 &&
                        reports.front().commit && !rawText.empty() && reports.front().text == rawText;
  if (ordinary) {
    deliverKey(key, typedCharacter(key));
    return;
  }
  for (const Report& report : reports) deliver(report);
}

void KeyEventRouter::onCommit(TextView text) {
  Report report{true, Text(text)};
  if (filtering_) {
    held_.push_back(std::move(report));
  } else {
    deliver(report);
  }
}

void KeyEventRouter::onPreeditChanged(TextView preedit) {
  Report report{false, Text(preedit)};
  if (filtering_) {
    held_.push_back(std::move(report));
  } else {
    deliver(report);
  }
}

void KeyEventRouter::deliver(const Report& report) {
  const int committed = report.commit ? static_cast<int>(report.text.size()) : 0;
  sink_.inputMethodTextChanged(report.text, committed);
}

void KeyEventRouter::deliverKey(const KeyStroke& key, char32_t typed) {
  // Shift+a keeps the key number of a, while the typed character, read from keyval, is A.
  const int code = GdkKeyTable::keyCode(key.unshiftedKeyval);
  const int modifiers = GdkKeyTable::modifiers(key.state, key.keyval, key.press);
  if (!key.press) {
    if (code != GdkKeyTable::kNoKey) sink_.keyReleased(modifiers, code);
    return;
  }
  if (code != GdkKeyTable::kNoKey) sink_.keyPressed(modifiers, code);
  if (typed != 0) sink_.keyTyped(typed);
}

char32_t KeyEventRouter::typedCharacter(const KeyStroke& key) {
  // Ctrl+C still sends its press and release; only keyTyped is skipped.
  if ((key.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0) return 0;
  const char32_t ch = gdk_keyval_to_unicode(key.keyval);
  return ch < 0x20 || ch == 0x7F ? 0 : ch;
}

}  // namespace vexnor
