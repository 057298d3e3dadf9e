#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/text_helpers.h"
#include "layout/element_painter.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/model_texts.h"
#include "model/property_item.h"
#include "model/time_signature.h"

namespace vexnor {
namespace {

bool isFixedTimeSignature(TextView value) {
  return std::ranges::any_of(texts::kFixedTimeSignatures, [&](TextView fixed) { return value == fixed; });
}

// Only a value with the fraction separator after its first character starts a
// new time signature.
bool isFractionText(TextView value) {
  const std::size_t at = value.find(texts::kFractionSeparator);
  return at != TextView::npos && at >= 1;
}

// The value of a key that carries on to the following bars only when it has
// a second field: the key that the following bars take, from their start.
std::optional<Text> carriedValue(TextView value) {
  const std::vector<Text> fields = TextHelpers::split(value, texts::kCellFieldSeparator);
  if (fields.size() < 2) return std::nullopt;
  return Text(texts::kFillerText) + texts::kCellFieldSeparator + fields[1];
}

Text itemText(TextView key, TextView value) { return Text(key) + texts::kListKeySeparator + Text(value); }

}  // namespace

void ElementReader::applyBarPropertiesText(int barIndex, int rowIndex, TextView text) {
  ElementOps* bar = getPart(barIndex);
  if (bar == nullptr) return;
  bool otherKeys = false;
  for (const PropertyItem& item : PropertyItem::parse(text)) {
    if (item.key == texts::kBarKeyTime) {
      applyTimeSignature(barIndex, item.value);
    } else if (item.key == texts::kBarKeyLabel) {
      applyLabel(barIndex, item.value);
    } else if (item.key == texts::kCellKeyExtraText) {
      applyExtraText(barIndex, rowIndex, item.value);
    } else if (item.key == texts::kBarKeyGroupCopy) {
      copyGroupSymbol(item.value);
    } else {
      bar->applyProperties(itemText(item.key, item.value));
      otherKeys = true;
    }
  }
  // The time-signature run may have removed bars after this one, never this one.
  if (otherKeys) layoutBar(*bar);
}

ElementReader::BarPropertiesReach ElementReader::barPropertiesReach(TextView text) {
  BarPropertiesReach reach = BarPropertiesReach::kThisBar;
  for (const PropertyItem& item : PropertyItem::parse(text)) {
    if (item.key == texts::kBarKeyGroupCopy) return BarPropertiesReach::kEveryBar;
    if (item.key == texts::kBarKeyTime || item.key == texts::kBarKeyLabel ||
        item.key == texts::kCellKeyExtraText) {
      reach = BarPropertiesReach::kFollowingBars;
    }
  }
  return reach;
}

// ---- Time signature ------------------------------------------------------------------

void ElementReader::applyTimeSignature(int barIndex, TextView value) {
  ElementOps& bar = *getPart(barIndex);
  if (value == texts::kBlankText) return;
  if (isFixedTimeSignature(value)) {
    bar.setTimeSignatureText(value);
    layoutBar(bar);
    return;
  }
  if (!isFractionText(value)) return;

  const Text oldText = bar.timeSignature.text;
  ElementOps scratch(model, graphics, TextHelpers::normalizeFraction(texts::kFixedTimeSignatures[0]));
  scratch.prependRecords(rows.itemCount());
  bar.setTimeSignatureText(value);
  layoutBar(bar);
  const bool reflow = TimeSignature::fractionValue(value) != TimeSignature::fractionValue(oldText) &&
                      bar.measureLength != bar.contentLength;
  if (reflow) moveBarEvents(bar, scratch);

  // The run of following bars that had the old time signature takes the new
  // one. A multi-bar rest takes it too and ends the run, but keeps out of the
  // pouring: its cells show only the count, so events poured into it would be
  // dropped by its layout, and removing it as unused would lose the rest.
  int lastPoured = barIndex;
  for (int index = barIndex + 1; index < getPartCount(); ++index) {
    ElementOps& next = *getPart(index);
    if (next.timeSignature.text != oldText) break;
    if (next.restCount > 0) {
      next.setTimeSignatureText(value);
      layoutBar(next);
      break;
    }
    if (reflow) moveBarEvents(next, scratch);
    next.setTimeSignatureText(value);
    if (!reflow) layoutBar(next);
    lastPoured = index;
  }
  if (reflow) reflowEvents(scratch, barIndex, lastPoured, value);
}

void ElementReader::reflowEvents(ElementOps& scratch, int first, int last, TextView timeSignatureText) {
  const int barLength = getPart(first)->measureLength;
  int index = first;
  for (;; ++index) {
    if (index > last) {
      insertPart(index, timeSignatureText);
      getPart(index)->setTimeSignatureText(timeSignatureText);
      ++last;
    }
    ElementOps& bar = *getPart(index);
    bool eventsLeft = false;
    const int shared = std::min(bar.cellCount(), scratch.cellCount());
    for (int row = 0; row < shared; ++row) {
      ElementRecord& cell = *bar.getRecord(row);
      auto& from = scratch.getRecord(row)->events;
      cell.events.clear();
      // Every bar takes at least one event of a row that has any left, so the
      // pouring ends even for a bar length of 0 or events without duration.
      std::size_t taken = 0;
      for (int sum = 0; taken < from.size() && (taken == 0 || sum < barLength); ++taken) {
        sum += from[taken]->effectiveDuration;
        from[taken]->effectiveDuration = -1;
        cell.events.push_back(std::move(from[taken]));
      }
      from.erase(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(taken));
      cell.updateEmptyFlag();
      eventsLeft = eventsLeft || !from.empty();
    }
    layoutBar(bar);
    if (!eventsLeft) break;
  }
  for (int unused = last; unused > index; --unused) removePart(unused);
}

// ---- Key and key text ------------------------------------------------------------------

void ElementReader::applyLabel(int barIndex, TextView value) {
  ElementOps& bar = *getPart(barIndex);
  const Text oldKey = bar.label.keyName;
  const int unitLength = bar.timeSignature.unitLength;
  bar.label.readFromText(bar.cells, value, unitLength);
  if (const std::optional<Text> carried = carriedValue(value)) {
    for (int index = barIndex + 1; index < getPartCount(); ++index) {
      ElementOps& next = *getPart(index);
      if (next.label.keyName != oldKey) break;
      next.label.readFromText(next.cells, *carried, unitLength);
      layoutBar(next);
    }
  }
  layoutBar(bar);
}

void ElementReader::applyExtraText(int barIndex, int rowIndex, TextView value) {
  ElementOps& bar = *getPart(barIndex);
  const ItemRecord* row = rows.getItem(rowIndex);
  if (ElementRecord* cell = bar.getRecord(rowIndex)) {
    const Text oldText = cell->extraText;
    const Text item = itemText(texts::kCellKeyExtraText, value);
    const bool tokenizerFlag = row != nullptr && row->type != 0;
    cell->applyAttributes(item, row, tokenizerFlag);
    if (carriedValue(value)) {
      for (int index = barIndex + 1; index < getPartCount(); ++index) {
        ElementRecord* next = getPart(index)->getRecord(rowIndex);
        if (next == nullptr || next->extraText != oldText) break;
        next->applyAttributes(item, row, tokenizerFlag);
        layoutBar(*getPart(index));
      }
    }
  }
  layoutBar(bar);
}

// ---- Bar-line symbol ------------------------------------------------------------------

void ElementReader::copyGroupSymbol(TextView value) {
  const std::optional<int> index = TextHelpers::integerValue(value);
  const ElementOps* source = index ? getPart(*index) : nullptr;
  if (source == nullptr) return;
  const ElementPainter& symbol = source->openingGroup.symbolPart;
  for (const auto& bar : bars_) {
    ElementPainter& target = bar->openingGroup.symbolPart;
    if (&target == &symbol) continue;
    target.nameText = symbol.nameText;
    target.style = symbol.style;
    target.size = symbol.size;
    target.setGlyphText(symbol.glyphText());
    target.fontSpec = symbol.fontSpec;
  }
}

}  // namespace vexnor
