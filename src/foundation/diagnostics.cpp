/*
 * Sends each message to the installed sink or to standard error, with one mutex guarding both
 * reporting and swapping.
 */
#include "foundation/diagnostics.h"

#include <iostream>
#include <mutex>

namespace vexnor::diagnostics {
namespace {

std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

Sink& currentSink() {
  static Sink sink;
  return sink;
}

}  // namespace

void report(std::string_view message) {
  std::lock_guard lock(sinkMutex());
  if (currentSink()) {
    // The sink runs with the mutex held, so it must not call report or setSink itself.
    currentSink()(message);
  } else {
    std::cerr << "vexnor: " << message << '\n';
  }
}

Sink setSink(Sink sink) {
  std::lock_guard lock(sinkMutex());
  Sink old = std::move(currentSink());
  currentSink() = std::move(sink);
  return old;
}

}  // namespace vexnor::diagnostics
