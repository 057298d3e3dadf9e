#include "app/text_entry_box.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>

#include "control/input/text_entry_commit.h"
#include "control/input/text_entry_keys.h"
#include "foundation/main_thread_invoker.h"
#include "foundation/numbers.h"
#include "graphics/font_spec.h"
#include "platform/desktop/gdk_key_table.h"
#include "platform/desktop/input_field.h"

namespace vexnor {
namespace {

// The entry mode of an editor over the selection; the text bar's is any other.
constexpr int kInPlaceMode = 1;

}  // namespace

TextEntryBox::TextEntryBox(MainThreadInvoker& mainThread) : mainThread_(mainThread) {
  view_ = gtk_text_view_new();
  g_object_ref_sink(view_);
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view_), GTK_WRAP_WORD_CHAR);
  gtk_widget_set_halign(view_, GTK_ALIGN_START);
  gtk_widget_set_valign(view_, GTK_ALIGN_START);
  // Shown only when a text bar asks for it, not with the rest of the window.
  gtk_widget_set_no_show_all(view_, TRUE);
  g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_)), "changed",
                   G_CALLBACK(&TextEntryBox::onChanged), this);
  // Focusable once clicked (see onButtonRelease).
  gtk_widget_set_can_focus(view_, FALSE);
  g_signal_connect(view_, "key-press-event", G_CALLBACK(&TextEntryBox::onKey), this);
  g_signal_connect(view_, "key-release-event", G_CALLBACK(&TextEntryBox::onKey), this);
  g_signal_connect(view_, "button-release-event", G_CALLBACK(&TextEntryBox::onButtonRelease), this);
  g_signal_connect(view_, "focus-in-event", G_CALLBACK(&TextEntryBox::onFocusChange), this);
  g_signal_connect(view_, "focus-out-event", G_CALLBACK(&TextEntryBox::onFocusChange), this);
  g_signal_connect(view_, "style-updated", G_CALLBACK(&TextEntryBox::onStyleUpdated), this);
}

TextEntryBox::~TextEntryBox() {
  g_signal_handlers_disconnect_by_data(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_)), this);
  g_signal_handlers_disconnect_by_data(view_, this);
  if (fontStyle_ != nullptr) g_object_unref(fontStyle_);
  g_object_unref(view_);
}

void TextEntryBox::onChanged(void* buffer, void* self) {
  GtkTextIter start;
  GtkTextIter end;
  gtk_text_buffer_get_bounds(GTK_TEXT_BUFFER(buffer), &start, &end);
  char* utf8 = gtk_text_buffer_get_text(GTK_TEXT_BUFFER(buffer), &start, &end, FALSE);
  Text text = fromUtf8(utf8 != nullptr ? utf8 : "");
  g_free(utf8);
  auto* box = static_cast<TextEntryBox*>(self);
  std::scoped_lock guard(box->mutex_);
  box->text_ = std::move(text);
}

int TextEntryBox::onKey(GtkWidget* widget, void* event, void* self) {
  auto* box = static_cast<TextEntryBox*>(self);
  const KeyStroke stroke = InputField::strokeOf(*static_cast<const GdkEventKey*>(event));
  const int code = GdkKeyTable::keyCode(stroke.unshiftedKeyval);
  const int modifiers = GdkKeyTable::modifiers(stroke.state, stroke.keyval, stroke.press);
  // The key set's chords (the save key) go on to the window's key road instead of the view.
  if (box->keys_ != nullptr && code != GdkKeyTable::kNoKey &&
      (stroke.press ? box->keys_->passPress(modifiers, code) : box->keys_->passRelease(modifiers, code))) {
    return TRUE;
  }
  // The text bar holds one line: plain Enter there ends it, on release as in place, and never
  // reaches the view as a line break.
  if (code == TextEntryCommit::kEnterKey && box->barCommit_ && box->entryMode() != kInPlaceMode &&
      modifiers == 0) {
    if (!stroke.press) box->barCommit_();
    return TRUE;
  }
  if (box->keys_ == nullptr) return FALSE;
  if (stroke.press) {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(widget));
    GtkTextIter caret;
    GtkTextIter bound;
    gtk_text_buffer_get_iter_at_mark(buffer, &caret, gtk_text_buffer_get_insert(buffer));
    gtk_text_buffer_get_iter_at_mark(buffer, &bound, gtk_text_buffer_get_selection_bound(buffer));
    const int position = gtk_text_iter_get_offset(&caret);
    box->keys_->keyPressed(code, {position, std::max(position, gtk_text_iter_get_offset(&bound)),
                                  gtk_text_buffer_get_char_count(buffer)});
  } else {
    box->keys_->keyReleased(modifiers, code);
  }
  // The view still types the key.
  return FALSE;
}

void TextEntryBox::onStyleUpdated(GtkWidget* widget, void*) {
  // A new font reaches the view's lines in its own validating idle, after the view has been
  // measured with the old one and without measuring again: a view that follows its text would
  // keep the old font's width. A resize asked for from a later idle measures the new lines.
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer view) -> gboolean {
        gtk_widget_queue_resize(GTK_WIDGET(view));
        return G_SOURCE_REMOVE;
      },
      g_object_ref(widget), g_object_unref);
}

int TextEntryBox::onButtonRelease(GtkWidget* widget, void*, void*) {
  // A click into the shown area lets it take the keys.
  gtk_widget_set_can_focus(widget, TRUE);
  gtk_widget_grab_focus(widget);
  return FALSE;
}

int TextEntryBox::onFocusChange(GtkWidget*, void* event, void* self) {
  auto* box = static_cast<TextEntryBox*>(self);
  if (box->keys_ != nullptr) box->keys_->setFocused(static_cast<const GdkEventFocus*>(event)->in != 0);
  return FALSE;
}

void TextEntryBox::commit(int modifiers, int keyCode) {
  if (keys_ != nullptr) keys_->commit(modifiers, keyCode);
}

void TextEntryBox::clearCommitted() {
  if (keys_ != nullptr) keys_->clearCommitted();
}

Text TextEntryBox::text() const {
  std::scoped_lock guard(mutex_);
  return text_;
}

void TextEntryBox::setText(TextView text, bool caretToEnd) {
  {
    std::scoped_lock guard(mutex_);
    text_ = Text(text);
  }
  mainThread_.invoke([this, utf8 = toUtf8(text), caretToEnd] {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
    gtk_text_buffer_set_text(buffer, utf8.c_str(), static_cast<int>(utf8.size()));
    GtkTextIter at;
    if (caretToEnd) {
      gtk_text_buffer_get_end_iter(buffer, &at);
    } else {
      gtk_text_buffer_get_start_iter(buffer, &at);
    }
    gtk_text_buffer_place_cursor(buffer, &at);
  });
}

Text TextEntryBox::rememberedText() const {
  std::scoped_lock guard(mutex_);
  return remembered_;
}

void TextEntryBox::setRememberedText(TextView text) {
  std::scoped_lock guard(mutex_);
  remembered_ = Text(text);
}

int TextEntryBox::entryMode() const {
  std::scoped_lock guard(mutex_);
  return mode_;
}

void TextEntryBox::setEntryMode(int mode, int fontChoice) {
  std::scoped_lock guard(mutex_);
  mode_ = mode;
  fontChoice_ = fontChoice;
}

void TextEntryBox::setShown(bool shown) {
  {
    std::scoped_lock guard(mutex_);
    shown_ = shown;
  }
}

void TextEntryBox::setOrigin(float x, float y) {
  {
    std::scoped_lock guard(mutex_);
    originX_ = x;
    originY_ = y;
  }
}

void TextEntryBox::setEditingRect(float left, float top, float width, float height) {
  {
    std::scoped_lock guard(mutex_);
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
  }
}

TextEntryArea::Request TextEntryBox::request() const {
  std::scoped_lock guard(mutex_);
  return Request{shown_, mode_, fontChoice_, originX_ + left_, originY_ + top_, width_, height_};
}

void TextEntryBox::showArea(const Placement& placement) {
  areaVisible_ = true;
  // The paint that shows the in-place editor lets it commit again.
  if (entryMode() == kInPlaceMode) clearCommitted();
  place(placement);
}

void TextEntryBox::hideArea() {
  areaVisible_ = false;
  gtk_widget_set_visible(view_, FALSE);
}

bool TextEntryBox::areaVisible() const { return areaVisible_; }

void TextEntryBox::place(const Placement& placement) {
  // The placement is in device pixels; the view lives in the widget's logical pixels.
  const int scale = std::max(1, gtk_widget_get_scale_factor(view_));
  const int width = numbers::toInt(placement.width);
  gtk_widget_set_margin_start(view_, std::max(0, numbers::divide(numbers::toInt(placement.x), scale)));
  gtk_widget_set_margin_top(view_, std::max(0, numbers::divide(numbers::toInt(placement.y), scale)));
  // Without a width the view follows its text, so it does not wrap: a wrapping view asks for no
  // more than the width it was last given, and would clip its text and break it over lines.
  const bool followsText = width < 1;
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view_), followsText ? GTK_WRAP_NONE : GTK_WRAP_WORD_CHAR);
  gtk_widget_set_size_request(view_, followsText ? -1 : std::max(1, numbers::divide(width, scale)),
                              std::max(1, numbers::divide(numbers::toInt(placement.height), scale)));
  applyFont(placement);
  gtk_widget_set_visible(view_, TRUE);
}

void TextEntryBox::applyFont(const Placement& placement) {
  if (placement.fontText == styledFont_ && placement.fontSize == styledSize_) return;
  styledFont_ = placement.fontText;
  styledSize_ = placement.fontSize;
  // The family is the font text's registry name, without its style words; it comes from our
  // own files and documents, so anything that could end the style rule is dropped.
  std::string family;
  for (const char c : toUtf8(FontSpec::name(placement.fontText).value_or(Text()))) {
    if (c != '"' && c != '\\' && c != ';' && c != '{' && c != '}' && c != '\n') family += c;
  }
  const int scale = std::max(1, gtk_widget_get_scale_factor(view_));
  const std::string css =
      "textview { font-family: \"" + family + "\"; font-size: " +
      std::to_string(std::max(1, numbers::divide(numbers::roundToInt(placement.fontSize), scale))) + "px; }";
  if (fontStyle_ == nullptr) {
    fontStyle_ = gtk_css_provider_new();
    gtk_style_context_add_provider(gtk_widget_get_style_context(view_), GTK_STYLE_PROVIDER(fontStyle_),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  gtk_css_provider_load_from_data(fontStyle_, css.c_str(), -1, nullptr);
}

}  // namespace vexnor
