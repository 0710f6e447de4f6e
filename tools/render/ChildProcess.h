#pragma once
#include <string>
#include <vector>

namespace VelmoraRender {

// Runs a program found on PATH with an argument vector, never through a shell, and waits for it.
// It starts in `workingFolder` with standard input from /dev/null and standard output and error
// into `logPath` (both paths absolute or relative to the caller's folder). Returns the exit status;
// throws a failure RenderError when it cannot start or is ended by a signal.
int RunChildProcess(const std::vector<std::string>& argv, const std::string& workingFolder,
                    const std::string& logPath);

}  // namespace VelmoraRender
