/*
 * Finds programs on PATH and runs one as a child process, gathering what it prints and its exit
 * code. runTool hands the child the write end of a pipe, reads until the pipe closes, then
 * collects the exit status.
 */
#include "support/external_tool.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace vexnor::test_support {

namespace fs = std::filesystem;

std::optional<fs::path> findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string folders = path ? path : "/usr/bin:/bin";
  std::size_t from = 0;
  // The bound is inclusive so an empty last entry is tried too. For "/a:/b" the entries start at 0
  // and 3, then from becomes 6, past the size of 5.
  while (from <= folders.size()) {
    std::size_t colon = folders.find(':', from);
    if (colon == std::string::npos) colon = folders.size();
    const fs::path candidate = fs::path(folders.substr(from, colon - from)) / name;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    from = colon + 1;
  }
  return std::nullopt;
}

ToolRun runTool(const std::vector<std::string>& words) {
  ToolRun run;
  if (words.empty()) return run;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  // posix_spawnp needs a null pointer after the last argument.
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int started = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (started == 0) {
    char chunk[4096];
    ssize_t n;
    // Reading to the end comes before waitpid: a child that fills the pipe blocks until someone
    // reads, so waiting first could hang both.
    while ((n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0)
      run.output.append(chunk, static_cast<std::size_t>(n));
    int status = 0;
    // A tool ended by a signal keeps exitCode at -1.
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  }
  ::close(pipeEnds[0]);
  return run;
}

}  // namespace vexnor::test_support
