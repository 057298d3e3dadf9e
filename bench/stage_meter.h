// What a stage costs the process: wall time, processor time of all its threads, the process's
// peak resident memory and the minor page faults (first touches of fresh memory), read with
// getrusage so that a stage's figures are deltas of the process's own counters.
#pragma once

#include <chrono>
#include <string>

namespace vexnor::bench {

struct StageFigures {
  double wallMs = 0.0;
  // User and system time of every thread of the process.
  double cpuMs = 0.0;
  // The process's peak so far, not the stage's own: resident memory never shrinks in this figure.
  double peakRssMb = 0.0;
  long minorFaults = 0;
};

// Starts measuring when made; figures() gives what was spent since.
class StageMeter {
 public:
  StageMeter();
  StageFigures figures() const;

 private:
  std::chrono::steady_clock::time_point wall_;
  double cpuMs_ = 0.0;
  long minorFaults_ = 0;
};

// The figures as one readable tail of a printed line.
std::string figuresText(const StageFigures& figures);

// The figures as four numbers on one line, for a parent process to read back.
std::string figuresRecord(const StageFigures& figures);
// False when the text is no such record.
bool readFiguresRecord(const std::string& text, StageFigures& figures);

}  // namespace vexnor::bench
