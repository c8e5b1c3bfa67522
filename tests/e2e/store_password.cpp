// Stores a screen-saver password and switches protection on, in the
// control.ini of $STROLLA2_WINDIR, the way the set-up dialogs store them.
//
//   store_password PASSWORD
#include <cstdio>
#include <cstring>

#include "password/encoding.h"
#include "platform/kernel/kernel.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::strlen(argv[1]) >= kPasswordBufferSize) {
    std::fprintf(stderr, "usage: store_password PASSWORD (at most %d characters)\n",
                 static_cast<int>(kPasswordBufferSize) - 1);
    return 2;
  }
  char encoded[kPasswordBufferSize];
  std::strcpy(encoded, argv[1]);
  EncodePassword(encoded);
  const bool ok = WritePrivateProfileString("ScreenSaver", "Password", encoded, "control.ini") != 0 &&
                  WritePrivateProfileString("ScreenSaver.strolla2", "PWProtected", "1", "control.ini") != 0;
  if (!ok) std::fprintf(stderr, "store_password: cannot write control.ini\n");
  return ok ? 0 : 1;
}
