// WinHelp: finds the file, reads the topic and hands it to the one help
// window of the program, made on the first request.
#include <string>

#include "platform/base/faults.h"
#include "platform/base/reset.h"
#include "platform/controls/controls.h"
#include "platform/help/help.h"
#include "platform/help/help_file.h"
#include "platform/help/help_lookup.h"
#include "platform/help/help_stand_in.h"
#include "platform/help/help_window.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace platform::help {

namespace {

// Also the help window's caption when a help file has no title.
constexpr char kMessageCaption[] = "Help";

// Returned by reference so that callers can replace the handle. Closing the window does not clear
// it, so check it with StillTheHelpWindow before use.
HWND& TheWindow() {
  static HWND window = 0;
  return window;
}

// The help window made before, while it lives (a handle that has come to
// name another window since does not count).
bool StillTheHelpWindow(HWND window) {
  char name[32] = {};
  return window != 0 && IsWindow(window) != 0 && GetClassName(window, name, sizeof name) > 0 &&
         lstrcmpi(name, kHelpWindowClass) == 0;
}

HWND EnsureWindow() {
  HWND& window = TheWindow();
  if (StillTheHelpWindow(window)) return window;
  window = 0;
  // An injected fault acts like a failed creation, and WinHelp returns FALSE.
  if (internal::FaultAt(internal::Fault::HelpWindow) != 0) return 0;
  window = CreateHelpWindow();
  return window;
}

Topic NotFound(const std::string& fileName, DWORD context) {
  Topic t;
  t.context = context;
  t.title = "Topic not found";
  t.paragraphs.push_back({Paragraph::Kind::Text, "The help file \"" + fileName + "\" has no topic for context number " +
                                                     std::to_string(context) + "."});
  return t;
}

void CannotFind(HWND owner, const std::string& fileName) {
  const std::string text = "Cannot find the help file \"" + fileName +
                           "\".\n\nCheck that it is in the program's help folder, and then try again.";
  // An owner that is 0 or no longer a window is dropped, and the box shows without one.
  MessageBox(owner != 0 && IsWindow(owner) != 0 ? owner : 0, text.c_str(), kMessageCaption, MB_OK | MB_ICONEXCLAMATION);
}

void CannotRead(HWND owner, const std::string& fileName) {
  const std::string text = "Cannot read the help file \"" + fileName +
                           "\".\n\nIt is not a help file, it is too large, or it cannot be opened.";
  MessageBox(owner != 0 && IsWindow(owner) != 0 ? owner : 0, text.c_str(), kMessageCaption, MB_OK | MB_ICONEXCLAMATION);
}

// Returns FALSE only when there is no help window. A file that is missing or unreadable is
// reported in a message box and still counts as handled, so the answer is TRUE. The window is made
// before the file is looked for, and after such a report it stays as it was, hidden if new, for
// the next request.
BOOL Show(HWND owner, const std::string& fileName, bool firstTopic, DWORD context) {
  HWND window = EnsureWindow();
  if (window == 0) return FALSE;
  std::optional<std::string> path = FindHelpFile(fileName);
  std::optional<HelpFile> file;
  if (path) {
    file.emplace();
    switch (ReadHelpFile(*path, *file)) {
      case HelpFileRead::Read: break;
      // The file was found but is gone by the time it is read, so it gets the same message as one
      // never found.
      case HelpFileRead::Missing: file.reset(); break;
      case HelpFileRead::Unreadable: CannotRead(owner, fileName); return TRUE;
    }
  }
  if (!file) {
    CannotFind(owner, fileName);
    return TRUE;
  }
  const std::string caption = file->title.empty() ? std::string(kMessageCaption) : file->title;
  // A file without topics gives null here too, and the window then shows the NotFound text, with
  // context 0 for HELP_CONTENTS.
  const Topic* topic = firstTopic ? (file->topics.empty() ? nullptr : &file->topics.front()) : file->Find(context);
  ShowTopic(window, caption, topic != nullptr ? *topic : NotFound(fileName, context));
  return TRUE;
}

}  // namespace

}  // namespace platform::help

namespace platform::internal {

namespace {
// Null means that WinHelp does the work itself.
WinHelpStandIn g_standIn = nullptr;
}  // namespace

// Only forgets the handle; it does not destroy the window.
void ResetHelp() { help::TheWindow() = 0; }

void SetWinHelpStandIn(WinHelpStandIn standIn) { g_standIn = standIn; }

}  // namespace platform::internal

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, DWORD data) {
  using namespace platform::help;
  if (BOOL answer = FALSE; platform::internal::g_standIn != nullptr &&
                           platform::internal::g_standIn(owner, helpFile, command, data, answer)) {
    return answer;
  }
  // A null name becomes an empty one, for which FindHelpFile returns nothing, so the user sees the
  // "cannot find" box.
  const std::string fileName = helpFile != nullptr ? helpFile : "";
  switch (command) {
    case HELP_CONTEXT: return Show(owner, fileName, false, data);
    case HELP_CONTENTS: return Show(owner, fileName, true, 0);
    case HELP_QUIT: {
      HWND& window = TheWindow();
      // The check keeps a stale handle from destroying another window. Quitting with no help
      // window open still succeeds.
      if (StillTheHelpWindow(window)) DestroyWindow(window);
      window = 0;
      return TRUE;
    }
    default: return FALSE;
  }
}
