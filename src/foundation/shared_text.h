// An immutable text that the records holding it share: a copy points at the
// same text instead of making its own, and the empty text holds nothing. For
// fields that most records hold at one value (a part's default font), which
// would otherwise be a heap text in every record. Safe to copy and drop on
// any thread: the count of holders is atomic and the text never changes.
#pragma once

#include <cstddef>

#include "foundation/text.h"

namespace vexnor {

class SharedText {
 public:
  SharedText() noexcept = default;
  explicit SharedText(TextView text);
  SharedText(const SharedText& other) noexcept;
  SharedText(SharedText&& other) noexcept;
  SharedText& operator=(const SharedText& other) noexcept;
  SharedText& operator=(SharedText&& other) noexcept;
  ~SharedText();

  // Takes the text; one equal to the held text keeps the shared one.
  void assign(TextView text);
  SharedText& operator=(TextView text) {
    assign(text);
    return *this;
  }

  const Text& text() const noexcept;
  operator const Text&() const noexcept { return text(); }
  operator TextView() const noexcept { return text(); }
  bool empty() const noexcept { return block_ == nullptr; }
  std::size_t size() const noexcept { return text().size(); }

  friend bool operator==(const SharedText& a, const SharedText& b) noexcept {
    return a.block_ == b.block_ || a.text() == b.text();
  }
  friend bool operator==(const SharedText& a, TextView b) noexcept { return TextView(a.text()) == b; }

 private:
  struct Block;
  void release() noexcept;

  Block* block_ = nullptr;
};

}  // namespace vexnor
