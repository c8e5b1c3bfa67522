// Runs the built strolla2 on the headless host with a script, in a
// directory of the test's that is also its Windows directory.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace strolla2_test {

struct Strolla2Run {
  int status = -1;
  std::string err;  // what it wrote to stderr
};

// `args` is the command line; `env` holds extra NAME=VALUE settings.
inline Strolla2Run RunStrolla2(const std::string& dir, const std::string& args, const std::string& script,
                               const std::vector<std::string>& env = {}) {
  std::ofstream(dir + "/script.txt") << script;
  std::string command = "cd '" + dir + "' && env -u DISPLAY -u WAYLAND_DISPLAY STROLLA2_HOST=headless" +
                        " STROLLA2_WINDIR='" + dir + "' XDG_RUNTIME_DIR='" + dir + "'" + " STROLLA2_SCRIPT='" + dir +
                        "/script.txt'";
  for (const auto& e : env) command += " '" + e + "'";
  command += " '" STROLLA2_BINARY "' " + args + " 2>'" + dir + "/stderr.txt'";
  const int raw = std::system(command.c_str());
  Strolla2Run r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(dir + "/stderr.txt");
  std::stringstream ss;
  ss << in.rdbuf();
  r.err = ss.str();
  return r;
}

}  // namespace strolla2_test
