#include "engine/row_text_pieces.h"

#include <algorithm>
#include <cstddef>

#include "engine/engine_texts.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"

namespace vexnor {
namespace {

constexpr bool isBlank(char16_t c) { return c == texts::kRowTextBlankMark || c == texts::kBlankText[0]; }

// Bars of nothing but blanks at the end are left out whole, separators and all.
static_assert(isBlank(texts::kRowTextBarSeparator[0]) && texts::kRowTextBarSeparator[1] == u'\0');

}  // namespace

void RowTextPieces::forget(const BarChangeRange& changed) {
  const int count = static_cast<int>(kinds_.size());
  const int first = changed.reordered ? 0 : std::max(changed.first, 0);
  const int last = changed.reordered ? count - 1 : std::min(changed.last, count - 1);
  for (int b = first; b <= last; ++b) kinds_[static_cast<std::size_t>(b)] = Piece::kUnread;
}

Text RowTextPieces::textFrom(const ElementReader& root, const Source& source, int anchorBar, int event) {
  cellsRead_ = 0;
  const auto count = static_cast<std::size_t>(root.getPartCount());
  if (source != source_) {
    source_ = source;
    kinds_.assign(count, Piece::kUnread);
    texts_.assign(count, Text());
  } else {
    kinds_.resize(count, Piece::kUnread);
    texts_.resize(count);
  }

  Text text;
  if (anchorBar < 0 || static_cast<std::size_t>(anchorBar) >= count) return text;
  // The anchor's bar starts at the event, so it is read each time rather than kept.
  if (const ElementRecord* cell = root.getPart(anchorBar)->getRecord(source.row)) {
    cell->appendCellText(text, source.tokenizerFlag, std::max(event, 0));
    text += texts::kRowTextBarSeparator;
    ++cellsRead_;
  }
  const std::size_t first = static_cast<std::size_t>(anchorBar) + 1;
  for (std::size_t b = first; b < count; ++b) {
    if (kinds_[b] == Piece::kUnread) readPiece(root, b);
  }
  // The blanks after the last token are cut from the text: the bars of blanks at the end are
  // not joined at all.
  std::size_t end = count;
  while (end > first && kinds_[end - 1] != Piece::kText) --end;
  std::size_t length = text.size();
  for (std::size_t b = first; b < end; ++b) {
    if (kinds_[b] != Piece::kNoCell) length += texts_[b].size() + 1;
  }
  text.reserve(length);
  for (std::size_t b = first; b < end; ++b) {
    if (kinds_[b] == Piece::kNoCell) continue;
    text += texts_[b];
    text += texts::kRowTextBarSeparator;
  }
  while (!text.empty() && isBlank(text.back())) text.pop_back();
  return text;
}

void RowTextPieces::readPiece(const ElementReader& root, std::size_t bar) {
  const ElementRecord* cell = root.getPart(static_cast<int>(bar))->getRecord(source_.row);
  Text& piece = texts_[bar];
  piece.clear();
  if (cell == nullptr) {
    kinds_[bar] = Piece::kNoCell;
    return;
  }
  cell->appendCellText(piece, source_.tokenizerFlag, 0);
  ++cellsRead_;
  kinds_[bar] = std::all_of(piece.begin(), piece.end(), isBlank) ? Piece::kBlank : Piece::kText;
}

}  // namespace vexnor
