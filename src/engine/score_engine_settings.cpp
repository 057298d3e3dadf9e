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

int documentTextIndex(TextView key) {
  for (int i = 0; i < texts::kDocumentTextCount; ++i) {
    if (key == texts::kDocumentTextKeys[i]) return i;
  }
  return -1;
}

bool isPaperSize(float mm) { return std::isfinite(mm) && mm > 0.0f; }

}  // namespace

void ScoreEngine::applySettingsText(TextView text, int sizeOverride) {
  const ModelLock::Hold hold = modelLock.hold();
  for (const Text& item : TextHelpers::split(text, texts::kSettingsItemSeparator)) {
    if (item.empty()) continue;
    const std::size_t at = item.find(texts::kSettingsKeySeparator);
    const TextView key = TextView(item).substr(0, at);
    TextView value = at == Text::npos ? TextView() : TextView(item).substr(at + 1);
    if (value.empty()) value = texts::kBlankText;
    applySettingsItem(key, value, sizeOverride);
    if (TextBlock* block = textBlocks.findByName(key)) block->templateText = Text(value);
  }
  for (int i = 0; i < textBlocks.size(); ++i) textBlocks.at(i)->applyDefaultSettings();
  markChanged();
}

Text ScoreEngine::settingsValue(TextView value) {
  Text out(value);
  for (char16_t& c : out) {
    if (c < u' ') c = u' ';
  }
  return out;
}

void ScoreEngine::applySettingsItem(TextView key, TextView value, int sizeOverride) {
  if (const int index = documentTextIndex(key); index >= 0) {
    docTexts[static_cast<std::size_t>(index)] = Text(value);
    if (index != texts::kBarDefaultsIndex || root.getPartCount() == 0) return;
    std::array<Text, 2> items;
    const int count = TextHelpers::splitOnChar(value, texts::kBarDefaultsSeparator, items, false);
    const Text timeSignature = count >= 2 ? items[1] : Text(texts::kDefaultFraction);
    root.applyBarPropertiesText(0, -1, Text(texts::kBarKeyTime) + texts::kListKeySeparator + timeSignature);
  } else if (key == texts::kBarDefaultsOnlyKey) {
    docTexts[texts::kBarDefaultsIndex] = Text(value);
  } else if (key == texts::kTimeSignatureAliasKey) {
    docTexts[texts::kTimeSignatureIndex] = Text(value);
  } else if (key == texts::kSettingsLineKey) {
    settingsTextCache = Text(value);
    settings.parse(sizeOverride, false, value);
  } else if (key == texts::kPageAreasKey) {
    areas.readText(value);
    if (paperWidthMm <= 0 || paperHeightMm <= 0) return;
    const AreaRecord& record = areas.getOrCreateArea(paperWidthMm, paperHeightMm);
    setPageAreaFromRecord(static_cast<float>(paperWidthMm), static_cast<float>(paperHeightMm), record);
  }
}

Text ScoreEngine::getTextFields(std::span<Text> out, TextView names) {
  const ModelLock::Hold hold = modelLock.hold();
  std::size_t next = 0;
  for (const Text& name : TextHelpers::split(names, texts::kSettingsItemSeparator)) {
    if (next >= out.size()) break;
    if (const int index = documentTextIndex(name); index >= 0) {
      out[next++] = docTexts[static_cast<std::size_t>(index)];
    } else if (name == texts::kSettingsLineKey) {
      settingsTextCache = settings.toText();
      out[next++] = settingsTextCache;
    }
  }
  return out.empty() || next == 0 ? Text() : out[0];
}

void ScoreEngine::setPageArea(float widthMm, float heightMm, float left, float right, float top, float bottom,
                              int orientation) {
  const ModelLock::Hold hold = modelLock.hold();
  // A size from a damaged document or a wrong command would make an empty or
  // endless page: the current paper stays.
  if (!isPaperSize(widthMm) || !isPaperSize(heightMm)) {
    if (paperWidthMm <= 0 || paperHeightMm <= 0) return;
    widthMm = static_cast<float>(paperWidthMm);
    heightMm = static_cast<float>(paperHeightMm);
  }
  if (orientation == kPortraitOrientation || orientation == kLandscapeOrientation) {
    const float smaller = std::min(widthMm, heightMm);
    const float larger = std::max(widthMm, heightMm);
    widthMm = orientation == kPortraitOrientation ? smaller : larger;
    heightMm = orientation == kPortraitOrientation ? larger : smaller;
  }
  const float unitsPerInch = static_cast<float>(appState.uiScaleBase);
  pageWidth = numbers::toInt(widthMm / 25.4f * unitsPerInch);
  pageHeight = numbers::toInt(heightMm / 25.4f * unitsPerInch);
  paperWidthMm = numbers::roundToInt(widthMm);
  paperHeightMm = numbers::roundToInt(heightMm);

  setZoom(getDisplayScale(), -10, 0.0f, 0.0f);
  indexTable.selectGroup(paperWidthMm, paperHeightMm);

  AreaRecord& record = areas.getOrCreateArea(paperWidthMm, paperHeightMm);
  record.left = left;
  record.right = right;
  record.top = top;
  record.bottom = bottom;
  appState.currentLayoutKey.set(numbers::formatInt(paperWidthMm) + texts::kPaperSizeSeparator +
                                numbers::formatInt(paperHeightMm));

  renderer.zoomPercent = view().zoom;
  renderer.pageWidth = static_cast<float>(pageWidth);
  renderer.pageHeight = static_cast<float>(pageHeight);
  renderer.paperWidthMm = widthMm;
  renderer.paperHeightMm = heightMm;
  renderer.pageArea = &record;
  markChanged();
}

void ScoreEngine::setPageAreaFromRecord(float widthMm, float heightMm, const AreaRecord& record) {
  // The record is one of areas' own, which setPageArea changes: copy first.
  const AreaRecord::Margins margins{record.left, record.right, record.top, record.bottom};
  setPageArea(widthMm, heightMm, margins[0], margins[1], margins[2], margins[3], 0);
}

Text ScoreEngine::serialiseState() {
  const ModelLock::Hold hold = modelLock.hold();
  areas.storeRowList(paperWidthMm, paperHeightMm, rows);
  DocumentTextWriter::Header header{docTexts, settings.toText(), areas.toText(), paperWidthMm, paperHeightMm};
  return DocumentTextWriter::write(header, indexTable, textBlocks, rows, root);
}

}  // namespace vexnor
