// The text-entry box's editing area: a native multi-line text view laid over the drawing
// area, hidden until a text bar opens it, without scroll bars. Its text and placement are kept
// under a lock, so the panel's threads read and write them at once; every change to the view
// itself is handed to the GTK thread and never waited for.
//
// Its keys go to the box's key road (TextEntryKeys) and on to the view, which still types
// them; the key set's chords (the save key) go to the window's key road alone. The view takes
// the keyboard focus only when clicked: until then the keys stay with the window's input field.
#pragma once

#include <functional>
#include <mutex>

#include "control/panel/text_entry_area.h"
#include "foundation/text.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkCssProvider GtkCssProvider;

namespace vexnor {

class MainThreadInvoker;
class TextEntryKeys;

class TextEntryBox final : public TextEntryArea {
 public:
  // GTK thread.
  explicit TextEntryBox(MainThreadInvoker& mainThread);
  ~TextEntryBox() override;
  TextEntryBox(const TextEntryBox&) = delete;
  TextEntryBox& operator=(const TextEntryBox&) = delete;

  // The text view, owned by the box until a container takes it.
  GtkWidget* widget() const { return view_; }
  // The key road the view's keys and focus go to; none leaves the keys to the view alone.
  // GTK thread, before the window shows.
  void setKeyRoad(TextEntryKeys* keys) { keys_ = keys; }
  // What Enter in the text bar's one line runs: the bar's commit. GTK thread, before the
  // window shows.
  void setBarCommit(std::function<void()> commit) { barCommit_ = std::move(commit); }
  // GTK thread. A press in the page ends an in-place entry as Enter does (modifiers 0, key 10).
  void commit(int modifiers, int keyCode);
  // GTK thread. The paint that shows the area for an in-place entry lets it be handed over again.
  void clearCommitted();

  Text text() const override;
  void setText(TextView text, bool caretToEnd) override;
  Text rememberedText() const override;
  void setRememberedText(TextView text) override;
  int entryMode() const override;
  void setEntryMode(int mode, int fontChoice) override;
  void setShown(bool shown) override;
  void setOrigin(float x, float y) override;
  void setEditingRect(float left, float top, float width, float height) override;
  // The window's paint decides where the view shows (GTK thread).
  Request request() const override;
  void showArea(const Placement& placement) override;
  void hideArea() override;
  bool areaVisible() const override;

 private:
  static void onChanged(void* buffer, void* self);
  static int onKey(GtkWidget* widget, void* event, void* self);
  static int onButtonRelease(GtkWidget* widget, void* event, void* self);
  static int onFocusChange(GtkWidget* widget, void* event, void* self);
  static void onStyleUpdated(GtkWidget* widget, void* unused);
  // GTK thread: the view's place, size and font as the last paint chose them.
  void place(const Placement& placement);
  void applyFont(const Placement& placement);

  MainThreadInvoker& mainThread_;
  GtkWidget* view_ = nullptr;
  TextEntryKeys* keys_ = nullptr;
  std::function<void()> barCommit_;

  mutable std::mutex mutex_;
  Text text_;
  Text remembered_;
  int mode_ = 0;
  int fontChoice_ = 0;
  // GTK thread only.
  bool areaVisible_ = false;
  GtkCssProvider* fontStyle_ = nullptr;
  Text styledFont_;
  float styledSize_ = 0.0f;
  bool shown_ = false;
  float originX_ = 0.0f;
  float originY_ = 0.0f;
  float left_ = 0.0f;
  float top_ = 0.0f;
  float width_ = 0.0f;
  float height_ = 0.0f;
};

}  // namespace vexnor
