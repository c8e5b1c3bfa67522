// Stores a screen-saver password and switches protection on, in the
// control.ini of $STROLLA2_WINDIR, the way the set-up dialogs store them.
//
//   store_password PASSWORD
#include <cstdio>
#include <cstring>
#include <string>

#include "password/encoding.h"
#include "platform/kernel/kernel.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: store_password PASSWORD (UTF-8, at most %d characters count)\n", kPasswordLimit);
    return 2;
  }
  const std::string encoded = EncodedPassword(argv[1]);
  const bool ok = WritePrivateProfileString("ScreenSaver", "Password", encoded.c_str(), "control.ini") != 0 &&
                  WritePrivateProfileString("ScreenSaver.strolla2", "PWProtected", "1", "control.ini") != 0;
  if (!ok) std::fprintf(stderr, "store_password: cannot write control.ini\n");
  return ok ? 0 : 1;
}
