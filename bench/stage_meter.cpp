/*
 * Measures a stretch of work by reading the process's counters at its start and end, and turns the
 * figures into text for people or into a record for another process. Reading the figures leaves
 * the starting point untouched, so they can be taken again later, still counted from the start.
 */
#include "stage_meter.h"

#include <sys/resource.h>

#include <cstdio>

namespace vexnor::bench {
namespace {

// Must match what figuresRecord writes: the word, three decimals, then the fault count, as in
// "figures 12.500 11.250 40.000 300".
constexpr const char* kRecordFormat = "figures %lf %lf %lf %ld";

struct ProcessUsage {
  double cpuMs = 0.0;
  double peakRssMb = 0.0;
  long minorFaults = 0;
};

double milliseconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_usec) / 1000.0;
}

ProcessUsage processUsage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return {milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime),
          static_cast<double>(usage.ru_maxrss) / 1024.0,  // kilobytes on Linux
          usage.ru_minflt};
}

}  // namespace

// The peak is not kept as a baseline, since figures() reports it whole.
StageMeter::StageMeter() : wall_(std::chrono::steady_clock::now()) {
  const ProcessUsage usage = processUsage();
  cpuMs_ = usage.cpuMs;
  minorFaults_ = usage.minorFaults;
}

StageFigures StageMeter::figures() const {
  const ProcessUsage usage = processUsage();
  return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_).count(),
          usage.cpuMs - cpuMs_, usage.peakRssMb, usage.minorFaults - minorFaults_};
}

std::string figuresText(const StageFigures& figures) {
  char line[160];
  std::snprintf(line, sizeof line, "wall %8.1f ms, cpu %8.1f ms, peak RSS so far %7.1f MB, %8ld minor faults",
                figures.wallMs, figures.cpuMs, figures.peakRssMb, figures.minorFaults);
  return line;
}

std::string figuresRecord(const StageFigures& figures) {
  char line[160];
  std::snprintf(line, sizeof line, "figures %.3f %.3f %.3f %ld", figures.wallMs, figures.cpuMs,
                figures.peakRssMb, figures.minorFaults);
  return line;
}

bool readFiguresRecord(const std::string& text, StageFigures& figures) {
  // Filled apart from the caller's figures, which stay as they were when fewer than four numbers
  // are read.
  StageFigures read;
  if (std::sscanf(text.c_str(), kRecordFormat, &read.wallMs, &read.cpuMs, &read.peakRssMb,
                  &read.minorFaults) != 4)
    return false;
  figures = read;
  return true;
}

}  // namespace vexnor::bench
