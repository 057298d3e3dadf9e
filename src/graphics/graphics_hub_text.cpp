// The text side of the drawing context: font push and pop, fitting a size to a box, text
// runs, symbol glyphs and tag texts. Text reaches every target as glyph outlines, except runs
// in the direct-text font, which use the target's own text drawing.
#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/numbers.h"
#include "graphics/font_registry.h"
#include "graphics/font_spec.h"
#include "graphics/graphics_hub.h"
#include "graphics/graphics_texts.h"
#include "graphics/tag_text.h"
#include "platform/graphics/draw_surface.h"

namespace vexnor {
namespace {

float rounded(float value) { return static_cast<float>(numbers::roundToInt(value)); }

// The characters that end a run of a tag text: the run separator and a tag's opening.
constexpr char16_t kRunBreaks[] = {TagText::kRunSeparator, TagText::kTagOpen, u'\0'};

bool finitePoint(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

// The size that scales `size` from `measured` to `target`; none when either is not positive.
std::optional<float> scaledBound(float size, int measured, float target) {
  if (measured <= 0 || !(target > 0.0f)) return std::nullopt;
  return (size / static_cast<float>(measured)) * target;
}

}  // namespace

void GraphicsHub::pushFont(TextView spec, float size) {
  savedFontSpec_ = fontSpec_;
  savedFontSize_ = fontSize_;
  setFont(spec);
  setFontSize(size);
}

void GraphicsHub::popFont() {
  if (savedFontSpec_.empty()) return;
  setFont(savedFontSpec_);
  setFontSize(savedFontSize_);
}

void GraphicsHub::fitFontSize(TextView text, float width, float height, bool round) {
  // A box of no size has no font size that fits it: keep the current one.
  if (!(width > 0.0f) || !(height > 0.0f) || !std::isfinite(width) || !std::isfinite(height)) return;
  const float size = fontSize_;
  // A font or text of no extent gives no bound in that direction (an empty text is fitted by
  // its height alone); with neither bound, the size stays.
  const std::optional<float> byHeight = scaledBound(size, getFontHeight(), height);
  const std::optional<float> byWidth = scaledBound(size, getTextWidth(text), width);
  if (!byHeight && !byWidth) return;
  float fitted = byHeight && byWidth ? std::min(*byHeight, *byWidth) : byHeight ? *byHeight : *byWidth;
  if (round) fitted = rounded(fitted);
  setFontSize(fitted);
}

void GraphicsHub::fitFontToBox(TextView text, float width, float height) {
  fitFontSize(text, width, height, false);
}

void GraphicsHub::paintOutline(const VectorPath& outline) {
  if (paintMode_ == 0) {
    target_->fillPath(outline);
  } else if (paintMode_ == 1) {
    target_->strokePath(outline);
  }
}

void GraphicsHub::drawTextRun(TextView text, float x, float y, float sx, float sy) {
  if (!canDraw() || !finitePoint(x, y)) return;
  if (fontSpec_ == texts::kFontDirectText) {
    target_->drawDirectText(Text(text), rounded(x), rounded(y), font_);
    return;
  }
  if (!std::isfinite(sx) || !std::isfinite(sy)) return;
  const GlyphRun run = font_.layout(text);
  if (run.glyphs.empty()) return;
  const float baselineX = rounded(x);
  const float baselineY = rounded(y);
  if (paintMode_ == 0) {
    // As drawText: vector files show filled runs through an embedded font, far smaller and
    // quicker to write than one path per glyph; other targets fill the same outline.
    target_->fillGlyphRun(font_, run, baselineX, baselineY, sx, sy);
  } else {
    paintOutline(font_.outline(run, baselineX, baselineY, sx, sy));
  }
}

void GraphicsHub::drawSymbolGlyph(TextView text, float x1, float y1, float x2, float y2) {
  if (!canDraw()) return;
  setFont(texts::kFontSymbol);
  if (font_.wholeSize() != 36) setFontSize(36.0f);
  const int w36 = getTextWidth(text);
  const float boxWidth = x2 - x1;
  const float boxHeight = y2 - y1;
  // A glyph or box of no size gives no size to fit: keep it and draw nothing.
  if (w36 <= 0 || !(boxWidth > 0.0f) || !(boxHeight > 0.0f) || !std::isfinite(boxWidth) ||
      !std::isfinite(boxHeight)) {
    return;
  }
  setFontSize(((boxWidth * 1.5f) * 36.0f) / static_cast<float>(w36));
  const int fontHeight = getFontHeight();
  if (fontHeight <= 0) return;
  const float sy = (((boxHeight / 2.0f) / static_cast<float>(fontHeight)) * 0.325f) * 2.0f;
  drawTextRun(text, x1, y1, 1.0f, sy);
}

bool GraphicsHub::isFontFlagged(TextView spec) const {
  const std::optional<Text> name = FontSpec::name(spec);
  if (!name) return false;
  const FontEntry* entry = fontRegistry_.find(*name);
  return entry != nullptr && entry->flagged();
}

// ---- Tag text ----

void GraphicsHub::reapplyFontSpec() {
  // Without a copy: setFont reads the font text before applying it replaces it.
  setFont(fontSpec_);
  setFontSize(fontSize_);
}

void GraphicsHub::applyTag(TextView content, TextView baseSpec) {
  const std::optional<Text> spec = TagText::fontSpec(content);
  if (!spec) return;
  setFont(spec->empty() ? baseSpec : TextView(*spec));
}

int GraphicsHub::measureTagText(TextView text) {
  if (text.empty()) return 0;
  reapplyFontSpec();
  // Nearly every text measured is one run without tags: measured whole, as the walk would.
  if (text.find_first_of(kRunBreaks) == TextView::npos)
    return numbers::toInt(static_cast<float>(getTextWidth(text)));
  const Text base = fontSpec_;
  Text run;
  float total = 0.0f;
  const auto addRun = [&] {
    if (run.empty()) return;
    total += static_cast<float>(getTextWidth(run));
    run.clear();
  };
  for (std::size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    if (c == TagText::kRunSeparator) {
      addRun();
      ++i;
    } else if (c == TagText::kTagOpen) {
      addRun();
      const TagText::Tag tag = TagText::read(text, i);
      applyTag(tag.content, base);
      i = tag.resume;
    } else {
      run.push_back(c);
      ++i;
    }
  }
  addRun();
  return numbers::toInt(total);
}

void GraphicsHub::drawTagText(TextView text, float x, float y, float /*sx*/, float sy) {
  if (!canDraw()) return;
  reapplyFontSpec();
  // Nearly every text drawn is one run without tags: drawn whole, as the walk would.
  if (text.find(TagText::kTagOpen) == TextView::npos) {
    if (!text.empty()) drawTextRun(text, x, y, 1.0f, sy);
    return;
  }
  const Text base = fontSpec_;
  Text run;
  float cx = x;
  for (std::size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    if (c != TagText::kTagOpen) {
      run.push_back(c);
      ++i;
      continue;
    }
    if (!run.empty()) {
      drawTextRun(run, cx, y, 1.0f, sy);
      cx = cx + static_cast<float>(getTextWidth(run));
      run.clear();
    }
    const TagText::Tag tag = TagText::read(text, i);
    applyTag(tag.content, base);
    i = tag.resume;
  }
  if (!run.empty()) drawTextRun(run, cx, y, 1.0f, sy);
}

void GraphicsHub::drawTagTextSpread(TextView text, float x, float y, float width, float textWidth) {
  if (!canDraw()) return;
  reapplyFontSpec();
  const Text base = fontSpec_;
  const int gaps = TagText::spreadGapCount(text);
  const float gap = gaps >= 1 ? (width - textWidth) / static_cast<float>(gaps) : 0.0f;
  const float right = x + width;
  Text run;
  int drawn = 0;
  float cx = x;
  bool slashRunDrawn = false;
  for (std::size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    if (c == TagText::kRunSeparator) {
      if (!run.empty()) {
        float advance = 0.0f;
        float at = cx;
        if (drawn < gaps) {
          advance = static_cast<float>(getTextWidth(run));
        } else {
          // The last run ends exactly at the right edge by its ink, not its advance.
          const std::optional<RectF> box = font_.outline(run, 0.0f, 0.0f).bounds();
          advance = box ? std::ceil(box->right) - std::floor(box->left) : 0.0f;
          at = right - advance;
        }
        if (drawn == 0) at = x;
        drawTextRun(run, at, y, 1.0f, 1.0f);
        ++drawn;
        cx = at + (advance + gap);
        slashRunDrawn = true;
        run.clear();
      }
      ++i;
    } else if (c == TagText::kTagOpen) {
      // A font tag ends the run before it, with a gap after it.
      if (!run.empty()) {
        drawTextRun(run, cx, y, 1.0f, 1.0f);
        ++drawn;
        cx = cx + (static_cast<float>(getTextWidth(run)) + gap);
        run.clear();
      }
      const TagText::Tag tag = TagText::read(text, i);
      applyTag(tag.content, base);
      i = tag.resume;
    } else {
      run.push_back(c);
      ++i;
    }
  }
  if (run.empty()) return;
  float at = right - static_cast<float>(getTextWidth(run));
  if (drawn == 0) {
    at = x;
  } else if (drawn < gaps || !slashRunDrawn) {
    at = cx;
  }
  drawTextRun(run, at, y, 1.0f, 1.0f);
}

}  // namespace vexnor
