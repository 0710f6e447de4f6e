#pragma once
#include <string>
#include <vector>

namespace VelmoraHostTest {

// Runs `argv` (argv[0] an absolute path, no PATH search, no shell) in `folder` with this
// process's environment plus `environment` ("NAME=VALUE", replacing a variable of that name),
// standard input from /dev/null and standard output and error into `logPath`. Waits for it and
// returns its exit status, or 128 + the signal that ended it; -1 if it could not be started.
int RunHostProcess(const std::vector<std::string>& argv,
                   const std::vector<std::string>& environment, const std::string& folder,
                   const std::string& logPath);

// The whole file, or "" if it cannot be read.
std::string ReadTextFile(const std::string& path);

}  // namespace VelmoraHostTest
