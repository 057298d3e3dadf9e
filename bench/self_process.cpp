/*
 * Launches the running executable again with the given arguments, waits for it and reports whether
 * it ended with exit code 0. Both public functions go through one helper, which either lets the
 * child share our output or collects it through a pipe. The helper closes the pipe's write end,
 * its caller the read end.
 */
#include "self_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vexnor::bench {
namespace {

constexpr const char* kSelf = "/proc/self/exe";

// Starts the program with its output to outputFd (ours when -1) and waits for it.
bool spawnAndWait(const std::vector<std::string>& arguments, int outputFd, int readFd, std::string* output) {
  // Both pipe ends close on exec; the child's copy on its output stays open.
  std::fflush(stdout);
  std::vector<char*> argv;
  std::string self = kSelf;
  argv.push_back(self.data());
  // argv needs writable strings; these copies must stay alive and unmoved until posix_spawn
  // returns.
  std::vector<std::string> owned = arguments;
  for (std::string& argument : owned) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outputFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
  }
  pid_t child = 0;
  const int started = posix_spawn(&child, kSelf, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While we hold a write end open, read would not report the end of the output.
  if (outputFd >= 0) close(outputFd);
  if (started != 0) {
    std::fprintf(stderr, "vexnor_bench: could not start a measuring process\n");
    return false;
  }
  // Drained before the wait: a child that fills the pipe blocks until someone reads, so waiting
  // first could hang both processes.
  if (output != nullptr) {
    char buffer[4096];
    for (;;) {
      const ssize_t got = read(readFd, buffer, sizeof buffer);
      if (got > 0) {
        output->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        break;
      }
    }
  }
  int status = 0;
  pid_t waited = 0;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  // A child ended by a signal counts as a failure too.
  return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool runSelf(const std::vector<std::string>& arguments) { return spawnAndWait(arguments, -1, -1, nullptr); }

std::optional<std::string> runSelfForOutput(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
  std::string output;
  const bool ok = spawnAndWait(arguments, pipeEnds[1], pipeEnds[0], &output);
  close(pipeEnds[0]);
  if (!ok) return std::nullopt;
  return output;
}

}  // namespace vexnor::bench
