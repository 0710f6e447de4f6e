/*
 * Starts a program with posix_spawnp and blocks until it ends. The redirections and the folder
 * change are queued as file actions, which the child performs in the order they were added. The
 * spawn functions return their error code, so the first failure is carried along and the later
 * steps are skipped.
 */
#include "tools/render/ChildProcess.h"

#include "tools/render/RenderError.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace VelmoraRender {

namespace {

// Owns posix_spawn's file actions.
struct FileActions {
  posix_spawn_file_actions_t actions;
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

}  // namespace

int RunChildProcess(const std::vector<std::string>& argv, const std::string& workingFolder,
                    const std::string& logPath) {
  if (argv.empty())
    throw Failure("no program to run");
  // The pointers borrow from argv's strings, which outlive the spawn, and the array must end with
  // a null pointer.
  std::vector<char*> args;
  for (const auto& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  // The files open before the folder changes, so relative paths mean the caller's folder.
  FileActions files;
  int failed = posix_spawn_file_actions_addopen(&files.actions, 0, "/dev/null", O_RDONLY, 0);
  failed = failed ? failed
                  : posix_spawn_file_actions_addopen(&files.actions, 1, logPath.c_str(),
                                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Sharing one open file, and so one offset, keeps output and errors from overwriting each other
  // in the log.
  failed = failed ? failed : posix_spawn_file_actions_adddup2(&files.actions, 1, 2);
  failed =
      failed ? failed : posix_spawn_file_actions_addchdir_np(&files.actions, workingFolder.c_str());
  pid_t child = 0;
  failed = failed ? failed
                  : posix_spawnp(&child, args[0], &files.actions, nullptr, args.data(), environ);
  if (failed != 0)
    throw Failure("cannot run " + argv[0] + ": " + std::strerror(failed));

  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR means wait again.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR)
      throw Failure("lost " + argv[0] + ": " + std::strerror(errno));
  }
  if (WIFSIGNALED(status))
    throw Failure(argv[0] + " was ended by signal " + std::to_string(WTERMSIG(status)));
  return WEXITSTATUS(status);
}

}  // namespace VelmoraRender
