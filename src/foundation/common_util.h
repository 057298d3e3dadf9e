// The application state: the one instance is made by the main window and
// handed to every long-lived object; painters, parsers, the engine, the
// workers and the panels read it. It also gathers the static helpers of the
// foundation (TextHelpers, AttributeText, UnitHelpers) so that they are
// reached as CommonUtil::isInteger, CommonUtil::formatAttribute,
// CommonUtil::gapWidth and so on.
//
// Every thread reads the state and several write it, so each field that
// changes after start-up is an atomic or a Guarded text (read with get(),
// written with set()); no reader ever sees a torn value. The folders and the
// punctuation sets never change after construction.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "foundation/attribute_text.h"
#include "foundation/foundation_texts.h"
#include "foundation/guarded.h"
#include "foundation/name_group_table.h"
#include "foundation/text.h"
#include "foundation/text_helpers.h"
#include "foundation/unit_helpers.h"

namespace vexnor {

class DocumentSettings;
class FontFolder;
class GlyphNameTable;
class MainWindow;

// What a settings command did.
struct SettingsCommandResult {
  // Every entry was read and applied, and the settings file was then
  // written (a write that fails is not reported, like every settings save).
  bool applied = true;
  // When not applied: the entry whose value is not a decimal integer. The
  // entries before it stay applied and the file is not written.
  Text rejectedEntry;
};

class CommonUtil : public TextHelpers, public AttributeText, public UnitHelpers {
 public:
  // Sets every field to its initial value and finds (and makes) the folders.
  explicit CommonUtil(MainWindow* ownerWindow);
  CommonUtil(const CommonUtil&) = delete;
  CommonUtil& operator=(const CommonUtil&) = delete;

  // ---- Class-level values ----
  static constexpr float kSymbolFontSize = 36.7f;
  static constexpr float kTextFontSize = 35.0f;
  // The shared panel label height starts unmeasured.
  static constexpr float kLabelHeightStart = -1.0f;
  // Restores the class-level values to their start values; runs once at
  // start-up before the class is first used.
  static void initStatics();
  static inline Guarded<Text> symbolFontSpec{Text(texts::kSymbolFontSpec)};
  static inline Guarded<Text> textFontSpec{Text(texts::kTextFontSpec)};
  static inline std::atomic<float> symbolFontSize{kSymbolFontSize};
  static inline std::atomic<float> textFontSize{kTextFontSize};
  // The label height shared by every panel item drawing, in pixels: -1 measure again, -2 off
  // (each label fits its own box). Written by the panel layout and item drawing, which runs on
  // the window's and the overlay's threads.
  static inline std::atomic<float> labelHeight{kLabelHeightStart};
  // Read and written by the request worker.
  static inline std::atomic<int> requestState{0};

  // ---- Resolution, settings and options ----
  // dpi = userDpi when non-zero, else screenDpi; at least 96.
  void updateDpi();

  // Applies a settings command: ';'-separated "key=value" entries for
  // userDpi, alpha (a transparency percentage, clamped to 0..100),
  // settingsInt1 and settingsInt2; then writes the settings file.
  SettingsCommandResult applySettingsText(TextView text);

  // Writes the start-up settings file; false when it could not be written.
  bool saveSettings() const;

  // Whether the option text holds ";name;".
  bool hasOption(TextView name) const;
  // The value of the last entry of the option text that holds "key=" and has
  // a value; the default when there is none or it is not a decimal integer.
  int getIntOption(TextView key, int defaultValue) const;

  // splitAffixes with the state's punctuation sets.
  using TextHelpers::splitAffixes;
  static void splitAffixes(const CommonUtil& state, TextView text, std::span<Text> out);

  // ---- Fields, in the order of the state's table ----
  // Reference resolution of window, panel and export sizes; never changes.
  const int uiScaleBase = 240;
  // Serial source of bars: a new bar takes barSerial.fetch_add(1) + 1.
  std::atomic<std::int64_t> barSerial{0};
  // Base folder (shipped files) and user data folder, each ending with '/'.
  const Text baseDir;
  const Text userDataDir;
  // Set by the main window during start-up, before any worker runs; not owned.
  FontFolder* fontFolder = nullptr;
  NameGroupTable nameGroups;
  GlyphNameTable* glyphNames = nullptr;
  // The open document's settings (a model record, opaque here); DocumentSettings::attach sets it.
  DocumentSettings* documentSettings = nullptr;
  // The open document's scale percentage, published by its settings so that painters on any
  // thread read it; -1 while no settings line has been read.
  std::atomic<int> documentScalePercent{-1};
  // The score view's rectangle in window pixels.
  std::atomic<int> viewLeft{0};
  std::atomic<int> viewTop{0};
  std::atomic<int> viewWidth{0};
  std::atomic<int> viewHeight{0};
  // 0: the view lays the pages side by side from left to right; any other value stacks them.
  std::atomic<int> pageArrangement{0};
  // The page outline's weight in tenths of a pixel at the document's scale (never below 1 px).
  std::atomic<float> lineWidthSetting{10.0f};
  std::atomic<int> pageWidthMm{0};
  std::atomic<int> pageHeightMm{0};
  // Effective resolution of every millimetre-to-pixel conversion.
  std::atomic<int> dpi{240};
  std::atomic<int> screenDpi{0};
  // 0: use the screen's resolution.
  std::atomic<int> userDpi{0};
  // Opacity 0..255 of the box behind a highlighted element.
  std::atomic<int> alpha{255};
  std::atomic<int> settingsInt1{0};
  std::atomic<int> settingsInt2{0};
  std::atomic<int> fullScreen{0};
  // Size unit of font-relative lengths, set once at start-up.
  std::atomic<float> zoom{0.0f};
  const Text leadingPunctuation;
  const Text trailingPunctuation;
  // Kept across runs in the settings file.
  Guarded<Text> storedText;
  // The key-binding set's file name; empty until the settings file or the key handler sets it.
  Guarded<Text> keyBindingName;
  std::atomic<int> currentSubRow{0};
  std::atomic<int> freeDuration{0};
  std::atomic<int> currentNameGroup{0};
  std::atomic<int> settingsInt3{0};
  // The edit history's byte bound in megabytes (1 or more).
  std::atomic<int> historyMegabytes{texts::kDefaultHistoryMegabytes};
  std::atomic<float> groupBarSlope{-70.0f};
  Guarded<Text> documentPath;
  Guarded<Text> currentLayoutKey;
  Guarded<Text> settingsText;
  // Flags as ";name;" and integer options as "key=value;".
  Guarded<Text> optionText;
  // The printer the next print goes to; a print that ran sets it back to empty.
  Guarded<Text> printerName;
  Guarded<Text> currentStyle;
  Guarded<Text> defaultStyle;
  std::atomic<int> pointerMode{0};
  // 1: the score view shows its rulers on every frame; 0: only while a drag shows guides or
  // coordinates; any other value: never.
  std::atomic<int> rulerMode{0};
  // The width in pixels of the rulers drawn in the last frame, 0 when none was drawn; written
  // by the drag handle on every frame, read by the view's pointer handling.
  std::atomic<float> rulerWidth{0.0f};
  // ---- Read by the event layout ----
  // Heads of a chord on numbered rows: a positive percent scales each head,
  // a negative one scales the chord's whole measure; 0 leaves both alone.
  std::atomic<int> chordScalePercent{0};
  // Room an event takes for its duration, in percent of its proportional
  // width: 0 adds a quarter of it to the heads, a negative value none.
  std::atomic<int> spacingPercent{0};
  // Runs of free heads between a stem's outer heads up to this long keep no
  // run glyph.
  std::atomic<int> runLimit{2};
  // Weight of the rhythm strokes of numbered rows, in percent.
  std::atomic<int> lineWeightPercent{100};
  MainWindow* const ownerWindow;
  std::atomic<bool> loadingDocument{false};
  // A bar's symbol above its bar line of the symbol kind is copied above the group as a text.
  std::atomic<bool> partCopy{false};
  // The document draws bar lines on every row of a bracketed line start, style 0 included,
  // and carries them through the gaps between rows.
  std::atomic<bool> barLinesOnEveryRow{false};

 private:
  // The field a settings command key sets; none for the keys it does not set.
  std::atomic<int>* settingsCommandField(TextView key);
};

}  // namespace vexnor
