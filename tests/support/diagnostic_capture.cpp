/*
 * Collects diagnostic messages in a list while the object lives, by putting its own sink in place
 * of the current one. Storing and querying share one mutex, so messages may arrive from other
 * threads.
 */
#include "support/diagnostic_capture.h"

#include <algorithm>
#include <utility>

namespace vexnor::test_support {

DiagnosticCapture::DiagnosticCapture() {
  // The sink holds this object's address, so it must not outlive the object.
  previous_ = diagnostics::setSink([this](std::string_view message) {
    const std::lock_guard lock(mutex_);
    messages_.emplace_back(message);
  });
}

// Nested captures must end in reverse order, since each restores the sink it found.
DiagnosticCapture::~DiagnosticCapture() { diagnostics::setSink(std::move(previous_)); }

std::vector<std::string> DiagnosticCapture::messages() const {
  const std::lock_guard lock(mutex_);
  return messages_;
}

std::string DiagnosticCapture::operator[](std::size_t index) const {
  const std::lock_guard lock(mutex_);
  return index < messages_.size() ? messages_[index] : std::string();
}

std::size_t DiagnosticCapture::size() const {
  const std::lock_guard lock(mutex_);
  return messages_.size();
}

bool DiagnosticCapture::contains(std::string_view fragment) const {
  const std::lock_guard lock(mutex_);
  return std::any_of(messages_.begin(), messages_.end(),
                     [&](const std::string& m) { return m.find(fragment) != std::string::npos; });
}

void DiagnosticCapture::clear() {
  const std::lock_guard lock(mutex_);
  messages_.clear();
}

}  // namespace vexnor::test_support
