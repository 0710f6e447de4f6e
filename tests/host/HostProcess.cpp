/*
 * Runs a program as a child process with its output in a log file, and reads such files back.
 * RunHostProcess prepares arguments and environment, forks, redirects the child's streams,
 * replaces it with the program and waits for it to end.
 */
#include "tests/host/HostProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

// POSIX leaves this declaration to the program; it must stay outside the namespace to name the C
// library's variable.
extern char** environ;

namespace VelmoraHostTest {

namespace {

std::string NameOf(const std::string& assignment) {
  return assignment.substr(0, assignment.find('='));
}

// Inherited entries that an override names are dropped, so no name appears twice with two values.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string assignment = *entry;
    bool replaced = false;
    for (const auto& o : overrides)
      replaced = replaced || NameOf(o) == NameOf(assignment);
    if (!replaced)
      merged.push_back(assignment);
  }
  merged.insert(merged.end(), overrides.begin(), overrides.end());
  return merged;
}

// The pointers lead into the strings, so texts must outlive them unchanged. execve needs the
// closing null.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts)
    pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

int RunHostProcess(const std::vector<std::string>& argv,
                   const std::vector<std::string>& environment, const std::string& folder,
                   const std::string& logPath) {
  if (argv.empty())
    return -1;
  // Copied and laid out before the fork, because allocating memory in the child would not be
  // async-signal-safe.
  std::vector<std::string> args = argv;
  std::vector<std::string> env = MergedEnvironment(environment);
  std::vector<char*> argPointers = Pointers(args);
  std::vector<char*> envPointers = Pointers(env);

  const pid_t child = fork();
  if (child < 0)
    return -1;
  if (child == 0) {
    // Only async-signal-safe calls between fork and exec.
    const int in = open("/dev/null", O_RDONLY);
    // Opened before chdir, so a relative log path counts from the caller's folder.
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || log < 0 || dup2(in, 0) < 0 || dup2(log, 1) < 0 || dup2(log, 2) < 0 ||
        chdir(folder.c_str()) != 0)
      _exit(127);
    execve(argPointers[0], argPointers.data(), envPointers.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR)
      return -1;
  }
  // Death by a signal is reported as in a shell: signal 9 gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A file that cannot be opened reads as "".
std::string ReadTextFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace VelmoraHostTest
