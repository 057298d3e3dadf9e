// The document-level settings of the engine: the settings text, the page
// size with its margins, and the document text written from them.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/document_text_writer.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "layout/text_block.h"
#include "model/document_settings.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

// The index doubles as the position in doc_.docTexts; -1 marks a key that names none of the
// document texts, so callers test for >= 0.
int documentTextIndex(TextView key) {
  for (int i = 0; i < texts::kDocumentTextCount; ++i) {
    if (key == texts::kDocumentTextKeys[i]) return i;
  }
  return -1;
}

bool isPaperSize(float mm) { return std::isfinite(mm) && mm > 0.0f; }

}  // namespace

// Items take effect in text order, so a later item with the same key overrides an earlier one. The
// hold spans the whole text, and setPageArea takes it again further down, so holds have to nest.
void ScoreEngine::applySettingsText(TextView text, int sizeOverride) {
  const ModelLock::Hold hold = modelLock_.hold();
  for (const Text& item : TextHelpers::split(text, texts::kSettingsItemSeparator)) {
    if (item.empty()) continue;
    const std::size_t at = item.find(texts::kSettingsKeySeparator);
    const TextView key = TextView(item).substr(0, at);
    // The first separator splits the item, so the value may hold more of them. Without one, the
    // whole item is the key and the value falls back to the blank text below.
    TextView value = at == Text::npos ? TextView() : TextView(item).substr(at + 1);
    if (value.empty()) value = texts::kBlankText;
    applySettingsItem(key, value, sizeOverride);
    if (TextBlock* block = doc_.textBlocks.findByName(key)) block->templateText = Text(value);
  }
  // Run after the last item, so that it covers the templates just set as well as the blocks no
  // item named.
  for (int i = 0; i < doc_.textBlocks.size(); ++i) doc_.textBlocks.at(i)->applyDefaultSettings();
  markChanged();
}

Text ScoreEngine::settingsValue(TextView value) {
  Text out(value);
  // Line breaks, tabs and other units below the space turn into one space each, so the text keeps
  // its length.
  for (char16_t& c : out) {
    if (c < u' ') c = u' ';
  }
  return out;
}

void ScoreEngine::applySettingsItem(TextView key, TextView value, int sizeOverride) {
  if (const int index = documentTextIndex(key); index >= 0) {
    doc_.docTexts[static_cast<std::size_t>(index)] = Text(value);
    if (index != texts::kBarDefaultsIndex || doc_.root.getPartCount() == 0) return;
    std::array<Text, 2> items;
    // The second part is the time signature; a value with fewer than two parts takes the default
    // fraction.
    const int count = TextHelpers::splitOnChar(value, texts::kBarDefaultsSeparator, items, false);
    const Text timeSignature = count >= 2 ? items[1] : Text(texts::kDefaultFraction);
    doc_.root.applyBarPropertiesText(0, -1,
                                     Text(texts::kBarKeyTime) + texts::kListKeySeparator + timeSignature);
  } else if (key == texts::kBarDefaultsOnlyKey) {
    doc_.docTexts[texts::kBarDefaultsIndex] = Text(value);
  } else if (key == texts::kTimeSignatureAliasKey) {
    doc_.docTexts[texts::kTimeSignatureIndex] = Text(value);
  } else if (key == texts::kSettingsLineKey) {
    doc_.settingsTextCache = Text(value);
    doc_.settings.parse(sizeOverride, false, value);
  } else if (key == texts::kPageAreasKey) {
    doc_.areas.readText(value);
    // The areas are already read; without a paper size there is no area to look up and apply.
    if (doc_.paperWidthMm <= 0 || doc_.paperHeightMm <= 0) return;
    const AreaRecord& record = doc_.areas.getOrCreateArea(doc_.paperWidthMm, doc_.paperHeightMm);
    setPageAreaFromRecord(static_cast<float>(doc_.paperWidthMm), static_cast<float>(doc_.paperHeightMm),
                          record);
  }
}

// Slots fill in the order of the names, and an unknown name takes no slot: with the second of
// three names unknown, the third lands in out[1]. Slots past the last match keep what they held.
Text ScoreEngine::getTextFields(std::span<Text> out, TextView names) {
  const ModelLock::Hold hold = modelLock_.hold();
  std::size_t next = 0;
  for (const Text& name : TextHelpers::split(names, texts::kSettingsItemSeparator)) {
    if (next >= out.size()) break;
    if (const int index = documentTextIndex(name); index >= 0) {
      out[next++] = doc_.docTexts[static_cast<std::size_t>(index)];
    } else if (name == texts::kSettingsLineKey) {
      doc_.settingsTextCache = doc_.settings.toText();
      out[next++] = doc_.settingsTextCache;
    }
  }
  return out.empty() || next == 0 ? Text() : out[0];
}

void ScoreEngine::setPageArea(float widthMm, float heightMm, float left, float right, float top, float bottom,
                              int orientation) {
  const ModelLock::Hold hold = modelLock_.hold();
  // A size from a damaged document or a wrong command would make an empty or
  // endless page: the current paper stays.
  if (!isPaperSize(widthMm) || !isPaperSize(heightMm)) {
    // With no usable paper to fall back on, nothing changes. Otherwise the margins and the
    // orientation given still go to the current paper.
    if (doc_.paperWidthMm <= 0 || doc_.paperHeightMm <= 0) return;
    widthMm = static_cast<float>(doc_.paperWidthMm);
    heightMm = static_cast<float>(doc_.paperHeightMm);
  }
  if (orientation == kPortraitOrientation || orientation == kLandscapeOrientation) {
    const float smaller = std::min(widthMm, heightMm);
    const float larger = std::max(widthMm, heightMm);
    widthMm = orientation == kPortraitOrientation ? smaller : larger;
    heightMm = orientation == kPortraitOrientation ? larger : smaller;
  }
  const float unitsPerInch = static_cast<float>(appState_.uiScaleBase);
  pageWidth_ = numbers::toInt(widthMm / 25.4f * unitsPerInch);
  pageHeight_ = numbers::toInt(heightMm / 25.4f * unitsPerInch);
  // doc_ keeps whole millimetres, which select the area, the index group and the layout key: 215.9
  // becomes 216. The renderer gets the unrounded size further down.
  doc_.paperWidthMm = numbers::roundToInt(widthMm);
  doc_.paperHeightMm = numbers::roundToInt(heightMm);

  // Mode -10 is setZoom's truncated mode: it applies the shown percentage again without moving the
  // view offsets. It has to come before view().zoom is read for the renderer.
  setZoom(getDisplayScale(), -10, 0.0f, 0.0f);
  doc_.indexTable.selectGroup(doc_.paperWidthMm, doc_.paperHeightMm);

  AreaRecord& record = doc_.areas.getOrCreateArea(doc_.paperWidthMm, doc_.paperHeightMm);
  record.left = left;
  record.right = right;
  record.top = top;
  record.bottom = bottom;
  appState_.currentLayoutKey.set(numbers::formatInt(doc_.paperWidthMm) + texts::kPaperSizeSeparator +
                                 numbers::formatInt(doc_.paperHeightMm));

  doc_.renderer.zoomPercent = view().zoom;
  doc_.renderer.pageWidth = static_cast<float>(pageWidth_);
  doc_.renderer.pageHeight = static_cast<float>(pageHeight_);
  doc_.renderer.paperWidthMm = widthMm;
  doc_.renderer.paperHeightMm = heightMm;
  // The renderer keeps a pointer to the record, so the record has to stay in place in areas while
  // it is in use.
  doc_.renderer.pageArea = &record;
  markChanged();
}

void ScoreEngine::setPageAreaFromRecord(float widthMm, float heightMm, const AreaRecord& record) {
  // The record is one of areas' own, which setPageArea changes: copy first.
  const AreaRecord::Margins margins{record.left, record.right, record.top, record.bottom};
  setPageArea(widthMm, heightMm, margins[0], margins[1], margins[2], margins[3], 0);
}

Text ScoreEngine::serialiseState() {
  const ModelLock::Hold hold = modelLock_.hold();
  // The current rows go into the area of this paper first, because areas.toText() is taken for the
  // header right after; serialiseStateUtf8 keeps the same order.
  doc_.areas.storeRowList(doc_.paperWidthMm, doc_.paperHeightMm, doc_.rows);
  DocumentTextWriter::Header header{doc_.docTexts, doc_.settings.toText(), doc_.areas.toText(),
                                    doc_.paperWidthMm, doc_.paperHeightMm};
  return DocumentTextWriter::write(header, doc_.indexTable, doc_.textBlocks, doc_.rows, doc_.root);
}

std::string ScoreEngine::serialiseStateUtf8() {
  const ModelLock::Hold hold = modelLock_.hold();
  doc_.areas.storeRowList(doc_.paperWidthMm, doc_.paperHeightMm, doc_.rows);
  DocumentTextWriter::Header header{doc_.docTexts, doc_.settings.toText(), doc_.areas.toText(),
                                    doc_.paperWidthMm, doc_.paperHeightMm};
  return DocumentTextWriter::writeUtf8(header, doc_.indexTable, doc_.textBlocks, doc_.rows, doc_.root);
}

}  // namespace vexnor
