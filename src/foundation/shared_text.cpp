/*
 * Keeps each non-empty text in one heap block beside an atomic count of its holders; a null block
 * stands for the empty text. Copies raise the count, moves hand the block over without touching
 * it, and release() lowers it, so the block goes with its last holder.
 */
#include "foundation/shared_text.h"

#include <atomic>
#include <utility>

namespace vexnor {

struct SharedText::Block {
  std::atomic<int> holders{1};
  const Text text;
};

namespace {

const Text& emptyText() {
  static const Text empty;
  return empty;
}

}  // namespace

SharedText::SharedText(TextView text) : block_(text.empty() ? nullptr : new Block{.text = Text(text)}) {}

SharedText::SharedText(const SharedText& other) noexcept : block_(other.block_) {
  // Relaxed order is enough: `other` holds the block throughout, so the count cannot reach zero
  // meanwhile.
  if (block_ != nullptr) block_->holders.fetch_add(1, std::memory_order_relaxed);
}

SharedText::SharedText(SharedText&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}

SharedText& SharedText::operator=(const SharedText& other) noexcept {
  // Comparing blocks also covers self-assignment. The swapped-out block is released when `copy`
  // leaves scope.
  if (block_ != other.block_) {
    SharedText copy(other);
    std::swap(block_, copy.block_);
  }
  return *this;
}

SharedText& SharedText::operator=(SharedText&& other) noexcept {
  if (this != &other) {
    release();
    block_ = std::exchange(other.block_, nullptr);
  }
  return *this;
}

SharedText::~SharedText() { release(); }

void SharedText::assign(TextView text) {
  if (TextView(this->text()) == text) return;
  *this = SharedText(text);
}

const Text& SharedText::text() const noexcept { return block_ != nullptr ? block_->text : emptyText(); }

void SharedText::release() noexcept {
  // The last holder frees the text; the others' reads happened before their release.
  if (block_ != nullptr && block_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
  block_ = nullptr;
}

}  // namespace vexnor
