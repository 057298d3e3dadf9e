// Captures what the code under test reports through diagnostics for the lifetime of one object,
// then puts the previous sink back, also when an assertion ends the test early.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/diagnostics.h"

namespace vexnor::test_support {

class DiagnosticCapture {
 public:
  DiagnosticCapture();
  ~DiagnosticCapture();
  DiagnosticCapture(const DiagnosticCapture&) = delete;
  DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;

  // Copies: reports may arrive from other threads while the test reads.
  std::vector<std::string> messages() const;
  std::string operator[](std::size_t index) const;
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  // Whether any report holds the fragment.
  bool contains(std::string_view fragment) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> messages_;
  diagnostics::Sink previous_;
};

}  // namespace vexnor::test_support
