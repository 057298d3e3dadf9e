// The layout pass: header rows of free text blocks, then the bars in order. Each bar gets
// its number, inherited row headers, open and close flags, shown time signature and key,
// position on its line and bar-line styles; lines are closed through the line cache
// (measured only when dirty) and broken into pages by height, break codes and the
// lines-per-page entries of the line index.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/unit_helpers.h"
#include "graphics/graphics_hub.h"
#include "layout/area_record.h"
#include "layout/layout_texts.h"
#include "layout/page_renderer.h"
#include "layout/text_block.h"
#include "layout/value_digest.h"
#include "model/document_settings.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/index_entry.h"
#include "model/index_table.h"
#include "model/item_record.h"
#include "model/label_block.h"
#include "model/model_texts.h"
#include "model/position_record.h"
#include "model/selection_list.h"
#include "model/text_block_list.h"

namespace vexnor {
namespace {

// Break codes that act on pages.
constexpr int kPageBreakCode = 2;
constexpr int kLastPageBreakCode = 4;
// The line index's per-page key.
constexpr int kPageEntryKey = -10;
// Header block alignments.
constexpr int kAlignLeft = 0;
constexpr int kAlignCentre = 1;
constexpr int kAlignRight = 2;
constexpr int kAlignKeep = 4;
// Line restart modes of a bar.
constexpr int kRestartAtZero = 1;
constexpr int kRestartOutside = 2;
// Bar-line styles: a plain line, the open group of a line start, no room before the next bar.
constexpr int kPlainStyle = 1;
constexpr int kOpenGroupStyle = 2;
constexpr int kJoinedStyle = 9;
// A time signature with this number is shown at every bar that has it.
constexpr int kAlwaysShownNumber = TimeSignature::kAlwaysShownNumber;
// A last line emptier than this is not stretched.
constexpr double kLastLineFreeFraction = 0.6;
// The unmeasured paper margin, millimetres.
constexpr float kDefaultMarginMm = 20.0f;

// The cells' open and close flags live in the cell's first two layout words.
void setOpen(ElementRecord& cell, bool on) { cell.layoutWordA = on ? 1 : 0; }
void setClose(ElementRecord& cell, bool on) { cell.layoutWordB = on ? 1 : 0; }
// A sub-row's content runs on from the bar before's cell into this one.
bool continuesInto(const ElementRecord* carried, const ElementRecord& cell) {
  return carried != nullptr && !carried->isEmpty && !cell.isEmpty;
}

// a / b, with 0 for a zero denominator, so that no NaN or infinity reaches a line.
float ratioOrZero(float a, float b) {
  if (b == 0.0f) return 0.0f;
  const float r = a / b;
  return std::isfinite(r) ? r : 0.0f;
}
float ratioOrZero(float a, std::int64_t b) { return b == 0 ? 0.0f : ratioOrZero(a, static_cast<float>(b)); }

int clampToInt(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// An integer text's value, saturated at the int range: a number text of any length gives
// a bar number instead of an overflow.
std::optional<std::int64_t> saturatedInteger(TextView text) {
  if (!TextHelpers::isInteger(text)) return std::nullopt;
  if (const std::optional<std::int64_t> value = numbers::parseLong(text)) {
    return std::clamp<std::int64_t>(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  }
  return text.front() == u'-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

Text withoutChar(TextView text, char16_t c) {
  Text out;
  for (const char16_t ch : text) {
    if (ch != c) out.push_back(ch);
  }
  return out;
}

}  // namespace

// One run of PageRenderer::layoutPages with its working values.
class LayoutPass {
 public:
  LayoutPass(PageRenderer& renderer, TextView timeSignatureText, TextView labelText)
      : r_(renderer),
        reader_(*renderer.reader),
        rows_(*renderer.rows),
        labelText_(labelText),
        runningTimeSignature_(timeSignatureText) {}

  int run();

 private:
  // ---- Pages ----
  void startPageValues(bool withHeightAndLimit);
  void finishPage();
  int finishedPages() const { return static_cast<int>(r_.pages.size()); }
  // ---- Header rows ----
  void applyRowListBlock();
  void placeHeaderRows();
  float headerBlockHeight(TextBlock& block) const;
  // ---- The bar loop ----
  void settleBarsPerLine();
  // The bars changed since the last pass, and whether the steps before the bar loop may
  // start at the first of them.
  void findChangedBars();
  std::uint64_t walkKey() const;
  // Each row's name from the first bar that names it; the bars' header presence read again.
  void prepareRows();
  void numberBar(ElementOps& bar, const ElementOps* before);
  void inheritHeaders(ElementOps& bar, const ElementOps* before);
  void measureUnderCarriedClefsAndKeys();
  void setOpenCloseFlags(ElementOps& bar, ElementOps* before, const ElementOps* next);
  void chooseLineEnd(int p, int pageCount);
  void showTimeSignature(ElementOps& bar);
  static void markHeaderCells(ElementOps& bar);
  void showLabel(ElementOps& bar, const ElementOps* before, bool firstOfLine);
  void placeOnLine(int p, ElementOps& bar, ElementOps* before, const ElementOps* next);
  // ---- Closing lines ----
  Text passInputsOf(int first, int last) const;
  void closeLine(int last, bool lastLine);
  int breakCode(int bar) const { return r_.breakCodes_[static_cast<std::size_t>(bar)]; }
  // ---- Taking over the lines the pass before left (see PageRenderer::lineStarts_) ----
  std::uint64_t passKey() const;
  void findChanges();
  // The first bar to go through: the lines before it are the last pass's.
  int takeOverLines();
  bool endsAsBefore(const LineStart& start);
  // How many of the last pass's lines, from the first, may be taken over.
  std::size_t linesToTakeOver(const std::vector<LineStart>& old);
  void resumeAt(const LineStart& start);
  LineStart lineStartAt(int p, const ElementOps* before) const;
  std::uint64_t carriedInto(int p, const ElementOps* before) const;
  static bool sameStart(const LineStart& a, const LineStart& b);
  // At a line start as the last pass had it, with nothing changed from there on: takes the
  // rest of that pass over and returns true.
  bool settleAt(const LineStart& now, ElementOps& bar, ElementOps* before);
  void closeCarriedCells(ElementOps& bar, ElementOps* before);
  void recordPass();

  PageRenderer& r_;
  ElementReader& reader_;
  ElementBuilder& rows_;
  TextView labelText_;
  Text runningTimeSignature_;
  Text runningLabel_;
  Text defaultKey_;
  float heightScale_ = 1.0f;
  bool typeMinus3_ = false;
  int headRows_ = 0;
  int barCount_ = 0;
  int lastPageCode4_ = -1;
  int sectionCount_ = 0;
  // The page being filled.
  LayoutLineList page_;
  float contentWidth_ = 0.0f;
  float contentHeight_ = 0.0f;
  int linesPerPage_ = 0;
  float y_ = 0.0f;
  bool pageBreakPending_ = false;
  // The line being built.
  int first_ = 0;
  float lineWidth_ = 0.0f;
  std::int64_t lineDuration_ = 0;
  std::int64_t total_ = 0;
  int pos_ = -1;
  bool newLine_ = true;
  int restartBar_ = 0;
  ElementGroup* openGroup_ = nullptr;
  std::shared_ptr<LayoutLine> previous_;
  // Taking over lines: the last pass's pages, the starts of the lines this pass goes
  // through, and the bars changed since (none before firstChanged_, none after lastChanged_).
  std::vector<LayoutLineList> oldPages_;
  // The last pass's line starts; those before resume_ are taken over.
  std::vector<LineStart> oldStarts_;
  std::size_t resume_ = 0;
  std::vector<LineStart> starts_;
  std::uint64_t key_ = 0;
  bool canTakeOver_ = false;
  int firstChanged_ = 0;
  int lastChanged_ = -1;
  // The walks before the bar loop start at firstChanged_ and stop once the bars after the
  // last change read what they read in the last pass.
  bool partial_ = false;
  std::uint64_t walkKey_ = 0;
  std::array<int, 2> anchor_{-1, -1};
  bool settled_ = false;
};

int PageRenderer::layoutPages(TextView timeSignatureText, TextView labelText) {
  measuredLines_ = 0;
  passedLines_ = 0;
  if (reader == nullptr || rows == nullptr) {
    pages.clear();
    resetPages();
    lineStarts_.clear();
    return 0;
  }
  LayoutPass pass(*this, timeSignatureText, labelText);
  return pass.run();
}

float PageRenderer::refitLineOnNewPage(LayoutLine& line) {
  std::array<float, 3> spacing{};
  lineTopSpacing(line.lineKey, spacing);
  float change = spacing[2] - line.topSpacing;
  line.topSpacing = spacing[2];
  const bool keepFirst = settings != nullptr && settings->keepFirstSpacing();
  if (!keepFirst && line.firstVisibleRow >= 0) {
    if (LinePainterSlot* slot = line.slot(line.firstVisibleRow)) {
      change -= slot->groupSpacing;
      slot->groupSpacing = 0.0f;
    }
  }
  line.height += change;
  return change;
}

int LayoutPass::run() {
  oldPages_ = std::move(r_.pages);
  r_.pages.clear();
  r_.resetPages();
  r_.lineKey = 1;
  r_.barNumber = 0;
  defaultKey_ = TextHelpers::valuePart(labelText_);
  // The keys the first bar changes from: every row in the default key.
  runningLabel_ = LabelBlock::sameKeyForRows(defaultKey_, static_cast<std::size_t>(rows_.itemCount()));

  heightScale_ = r_.settings != nullptr ? static_cast<float>(r_.settings->heightPercent()) / 100.0f : 1.0f;
  r_.scale = r_.appState != nullptr
                 ? static_cast<float>(UnitHelpers::scalePercentOrDefault(*r_.appState)) / 100.0f
                 : 1.0f;

  for (int i = 0; i < rows_.itemCount(); ++i) {
    ItemRecord& item = *rows_.getItem(i);
    // A row's name is remembered from line to line within a pass; one left from the last pass
    // would make the labels depend on what was laid out before.
    item.namePart.reset();
    typeMinus3_ = typeMinus3_ || item.type == ItemRecord::kStaffType;
    if (item.kind == ItemRecord::kHeadKind) ++headRows_;
  }

  barCount_ = reader_.getPartCount();
  findChangedBars();
  measureUnderCarriedClefsAndKeys();
  prepareRows();

  page_ = LayoutLineList();
  startPageValues(true);
  applyRowListBlock();
  placeHeaderRows();
  page_.usedHeight = y_;

  if (partial_) {
    r_.readBreakInputs(firstChanged_, lastChanged_);
  } else {
    r_.readBreakInputs();
  }
  lastPageCode4_ = r_.lastPageEndBar_;
  if (barCount_ == 0) {
    r_.lineStarts_.clear();
    return 0;
  }

  settleBarsPerLine();
  findChanges();
  const int start = takeOverLines();
  ElementOps* before = start > 0 ? reader_.getPart(start - 1) : nullptr;
  for (int p = start; p < barCount_; ++p) {
    ElementOps& bar = *reader_.getPart(p);
    ElementOps* next = reader_.getPart(p + 1);
    const bool firstOfLine = newLine_;
    if (firstOfLine) {
      LineStart now = lineStartAt(p, before);
      if (settleAt(now, bar, before)) break;
      starts_.push_back(std::move(now));
    }
    numberBar(bar, before);
    inheritHeaders(bar, before);
    setOpenCloseFlags(bar, before, next);
    if (newLine_) chooseLineEnd(p, finishedPages());
    showTimeSignature(bar);
    bar.drawLabel(rows_, defaultKey_, before);
    showLabel(bar, before, firstOfLine);
    markHeaderCells(bar);
    placeOnLine(p, bar, before, next);
    lineWidth_ += bar.width;
    lineDuration_ += bar.contentLength;
    total_ += bar.contentLength;
    if (newLine_ && next != nullptr) closeLine(p, false);
    before = &bar;
  }
  if (!settled_) closeLine(barCount_ - 1, true);
  r_.linkPageTimes();
  recordPass();
  return clampToInt(total_);
}

// ---- Pages ----

void LayoutPass::startPageValues(bool withHeightAndLimit) {
  const int pageNumber = finishedPages() + 1;
  const int unitsPerInch = r_.appState != nullptr ? r_.appState->uiScaleBase : 240;
  const AreaRecord fallback(0.0f, 0.0f, kDefaultMarginMm, kDefaultMarginMm, kDefaultMarginMm,
                            kDefaultMarginMm);
  const AreaRecord& area = r_.pageArea != nullptr ? *r_.pageArea : fallback;
  const AreaRecord::Margins m = area.findSubArea(pageNumber, unitsPerInch);
  r_.marginLeft = m[0];
  r_.marginRight = m[1];
  r_.marginTop = m[2];
  r_.marginBottom = m[3];
  contentWidth_ = r_.pageWidth - r_.marginLeft - r_.marginRight;
  if (!withHeightAndLimit) return;
  contentHeight_ = (r_.pageHeight - r_.marginTop - r_.marginBottom) * heightScale_;
  linesPerPage_ = r_.indexTable != nullptr ? r_.indexTable->lookupValue(finishedPages(), kPageEntryKey) : -1;
}

void LayoutPass::finishPage() {
  r_.pages.push_back(std::move(page_));
  page_ = LayoutLineList();
}

// ---- Header rows ----

void LayoutPass::applyRowListBlock() {
  TextBlockList* blocks = r_.textBlocks;
  if (blocks == nullptr || r_.settings == nullptr) return;
  blocks->indexSpecialBlocks();
  TextBlock* block = blocks->findByName(texts::kRowListBlockName);
  if (block == nullptr) return;
  Text values = r_.settings->listedItemText([this](std::int64_t id) -> std::optional<Text> {
    const ItemRecord* row = rows_.findItemById(id);
    if (row == nullptr) return std::nullopt;
    return row->name;
  });
  values += texts::kRowListSettingsSuffix;
  block->applySettings(values);
}

float LayoutPass::headerBlockHeight(TextBlock& block) const {
  const bool measureFont = r_.settings != nullptr && r_.settings->measuresHeaderFonts();
  if (!measureFont || r_.hub == nullptr) return block.height + block.spacing;
  r_.hub->pushFont(block.fontSpec, block.fontSize);
  return block.nudgeHeight() + static_cast<float>(r_.hub->getFontHeight());
}

void LayoutPass::placeHeaderRows() {
  y_ = 0.0f;
  TextBlockList* blocks = r_.textBlocks;
  if (blocks == nullptr || blocks->size() == 0) return;
  int last = blocks->size() - 1;
  while (last > 0 && blocks->at(last)->anchorId != 0) --last;
  if (last == 0) return;

  int rowStart = -1;
  float rowHeight = 0.0f;
  float rowX = 0.0f;
  for (int i = 0; i <= last; ++i) {
    TextBlock& block = *blocks->at(i);
    if (block.anchorId != 0) continue;
    if (rowStart == -1) rowStart = i;
    rowHeight = std::max(rowHeight, headerBlockHeight(block));
    float x = rowX;
    switch (block.alignment) {
      case kAlignLeft:
        x = 0.0f;
        break;
      case kAlignCentre:
        x = (contentWidth_ - block.width) / 2.0f;
        break;
      case kAlignRight:
        x = contentWidth_ - block.width;
        break;
      case kAlignKeep:
        continue;
      default:
        break;
    }
    block.x = x;
    block.y = y_;
    if (i != last && block.rowEnd != 1 && x + block.width < contentWidth_) {
      rowX = x + block.width;
      continue;
    }
    if (y_ + rowHeight > contentHeight_) {
      page_.usedHeight = y_;
      finishPage();
      for (int k = rowStart; k <= i; ++k) {
        if (blocks->at(k)->anchorId == 0) blocks->at(k)->y = 0.0f;
      }
      y_ = 0.0f;
    }
    auto line = std::make_shared<LayoutLine>(LayoutLine::kHeaderLineKey);
    line->isTextLine = 1;
    line->firstIndex = rowStart;
    line->lastIndex = i;
    line->height = rowHeight;
    line->top = y_;
    page_.addLine(std::move(line));
    y_ += rowHeight;
    rowStart = -1;
    rowHeight = 0.0f;
    rowX = 0.0f;
  }
}

// ---- The bar loop ----

void LayoutPass::settleBarsPerLine() {
  r_.barsPerLine = -1;
  if (r_.settings == nullptr) return;
  const TextView text = r_.settings->barsPerLineText();
  if (TextHelpers::isInteger(text)) {
    // Exact: only A4 portrait takes a plain count.
    if (r_.paperWidthMm == 210.0f && r_.paperHeightMm == 297.0f) {
      r_.barsPerLine = TextHelpers::integerValue(text).value_or(-1);
    }
    return;
  }
  const Text key = numbers::formatFloat(r_.paperWidthMm) + texts::kPaperKeySeparator +
                   numbers::formatFloat(r_.paperHeightMm);
  r_.barsPerLine = TextHelpers::integerValue(TextHelpers::getListParam(text, key)).value_or(-1);
}

void LayoutPass::numberBar(ElementOps& bar, const ElementOps* before) {
  if (bar.showNumber == 1) {
    std::int64_t number = r_.barNumber;
    if (before != nullptr && before->restCount > 0) number += before->restCount - 1;
    number += 1;
    const TextView text = bar.numberText;
    if (!text.empty()) {
      if (text.find(u'+') != TextView::npos) {
        if (const auto add = saturatedInteger(withoutChar(text, u'+'))) number += *add;
      } else if (text.find(u'-') != TextView::npos) {
        if (const auto sub = saturatedInteger(withoutChar(text, u'-'))) number -= *sub;
      } else if (const auto set = saturatedInteger(text)) {
        number = *set;
      }
    }
    r_.barNumber = clampToInt(number);
    bar.barNumber = r_.barNumber;
  } else {
    bar.barNumber = -1;
  }
  if (bar.countSecond == 1) {
    ++sectionCount_;
    bar.secondNumber = sectionCount_;
  } else {
    bar.secondNumber = -1;
  }
  bar.nameColumn = 0.0f;
}

// A cell without a clef of its own takes over the clef of the bar before (the first bar
// the row's) in inheritHeaders, and a cell without a key the bar's key (drawLabel), after
// its bar was measured: a new cell, or one whose bar before changed its clef, had its staff
// heads read under another clef and key, and heads below the staff lost their signs. Such a
// bar is measured again under the clef and key it will take over, before anything reads
// it, so that one pass gives the final signs and widths.
void LayoutPass::measureUnderCarriedClefsAndKeys() {
  std::vector<std::uint64_t>& carriedOut = r_.carriedOut_;
  std::vector<int>& keySource = r_.keySource_;
  const int known = static_cast<int>(carriedOut.size());
  const int from = partial_ ? std::min(firstChanged_, barCount_) : 0;
  std::vector<Text> carried;
  // The bar whose key is in force, -1 for the default key.
  int source = -1;
  if (from > 0) {
    // The bar before is as the last pass left it: its header texts are the clefs in force.
    const ElementOps& before = *reader_.getPart(from - 1);
    for (const auto& cell : before.cells) carried.push_back(cell->headerText);
    source = keySource[static_cast<std::size_t>(from - 1)];
  }
  const ElementOps* sourceBar = source >= 0 ? reader_.getPart(source) : nullptr;
  Text keyBefore = sourceBar != nullptr ? sourceBar->label.keyName : defaultKey_;
  carriedOut.resize(static_cast<std::size_t>(barCount_));
  keySource.resize(static_cast<std::size_t>(barCount_));
  std::vector<Text> inForce;
  for (int b = from; b < barCount_; ++b) {
    ElementOps& bar = *reader_.getPart(b);
    const int cellCount = bar.cellCount();
    inForce.assign(static_cast<std::size_t>(cellCount), Text());
    // What drawLabel will give the bar and its cells without a key.
    const Text barKey = bar.label.keyName.empty() ? keyBefore : bar.label.keyName;
    bool stale = false;
    for (int i = 0; i < cellCount; ++i) {
      const ElementRecord& cell = *bar.getRecord(i);
      const ItemRecord* row = rows_.getItem(i);
      const auto slot = static_cast<std::size_t>(i);
      // What inheritHeaders will give the cell.
      if (b == 0) {
        inForce[slot] = cell.headerText.empty() && row != nullptr ? row->clef : cell.headerText;
      } else if (slot < carried.size() && cell.getHeaderText(ElementRecord::kClefItem).empty()) {
        inForce[slot] = carried[slot];
      } else {
        inForce[slot] = cell.headerText;
      }
      if (row == nullptr || row->type != ItemRecord::kStaffType) continue;
      const TextView key =
          cell.extraText.empty() ? TextView(barKey) : ElementRecord::secondField(cell.extraText);
      if (cell.measuredClef != inForce[slot] || cell.measuredKey != key) stale = true;
    }
    if (stale && bar.skipLayout != 1) {
      const Text settled = numbers::formatInt(bar.label.position) + texts::kKeyListSeparator + barKey;
      for (int i = 0; i < cellCount; ++i) {
        ElementRecord& cell = *bar.getRecord(i);
        cell.headerText = inForce[static_cast<std::size_t>(i)];
        if (cell.extraText.empty()) cell.extraText = settled;
      }
      // Leaves each header text as every bar layout does; inheritHeaders carries it over again.
      bar.layout(rows_);
      firstChanged_ = std::min(firstChanged_, b);
      lastChanged_ = std::max(lastChanged_, b);
    }
    ValueDigest out;
    for (const Text& clef : inForce) out.add(TextView(clef));
    out.add(TextView(barKey));
    const int nextSource = bar.label.keyName.empty() ? source : b;
    const auto at = static_cast<std::size_t>(b);
    // Past the changes, a bar that carries out what it carried out in the last pass leaves
    // every later bar as that pass left it.
    if (partial_ && b > lastChanged_ && b < known && carriedOut[at] == out.value() &&
        keySource[at] == nextSource)
      break;
    carriedOut[at] = out.value();
    keySource[at] = nextSource;
    source = nextSource;
    std::swap(carried, inForce);
    keyBefore = barKey;
  }
}

// What the walks before the bar loop read besides the bars: when it differs from the last
// pass's, they go through every bar.
std::uint64_t LayoutPass::walkKey() const {
  ValueDigest d;
  d.add(labelText_);
  d.add(rows_.itemCount());
  if (rows_.appState != nullptr && rows_.appState->documentSettings != nullptr) {
    d.add(TextView(rows_.appState->documentSettings->shownRows));
  }
  if (r_.appState != nullptr) d.add(TextView(r_.appState->currentLayoutKey.get()));
  for (int i = 0; i < rows_.itemCount(); ++i) {
    const ItemRecord& row = *rows_.getItem(i);
    d.add(static_cast<std::uint64_t>(row.id));
    d.add(static_cast<std::uint64_t>(row.groupId));
    d.add(row.type);
    d.add(row.kind);
    d.add(TextView(row.clef));
  }
  return d.value();
}

void LayoutPass::findChangedBars() {
  const std::vector<std::int64_t>& serials = r_.passSerials_;
  const int known = static_cast<int>(serials.size());
  const BarChangeRange changes = reader_.takeChanges();
  if (!changes.reordered && known == barCount_) {
    // The bars report their changes: none is looked at.
    firstChanged_ = std::min(changes.first, barCount_);
    lastChanged_ = std::min(changes.last, barCount_ - 1);
  } else {
    // Bars came or went: each is compared with the last pass's bar at its place.
    firstChanged_ = std::min(known, barCount_);
    lastChanged_ = known == barCount_ ? -1 : barCount_ - 1;
    for (int b = 0; b < barCount_; ++b) {
      const ElementOps& bar = *reader_.getPart(b);
      if (bar.relaidOut || b >= known || serials[static_cast<std::size_t>(b)] != bar.serial) {
        firstChanged_ = std::min(firstChanged_, b);
        lastChanged_ = std::max(lastChanged_, b);
      }
    }
  }
  walkKey_ = walkKey();
  partial_ = !r_.lineStarts_.empty() && walkKey_ == r_.walkKey_ &&
             r_.carriedOut_.size() == static_cast<std::size_t>(known) &&
             r_.keySource_.size() == static_cast<std::size_t>(known) &&
             r_.firstNamedBar_.size() == static_cast<std::size_t>(rows_.itemCount());
}

namespace {

bool namesRow(const ElementOps& bar, int row) {
  const ElementRecord* cell = bar.getRecord(row);
  if (cell == nullptr) return false;
  const ElementPainter* item = cell->nameItem();
  return item != nullptr && !item->nameText.empty();
}

}  // namespace

void LayoutPass::prepareRows() {
  const int from = partial_ ? firstChanged_ : 0;
  const int to = partial_ ? lastChanged_ : barCount_ - 1;
  // Read again for the bars changed since the last pass, before anything asks.
  for (int b = from; b <= to; ++b) {
    ElementOps& bar = *reader_.getPart(b);
    for (const auto& cell : bar.cells) cell->noteHeaderPresence(bar.relaidOut);
  }
  const auto firstNaming = [&](int row, int first, int last) {
    for (int b = first; b <= last; ++b) {
      if (namesRow(*reader_.getPart(b), row)) return b;
    }
    return -1;
  };
  std::vector<int>& named = r_.firstNamedBar_;
  named.resize(static_cast<std::size_t>(rows_.itemCount()), -1);
  std::vector<int> namingBars;
  for (int i = 0; i < rows_.itemCount(); ++i) {
    int& first = named[static_cast<std::size_t>(i)];
    if (!partial_) {
      first = firstNaming(i, 0, barCount_ - 1);
    } else if (first < 0 || first >= firstChanged_) {
      // The bars before the changes name the row as before; those after, as before unless
      // the first naming bar was among the changed ones.
      const bool namedInChanges = first >= firstChanged_ && (first <= lastChanged_ || first >= barCount_);
      const int changed = firstNaming(i, firstChanged_, lastChanged_);
      if (changed >= 0) {
        first = changed;
      } else if (namedInChanges) {
        first = firstNaming(i, lastChanged_ + 1, barCount_ - 1);
      }
    }
    if (first >= 0) namingBars.push_back(first);
  }
  std::sort(namingBars.begin(), namingBars.end());
  namingBars.erase(std::unique(namingBars.begin(), namingBars.end()), namingBars.end());
  // Only the bars that name a row first: each row takes the first of them that names it.
  auto& barCells = r_.barCells_;
  barCells.resize(namingBars.size());
  for (std::size_t k = 0; k < namingBars.size(); ++k) {
    barCells[k].clear();
    for (const auto& cell : reader_.getPart(namingBars[k])->cells) barCells[k].push_back(cell.get());
  }
  rows_.prepareLayout(barCells);
}

void LayoutPass::inheritHeaders(ElementOps& bar, const ElementOps* before) {
  bool inherited = false;
  bool changed = false;
  for (int i = 0; i < bar.cellCount(); ++i) {
    ElementRecord& cell = *bar.getRecord(i);
    if (before != nullptr) {
      const ElementRecord* carried = before->getRecord(i);
      if (carried == nullptr) continue;
      if (cell.hasClefText()) {
        changed = changed || cell.headerText != carried->headerText;
      } else {
        cell.headerText = carried->headerText;
        inherited = true;
      }
    } else if (cell.headerText.empty()) {
      if (const ItemRecord* row = rows_.getItem(i)) cell.headerText = row->clef;
      inherited = true;
      changed = true;
    }
  }
  if (inherited) bar.measureRows(rows_, false);
  if (changed) bar.nameColumn = bar.rowNameWidth;
}

void LayoutPass::setOpenCloseFlags(ElementOps& bar, ElementOps* before, const ElementOps* next) {
  for (int i = 0; i < bar.cellCount() && i < rows_.itemCount(); ++i) {
    const ItemRecord& row = *rows_.getItem(i);
    ElementRecord& cell = *bar.getRecord(i);
    setOpen(cell, false);
    setClose(cell, false);
    if (row.kind == ItemRecord::kHeadKind) {
      setOpen(cell, true);
      setClose(cell, true);
    } else if (row.type == ItemRecord::kNumberedType && row.kind == ItemRecord::kAttachedKind) {
      if (!cell.isEmpty) {
        setOpen(cell, true);
        const ElementRecord* after = next != nullptr ? next->getRecord(i) : nullptr;
        if (after != nullptr && !after->isEmpty) setClose(cell, true);
      }
    } else if (row.kind == ItemRecord::kSubRowKind) {
      if (before != nullptr) {
        ElementRecord* carried = before->getRecord(i);
        if (continuesInto(carried, cell)) {
          setClose(*carried, true);
          setOpen(cell, true);
        }
      } else {
        setOpen(cell, true);
      }
      if (next == nullptr && !cell.layoutFlag) setClose(cell, true);
    }
  }
}

void LayoutPass::chooseLineEnd(int p, int pageCount) {
  if (r_.barsPerLine > 0) {
    r_.applyFixedLineBreak(r_.barsPerLine, p);
  } else if (r_.applyStoredLineBreak(pageCount, r_.lineKey, p) < 0) {
    r_.balanceLineBreaks(contentWidth_, p);
  }
}

void LayoutPass::showTimeSignature(ElementOps& bar) {
  if (bar.timeSignature.text == runningTimeSignature_ && bar.timeSignature.number != kAlwaysShownNumber) {
    bar.timeSignatureColumn = 0.0f;
  } else {
    bar.timeSignatureColumn = bar.timeSignatureWidth;
    runningTimeSignature_ = bar.timeSignature.text;
  }
}

// The bar drawing draws keys and time signatures only in cells marked for them: every cell
// of a bar that the pass gives a time-signature or key column.
void LayoutPass::markHeaderCells(ElementOps& bar) {
  const bool shows = bar.timeSignatureColumn > 0.0f || bar.labelWidth != 0.0f || bar.labelWidthSecond > 0.0f;
  for (int i = 0; i < bar.cellCount(); ++i) bar.getRecord(i)->headerFlag = shows;
}

void LayoutPass::showLabel(ElementOps& bar, const ElementOps* before, bool firstOfLine) {
  LabelBlock& label = bar.label;
  label.oldKeys = before != nullptr ? before->label.keys : runningLabel_;
  bar.labelWidth = 0.0f;
  bar.labelWidthSecond = 0.0f;
  const bool alwaysShown = typeMinus3_ && firstOfLine;
  if (label.keys.empty() || (!alwaysShown && label.keys == runningLabel_)) {
    label.keys = runningLabel_;
    return;
  }
  if (label.mode != LabelBlock::kBeforeContent) {
    bar.labelWidthSecond = label.lineHeight;
  } else {
    bar.labelWidth = label.offset + label.width;
  }
  runningLabel_ = label.keys;
}

void LayoutPass::placeOnLine(int p, ElementOps& bar, ElementOps* before, const ElementOps* next) {
  int position = pos_ + 1;
  if (bar.lineMode == kRestartAtZero) position = 0;
  if (bar.lineMode == kRestartOutside) position = -1;
  bar.linePosition = position;
  pos_ = position == 0 ? pos_ + 2 : pos_ + 1;

  bar.openingGroup.effectiveStyle = bar.openingGroup.barStyle;
  bar.closingGroup.effectiveStyle = bar.closingGroup.barStyle;
  if (position == 0) {
    restartBar_ = p;
    if (headRows_ > 1 && bar.openingGroup.barStyle == 0) {
      bar.openingGroup.effectiveStyle = kOpenGroupStyle;
      if (before != nullptr && !before->endsLine) before->closingGroup.effectiveStyle = 0;
      openGroup_ = &bar.openingGroup;
    } else {
      openGroup_ = nullptr;
    }
  }

  if (next != nullptr) {
    if (bar.closingGroup.effectiveStyle == 0 && next->openingGroup.barStyle == 0) {
      bar.closingGroup.effectiveStyle = kPlainStyle;
    }
  } else if (bar.closingGroup.effectiveStyle == 0) {
    bar.closingGroup.effectiveStyle = kPlainStyle;
  }

  const bool joined = before != nullptr && before->closingGroup.effectiveStyle == kJoinedStyle;
  bar.leadGap = joined ? 0.0f : bar.standardLeadGap;
  bar.updateWidth();

  // The next bar's width is worked out again when its turn comes; only its own values
  // count, so it is not measured here ahead of time.
  if (next != nullptr && bar.endsLine) {
    if (bar.closingGroup.effectiveStyle == 0) {
      bar.closingGroup.effectiveStyle = kPlainStyle;
      bar.updateWidth();
    }
    newLine_ = true;
    pos_ = -1;
  } else {
    newLine_ = false;
  }
}

// ---- Closing lines ----

Text LayoutPass::passInputsOf(int first, int last) const {
  ValueDigest d;
  for (int b = first; b <= last; ++b) {
    const ElementOps* bar = reader_.getPart(b);
    if (bar == nullptr) break;
    d.add(bar->barNumber);
    d.add(bar->secondNumber);
    d.add(bar->linePosition);
    d.add(bar->endsLine ? 1 : 0);
    d.add(bar->nameColumn);
    d.add(bar->leadGap);
    d.add(bar->timeSignatureColumn);
    d.add(bar->labelWidth);
    d.add(bar->labelWidthSecond);
    d.add(bar->width);
    d.add(bar->openingGroup.effectiveStyle);
    d.add(bar->closingGroup.effectiveStyle);
    d.add(TextView(bar->label.keys));
    d.add(TextView(bar->label.oldKeys));
    for (const auto& cell : bar->cells) {
      d.add(TextView(cell->headerText));
      d.add(cell->layoutWordA);
      d.add(cell->layoutWordB);
    }
  }
  Text out(1, texts::kPassInputsMarker);
  out += numbers::formatInt(static_cast<std::int64_t>(d.value()));
  return out;
}

void LayoutPass::closeLine(int last, bool lastLine) {
  ++r_.passedLines_;
  if (!starts_.empty()) starts_.back().lastBar = last;
  const Text passInputs = passInputsOf(first_, last);
  std::shared_ptr<LayoutLine> line = r_.takeLine(r_.lineKey, first_, last, y_, previous_.get(), passInputs);
  ElementOps* firstBar = reader_.getPart(first_);
  float bottom = 0.0f;
  float columns = 0.0f;
  if (line->dirty) {
    ++r_.measuredLines_;
    line->isTextLine = 0;
    bottom = r_.measureLine(y_, first_, last, r_.lineKey, *line, previous_.get());
    columns = r_.placeColumns(lineWidth_, y_, *line);
    line->bottom = bottom;
    line->columnWidth = columns;
    line->firstBarHeaderWidth = firstBar != nullptr ? firstBar->nameColumn : 0.0f;
    const LinePainterSlot* shown = line->slot(line->firstVisibleRow);
    line->measuredSpacing = {.topSpacing = line->topSpacing,
                             .height = line->height,
                             .groupSpacing = shown != nullptr ? shown->groupSpacing : 0.0f};
  } else {
    bottom = line->bottom;
    columns = line->columnWidth;
    if (firstBar != nullptr) firstBar->nameColumn = line->firstBarHeaderWidth;
    // A line moved to a new page in the last pass starts from its measured spacing.
    line->topSpacing = line->measuredSpacing.topSpacing;
    line->height = line->measuredSpacing.height;
    if (LinePainterSlot* shown = line->slot(line->firstVisibleRow)) {
      shown->groupSpacing = line->measuredSpacing.groupSpacing;
    }
  }
  r_.placeLineLabels(first_, last, r_.lineKey, *line, previous_.get());

  bool pageBreak = false;
  if (lastLine) {
    pageBreak = bottom > contentHeight_ || pageBreakPending_;
  } else {
    if (bottom > contentHeight_ && !pageBreakPending_ && lastPageCode4_ < last) pageBreakPending_ = true;
    if (linesPerPage_ > 0) pageBreakPending_ = page_.countUnmarkedLines() >= linesPerPage_;
    pageBreak = pageBreakPending_;
  }
  if (pageBreak) {
    page_.usedHeight = y_;
    finishPage();
    startPageValues(!lastLine);
    const float oldY = y_;
    y_ = r_.refitLineOnNewPage(*line) + (bottom - oldY);
    pageBreakPending_ = breakCode(last) == kLastPageBreakCode;
  } else {
    y_ = bottom;
    pageBreakPending_ = breakCode(last) == kPageBreakCode || breakCode(last) == kLastPageBreakCode;
  }

  if (openGroup_ != nullptr && line->headRowCount == 1) {
    if (openGroup_->effectiveStyle == kOpenGroupStyle) openGroup_->effectiveStyle = 0;
    openGroup_ = nullptr;
  }

  const float free = contentWidth_ - (columns + lineWidth_);
  line->spread = ratioOrZero(free, lineDuration_);
  if (lastLine) {
    const bool justify = r_.settings != nullptr && r_.settings->justifyLastLine();
    const float freeFraction = ratioOrZero(free, contentWidth_);
    if (static_cast<double>(freeFraction) > kLastLineFreeFraction && !justify) {
      line->spread = ratioOrZero(line->indent + line->headerWidthSum, lineDuration_);
    }
  }
  line->duration = clampToInt(lineDuration_);
  line->endTime = clampToInt(total_);
  line->restartBar = restartBar_;
  page_.addLine(line);
  r_.lineKey += 1;
  if (lastLine) {
    page_.usedHeight = y_;
    finishPage();
    return;
  }
  first_ = last + 1;
  lineDuration_ = 0;
  lineWidth_ = 0.0f;
  previous_ = std::move(line);
}

// ---- Taking over lines from the pass before ----

// Everything the pass reads besides the bars, the selection and the pages' lines: when it
// differs from the last pass's, no line is taken over. Changes to a row's properties, the
// settings or the paper also empty the line starts (PageRenderer::invalidateLines).
std::uint64_t LayoutPass::passKey() const {
  ValueDigest d;
  d.add(TextView(runningTimeSignature_));
  d.add(labelText_);
  d.add(heightScale_);
  d.add(r_.scale);
  d.add(typeMinus3_ ? 1 : 0);
  d.add(headRows_);
  d.add(lastPageCode4_);
  d.add(r_.barsPerLine);
  d.add(r_.pageWidth);
  d.add(r_.pageHeight);
  d.add(r_.paperWidthMm);
  d.add(r_.paperHeightMm);
  d.add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(r_.pageArea)));
  d.add(r_.appState != nullptr ? r_.appState->uiScaleBase : 0);
  // Where the header rows left the first page of bars.
  d.add(y_);
  d.add(finishedPages());
  d.add(static_cast<int>(page_.lines.size()));
  d.add(contentWidth_);
  d.add(contentHeight_);
  d.add(linesPerPage_);
  if (const DocumentSettings* settings = r_.settings) {
    d.add(settings->labelMode());
    d.add(settings->justifyLastLine() ? 1 : 0);
    d.add(settings->keepFirstSpacing() ? 1 : 0);
    d.add(settings->lineFillPercent());
  }
  d.add(rows_.itemCount());
  d.add(rows_.filterActive ? 1 : 0);
  d.add(rows_.labelGap);
  for (int i = 0; i < rows_.itemCount(); ++i) {
    const ItemRecord& row = *rows_.getItem(i);
    d.add(static_cast<std::uint64_t>(row.id));
    d.add(row.type);
    d.add(row.kind);
    d.add(static_cast<std::uint64_t>(row.groupId));
    d.add(TextView(row.name));
    d.add(TextView(row.clef));
  }
  if (const TextBlockList* blocks = r_.textBlocks) {
    for (int i = 0; i < blocks->size(); ++i) {
      const TextBlock& block = *blocks->at(i);
      d.add(static_cast<std::uint64_t>(block.anchorId));
      d.add(TextView(block.name));
      d.add(TextView(block.mainText));
      d.add(TextView(block.secondText));
      d.add(TextView(block.fontSpec));
      d.add(block.fontSize);
      d.add(block.width);
      d.add(block.height);
    }
  }
  if (const IndexTable* index = r_.indexTable) {
    for (const IndexEntry* entry : index->currentGroup()) {
      d.add(entry->groupValue);
      d.add(entry->lineKey);
      d.add(entry->count);
      d.add(TextView(entry->pieceText));
      d.add(TextView(entry->numberText));
    }
  }
  return d.value();
}

void LayoutPass::findChanges() {
  key_ = passKey();
  if (const SelectionList* selection = r_.selection) {
    if (const PositionRecord* anchor = selection->getAnchor()) anchor_ = {anchor->barIndex, anchor->rowIndex};
  }
  // A bar that clears the line ends before it reaches back over lines already closed.
  const bool clearsBack = r_.clearBackBars_ > 0;
  canTakeOver_ = !r_.lineStarts_.empty() && key_ == r_.passKey_ && !clearsBack;
}

std::size_t LayoutPass::linesToTakeOver(const std::vector<LineStart>& old) {
  if (old.size() < 2) return 0;
  // A line is taken over when it and the next line's first bar, which its last bar looks at,
  // come before the first change: a prefix of the lines, in bar order.
  const auto last = old.end() - 1;
  std::size_t count = static_cast<std::size_t>(std::partition_point(old.begin(), last,
                                                                    [&](const LineStart& line) {
                                                                      return line.lastBar >= line.bar &&
                                                                             line.lastBar + 1 < firstChanged_;
                                                                    }) -
                                               old.begin());
  // The selected row shows in the line that holds the anchor.
  if (anchor_ != r_.passAnchor_) {
    for (const int anchorBar : {anchor_[0], r_.passAnchor_[0]}) {
      const auto end = old.begin() + static_cast<std::ptrdiff_t>(count);
      const auto holder = std::partition_point(
          old.begin(), end, [&](const LineStart& line) { return line.lastBar < anchorBar; });
      if (holder != end && holder->bar <= anchorBar) count = static_cast<std::size_t>(holder - old.begin());
    }
  }
  // Line breaking looks ahead to the next break code or the score's end: with a break code or a
  // width changed, the lines whose look-ahead reaches the changes end where they ended only if
  // breaking them again says so.
  if (r_.breakInputsChanged_) {
    const auto reaching = std::partition_point(
        old.begin(), old.begin() + static_cast<std::ptrdiff_t>(count), [&](const LineStart& line) {
          return r_.nextCodedBar_[static_cast<std::size_t>(line.bar)] < firstChanged_;
        });
    for (auto it = reaching; it != old.begin() + static_cast<std::ptrdiff_t>(count); ++it) {
      if (!endsAsBefore(*it)) {
        count = static_cast<std::size_t>(it - old.begin());
        break;
      }
    }
  }
  // The next line's page must be one of the last pass's pages.
  while (count > 0) {
    const LineStart& next = old[count];
    if (next.pageCount < static_cast<int>(oldPages_.size()) &&
        next.linesOnPage <=
            static_cast<int>(oldPages_[static_cast<std::size_t>(next.pageCount)].lines.size()))
      break;
    --count;
  }
  return count;
}

int LayoutPass::takeOverLines() {
  starts_.clear();
  std::vector<LineStart>& old = r_.lineStarts_;
  if (!canTakeOver_) {
    old.clear();
    return 0;
  }
  // Checking a line's end sets these as they were at its start; no line taken over, the
  // pass starts from its own.
  const float ownContentWidth = contentWidth_;
  const int ownLineKey = r_.lineKey;
  resume_ = linesToTakeOver(old);
  oldStarts_ = std::move(old);
  old.clear();
  if (resume_ == 0) {
    contentWidth_ = ownContentWidth;
    r_.lineKey = ownLineKey;
    return 0;
  }
  resumeAt(oldStarts_[resume_]);
  return oldStarts_[resume_].bar;
}

bool LayoutPass::endsAsBefore(const LineStart& start) {
  contentWidth_ = start.contentWidth;
  r_.lineKey = start.lineKey;
  const bool balanced =
      r_.barsPerLine <= 0 &&
      (r_.indexTable == nullptr || r_.indexTable->lookupValue(start.pageCount, start.lineKey) < 0);
  if (balanced) {
    // Worked out from the widths alone, without marking the bars.
    if (const std::optional<int> end = r_.balancedLineEnd(start.contentWidth, start.bar)) {
      return *end == start.lastBar;
    }
  }
  chooseLineEnd(start.bar, start.pageCount);
  for (int b = start.bar; b < start.lastBar; ++b) {
    if (reader_.getPart(b)->endsLine) return false;
  }
  return reader_.getPart(start.lastBar)->endsLine;
}

void LayoutPass::resumeAt(const LineStart& start) {
  // The pages the header rows filled are this pass's; the rest up to the line's page are
  // the last pass's, as a new pass makes them: not drawn.
  for (std::size_t k = r_.pages.size(); k < static_cast<std::size_t>(start.pageCount); ++k) {
    LayoutLineList& page = oldPages_[k];
    page.box.reset();
    page.hitBoxes.clear();
    r_.pages.push_back(std::move(page));
  }
  page_ = LayoutLineList();
  const LayoutLineList& linePage = oldPages_[static_cast<std::size_t>(start.pageCount)];
  for (int k = 0; k < start.linesOnPage; ++k) page_.addLine(linePage.lines[static_cast<std::size_t>(k)]);

  first_ = start.bar;
  lineWidth_ = 0.0f;
  lineDuration_ = 0;
  total_ = start.total;
  pos_ = start.position;
  newLine_ = true;
  restartBar_ = start.restartBar;
  openGroup_ = nullptr;
  if (ElementOps* restart = reader_.getPart(start.restartBar); start.groupOpen && restart != nullptr) {
    // Still open: no line since the restart has closed it.
    openGroup_ = &restart->openingGroup;
    openGroup_->effectiveStyle = kOpenGroupStyle;
  }
  y_ = start.y;
  pageBreakPending_ = start.pageBreakPending;
  contentWidth_ = start.contentWidth;
  contentHeight_ = start.contentHeight;
  linesPerPage_ = start.linesPerPage;
  r_.marginLeft = start.margins[0];
  r_.marginRight = start.margins[1];
  r_.marginTop = start.margins[2];
  r_.marginBottom = start.margins[3];
  runningTimeSignature_ = start.runningTimeSignature;
  runningLabel_ = start.runningLabel;
  previous_ = start.previous;
  sectionCount_ = start.sectionCount;
  r_.barNumber = start.barNumber;
  r_.lineKey = start.lineKey;
}

LineStart LayoutPass::lineStartAt(int p, const ElementOps* before) const {
  return {.bar = p,
          .lastBar = -1,
          .lineKey = r_.lineKey,
          .barNumber = r_.barNumber,
          .sectionCount = sectionCount_,
          .position = pos_,
          .restartBar = restartBar_,
          .groupOpen = openGroup_ != nullptr,
          .total = total_,
          .y = y_,
          .pageBreakPending = pageBreakPending_,
          .pageCount = finishedPages(),
          .linesOnPage = static_cast<int>(page_.lines.size()),
          .contentWidth = contentWidth_,
          .contentHeight = contentHeight_,
          .linesPerPage = linesPerPage_,
          .margins = {r_.marginLeft, r_.marginRight, r_.marginTop, r_.marginBottom},
          .runningTimeSignature = runningTimeSignature_,
          .runningLabel = runningLabel_,
          .previous = previous_,
          .carried = carriedInto(p, before)};
}

// What a line's first bar reads from the bar before it, and its measuring and labels from
// the line before.
std::uint64_t LayoutPass::carriedInto(int p, const ElementOps* before) const {
  ValueDigest d;
  if (before != nullptr) {
    d.add(before->restCount);
    d.add(before->endsLine ? 1 : 0);
    d.add(before->closingGroup.effectiveStyle);
    d.add(TextView(before->label.keyName));
    d.add(TextView(before->label.keys));
    d.add(before->cellCount());
    for (const auto& cell : before->cells) {
      d.add(TextView(cell->headerText));
      d.add(TextView(cell->extraText));
      d.add(cell->isEmpty ? 1 : 0);
    }
  }
  if (previous_ != nullptr) {
    d.add(TextView(r_.outsideKeyOf(p, p - 1, previous_.get())));
    d.add(TextView(previous_->visibleRowList));
    d.add(previous_->slotCount());
  }
  return d.value();
}

bool LayoutPass::sameStart(const LineStart& a, const LineStart& b) {
  return a.bar == b.bar && a.lineKey == b.lineKey && a.barNumber == b.barNumber &&
         a.sectionCount == b.sectionCount && a.position == b.position && a.restartBar == b.restartBar &&
         a.groupOpen == b.groupOpen && a.y == b.y && a.pageBreakPending == b.pageBreakPending &&
         a.pageCount == b.pageCount && a.linesOnPage == b.linesOnPage && a.contentWidth == b.contentWidth &&
         a.contentHeight == b.contentHeight && a.linesPerPage == b.linesPerPage && a.margins == b.margins &&
         a.runningTimeSignature == b.runningTimeSignature && a.runningLabel == b.runningLabel &&
         a.carried == b.carried;
}

bool LayoutPass::settleAt(const LineStart& now, ElementOps& bar, ElementOps* before) {
  if (!canTakeOver_ || resume_ >= oldStarts_.size() || now.bar <= lastChanged_) return false;
  // The selected row shows in the line that holds the anchor.
  if (anchor_ != r_.passAnchor_ && (anchor_[0] >= now.bar || r_.passAnchor_[0] >= now.bar)) return false;
  const auto at =
      std::lower_bound(oldStarts_.begin() + static_cast<std::ptrdiff_t>(resume_), oldStarts_.end(), now.bar,
                       [](const LineStart& s, int bar) { return s.bar < bar; });
  if (at == oldStarts_.end() || !sameStart(now, *at)) return false;
  // The durations before the line may have changed: the later lines' times move with them.
  const std::int64_t shift = total_ - at->total;
  const auto inInts = [](std::int64_t v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
  };
  if (!inInts(r_.passTotal_) || !inInts(r_.passTotal_ + shift)) return false;
  const std::size_t firstPage = static_cast<std::size_t>(at->pageCount);
  if (firstPage >= oldPages_.size() ||
      static_cast<std::size_t>(at->linesOnPage) > oldPages_[firstPage].lines.size())
    return false;

  closeCarriedCells(bar, before);
  // Only the lines' times change, and only when the durations before them did.
  const auto laterLines = [&](const auto& visit) {
    for (std::size_t k = firstPage; k < oldPages_.size(); ++k) {
      const std::vector<std::shared_ptr<LayoutLine>>& lines = oldPages_[k].lines;
      for (std::size_t i = k == firstPage ? static_cast<std::size_t>(at->linesOnPage) : 0; i < lines.size();
           ++i) {
        if (lines[i]->isTextLine == 0 && !visit(*lines[i])) return;
      }
    }
  };
  if (shift != 0) {
    laterLines([&](LayoutLine& line) {
      line.endTime = clampToInt(std::int64_t{line.endTime} + shift);
      return true;
    });
  }
  // The first later line with one head row closes the open group, as it did.
  if (openGroup_ != nullptr) {
    laterLines([&](const LayoutLine& line) {
      if (line.headRowCount != 1) return true;
      if (openGroup_->effectiveStyle == kOpenGroupStyle) openGroup_->effectiveStyle = 0;
      openGroup_ = nullptr;
      return false;
    });
  }
  // The rest of the line's page joins this pass's page; the later pages are taken whole, as a
  // new pass makes them: not drawn.
  LayoutLineList& linePage = oldPages_[firstPage];
  for (std::size_t i = static_cast<std::size_t>(at->linesOnPage); i < linePage.lines.size(); ++i)
    page_.addLine(linePage.lines[i]);
  page_.usedHeight = linePage.usedHeight;
  finishPage();
  for (std::size_t k = firstPage + 1; k < oldPages_.size(); ++k) {
    LayoutLineList& page = r_.pages.emplace_back(std::move(oldPages_[k]));
    page.box.reset();
    page.hitBoxes.clear();
    page.startTime = -1;
    page.endTime = page.lines.empty() ? -1 : page.lines.back()->endTime;
  }
  // The line starts from here on are the last pass's, after those this pass went through.
  const std::size_t atIndex = static_cast<std::size_t>(at - oldStarts_.begin());
  if (shift != 0) {
    for (std::size_t i = atIndex; i < oldStarts_.size(); ++i) oldStarts_[i].total += shift;
  }
  // The first taken-over line follows this pass's line.
  oldStarts_[atIndex].previous = previous_;
  const auto replaced = oldStarts_.begin() + static_cast<std::ptrdiff_t>(resume_);
  if (atIndex - resume_ == starts_.size()) {
    std::move(starts_.begin(), starts_.end(), replaced);
  } else {
    oldStarts_.erase(replaced, at);
    oldStarts_.insert(oldStarts_.begin() + static_cast<std::ptrdiff_t>(resume_),
                      std::make_move_iterator(starts_.begin()), std::make_move_iterator(starts_.end()));
  }
  starts_ = std::move(oldStarts_);
  total_ = r_.passTotal_ + shift;
  r_.barNumber = r_.passBarNumber_;
  r_.lineKey = r_.passLineKey_;
  settled_ = true;
  return true;
}

// What going through the bar would write into the bar before it: a sub-row running on
// closes there.
void LayoutPass::closeCarriedCells(ElementOps& bar, ElementOps* before) {
  if (before == nullptr) return;
  for (int i = 0; i < bar.cellCount() && i < rows_.itemCount(); ++i) {
    if (rows_.getItem(i)->kind != ItemRecord::kSubRowKind) continue;
    ElementRecord* carried = before->getRecord(i);
    if (continuesInto(carried, *bar.getRecord(i))) setClose(*carried, true);
  }
}

void LayoutPass::recordPass() {
  // The bars this pass laid out again lie in the lines it went through; a change outside
  // them stays for the next pass.
  const BarChangeRange during = reader_.takeChanges();
  if (during.reordered || during.first < firstChanged_ || during.last > lastChanged_) {
    for (const int b : {during.first, during.last}) {
      if (ElementOps* bar = reader_.getPart(b)) bar->markChanged();
    }
  }
  if (!settled_) {
    // The lines taken over, then those this pass went through to the end.
    oldStarts_.resize(resume_);
    oldStarts_.insert(oldStarts_.end(), std::make_move_iterator(starts_.begin()),
                      std::make_move_iterator(starts_.end()));
    starts_ = std::move(oldStarts_);
  }
  r_.lineStarts_ = std::move(starts_);
  // Only the changed bars can hold another serial than the last pass's.
  const bool sameCount = r_.passSerials_.size() == static_cast<std::size_t>(barCount_);
  r_.passSerials_.resize(static_cast<std::size_t>(barCount_));
  const int from = sameCount ? firstChanged_ : 0;
  const int to = sameCount ? std::min(lastChanged_, barCount_ - 1) : barCount_ - 1;
  for (int b = from; b <= to; ++b) r_.passSerials_[static_cast<std::size_t>(b)] = reader_.getPart(b)->serial;
  r_.walkKey_ = walkKey_;
  r_.passKey_ = key_;
  r_.passTotal_ = total_;
  r_.passBarNumber_ = r_.barNumber;
  r_.passLineKey_ = r_.lineKey;
  r_.passAnchor_ = anchor_;
}

}  // namespace vexnor
