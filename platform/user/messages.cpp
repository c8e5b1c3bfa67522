// The message queue and loop, sending and posting, timers, registered
// messages and the message-filter hook chain.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <span>
#include <vector>

#include "platform/base/cp1252.h"
#include "platform/base/faults.h"
#include "platform/base/unicode.h"
#include "platform/user/message_loop.h"
#include "platform/user/remote_windows.h"
#include "platform/user/state.h"

using namespace platform::user;
using platform::Intersect;
using platform::Offset;
using platform::Rect;
using platform::Surface;
using platform::Union;

namespace {

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
  if (filterMin == 0 && filterMax == 0) return true;
  return message >= filterMin && message <= filterMax;
}

bool WindowMatches(HWND msgWindow, HWND filter) {
  return filter == 0 || msgWindow == filter || IsChild(filter, msgWindow) != 0;
}

void Stamp(MSG& m) {
  m.time = platform::CurrentHost().TickCount();
  POINT p = platform::CurrentHost().CursorPos();
  m.pt = p;
}

Window* FindPaintable(Window* w, HWND filter) {
  if (w->destroyed || (w->style & WS_VISIBLE) == 0) return nullptr;
  if (w->ncPaintNeeded && w->update.empty() && FrameWidth(w->style, w->exStyle) + CaptionHeight(w->style) > 0) {
    w->ncPaintNeeded = false;
    Call(w, WM_NCPAINT, 1, 0);
    if (w->destroyed) return nullptr;
  }
  if (!w->update.empty() && WindowMatches(w->hwnd, filter)) return w;
  std::vector<HWND> kids;
  for (auto& c : w->children) kids.push_back(c->hwnd);
  for (HWND k : kids) {
    Window* c = Find(k);
    if (c == nullptr) continue;
    if (Window* found = FindPaintable(c, filter)) return found;
  }
  return nullptr;
}

// A timer keeps to the beat it was set on: it next falls due at the first
// whole multiple of its period (counted from when it was set) after `now`.
// A late tick does not push the later ones back, and ticks missed while the
// program was busy are skipped rather than delivered in a burst.
std::uint32_t NextDue(const Timer& t, std::uint32_t now) {
  std::uint32_t late = now - t.due;
  return t.due + (late / t.elapse + 1) * t.elapse;
}

enum class Got { Message, Quit, Nothing };

// The platform's order: posted messages (input included), WM_QUIT, due
// timers, then paint; only with all of that empty does the host get asked.
Got Retrieve(MSG& out, HWND filter, UINT filterMin, UINT filterMax, bool remove, bool wait) {
  State& s = S();
  for (;;) {
    platform::Host& host = H();
    if (s.terminating) {
      out = MSG{};
      out.message = WM_QUIT;
      out.wParam = static_cast<WPARAM>(s.terminationCode);
      return Got::Quit;
    }
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
      if (!InRange(it->message, filterMin, filterMax) || !WindowMatches(it->hwnd, filter)) continue;
      out = *it;
      if (remove) s.queue.erase(it);
      s.messageTime = out.time;
      s.messagePos = out.pt;
      return Got::Message;
    }
    if (s.quitPosted) {
      out = MSG{};
      out.message = WM_QUIT;
      out.wParam = static_cast<WPARAM>(s.quitCode);
      Stamp(out);
      if (remove) s.quitPosted = false;
      return Got::Quit;
    }
    std::uint32_t now = host.TickCount();
    if (InRange(WM_TIMER, filterMin, filterMax)) {
      Timer* due = nullptr;
      for (auto& t : s.timers) {
        if (t.due > now || !WindowMatches(t.hwnd, filter)) continue;
        if (due == nullptr || t.due < due->due) due = &t;
      }
      if (due != nullptr) {
        out = MSG{};
        out.hwnd = due->hwnd;
        out.message = WM_TIMER;
        out.wParam = static_cast<WPARAM>(due->id);
        out.lParam = reinterpret_cast<LPARAM>(due->proc);
        Stamp(out);
        if (remove) due->due = NextDue(*due, now);
        return Got::Message;
      }
    }
    if (InRange(WM_PAINT, filterMin, filterMax)) {
      std::size_t queued = s.queue.size();
      bool quitBefore = s.quitPosted;
      // A copy: painting the frames may make or destroy windows. On the
      // stack for the usual few, so that a wait allocates nothing.
      std::array<HWND, 8> few{};
      std::vector<HWND> many;
      std::span<const HWND> tops;
      if (s.topLevels.size() <= few.size()) {
        for (std::size_t i = 0; i < s.topLevels.size(); ++i) few[i] = s.topLevels[i]->hwnd;
        tops = std::span<const HWND>(few.data(), s.topLevels.size());
      } else {
        for (auto& t : s.topLevels) many.push_back(t->hwnd);
        tops = many;
      }
      for (HWND h : tops) {
        Window* t = Find(h);
        if (t == nullptr) continue;
        if (Window* w = FindPaintable(t, filter)) {
          out = MSG{};
          out.hwnd = w->hwnd;
          out.message = WM_PAINT;
          Stamp(out);
          return Got::Message;
        }
      }
      // Painting the frames may have changed the queue.
      if (s.queue.size() != queued || s.quitPosted != quitBefore) continue;
    }
    platform::InputEvent event;
    if (!wait) {
      if (host.NextEvent(event, now)) {
        DeliverInput(event);
        continue;
      }
      return Got::Nothing;
    }
    // Only timers this call can return bound the wait: one it filters out
    // may be overdue and would make the wait end at once, again and again.
    std::optional<std::uint32_t> deadline;
    if (InRange(WM_TIMER, filterMin, filterMax)) {
      for (auto& t : s.timers)
        if (WindowMatches(t.hwnd, filter) && (!deadline || t.due < *deadline)) deadline = t.due;
    }
    host.Present();
    if (host.NextEvent(event, deadline)) DeliverInput(event);
  }
}

}  // namespace

namespace platform::internal {

bool NextModalMessage(MSG& msg, int filterCode) {
  for (;;) {
    if (Retrieve(msg, 0, 0, 0, true, true) == Got::Quit) {
      // The outer loop has to see it too.
      if (!S().terminating) PostQuitMessage(msg.wParam);
      return false;
    }
    if (CallMsgFilter(&msg, filterCode) == 0) return true;
  }
}

}  // namespace platform::internal

namespace platform {
bool TerminationRequested(int& exitCode) {
  if (!S().terminating) return false;
  exitCode = S().terminationCode;
  return true;
}
}  // namespace platform

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  MSG local;
  Got got = Retrieve(local, hwnd, filterMin, filterMax, true, true);
  if (msg != nullptr) *msg = local;
  // The loop ends: the screen shows at once what the program left (the
  // windows it closed gone), not only once the program has been taken apart.
  if (got == Got::Quit) H().Present();
  return got == Got::Quit ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
  MSG local;
  Got got = Retrieve(local, hwnd, filterMin, filterMax, (remove & PM_REMOVE) != 0, false);
  if (got == Got::Nothing) return FALSE;
  if (msg != nullptr) *msg = local;
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  auto token = static_cast<BYTE>((static_cast<std::uint32_t>(msg->lParam) >> 16) & 0xFF);
  const char32_t ch = token != 0 ? S().charsByToken[token] : 0;
  if (ch == 0) return FALSE;
  MSG c = *msg;
  c.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // The character comes before any input that followed the key: in UTF-16,
  // as a pair of surrogates in two messages beyond U+FFFF.
  if (ch > 0xFFFF) {
    c.wParam = static_cast<WPARAM>(0xDC00 | ((ch - 0x10000) & 0x3FF));
    S().queue.push_front(c);
    c.wParam = static_cast<WPARAM>(0xD800 | ((ch - 0x10000) >> 10));
  } else {
    c.wParam = static_cast<WPARAM>(ch);
  }
  S().queue.push_front(c);
  return TRUE;
}

LONG DispatchMessage(const MSG* msg) {
  if (msg == nullptr) return 0;
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  Window* w = Find(msg->hwnd);
  if (w == nullptr) return 0;
  S().messageTime = msg->time;
  S().messagePos = msg->pt;
  return static_cast<LONG>(Call(w, msg->message, msg->wParam, msg->lParam));
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops;
    for (auto& t : S().topLevels) tops.push_back(t->hwnd);
    for (HWND h : tops) Call(Find(h), message, wParam, lParam);
    return 0;
  }
  if (platform::internal::IsRemoteWindow(hwnd))
    return platform::internal::SendRemoteMessage(hwnd, message, wParam, lParam);
  return Call(Find(hwnd), message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd != 0 && hwnd != HWND_BROADCAST && Find(hwnd) == nullptr) return FALSE;
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops;
    for (auto& t : S().topLevels) tops.push_back(t->hwnd);
    for (HWND h : tops) PostMessage(h, message, wParam, lParam);
    return TRUE;
  }
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  Stamp(m);
  S().queue.push_back(m);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  S().quitPosted = true;
  S().quitCode = exitCode;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (proc == nullptr) return 0;
  return proc(hwnd, message, wParam, lParam);
}

UINT RegisterWindowMessage(LPCSTR name) {
  if (name == nullptr || *name == '\0') return 0;
  if (platform::internal::FaultAt(platform::internal::Fault::RegisterWindowMessage) != 0) return 0;
  const std::string key = platform::UpperText(name);
  State& s = S();
  auto it = s.registeredMessages.find(key);
  if (it != s.registeredMessages.end()) return it->second;
  if (s.nextRegisteredMessage == 0) return 0;  // the range is used up
  UINT id = s.nextRegisteredMessage;
  s.nextRegisteredMessage = static_cast<UINT>(id == 0xFFFF ? 0 : id + 1);
  s.registeredMessages[key] = id;
  return id;
}

BOOL InSendMessage() { return FALSE; }
DWORD GetMessageTime() { return S().messageTime; }
DWORD GetMessagePos() {
  POINT p = S().messagePos;
  return static_cast<DWORD>(static_cast<WORD>(p.x)) | (static_cast<DWORD>(static_cast<WORD>(p.y)) << 16);
}

// ---- Timers -----------------------------------------------------------------

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
  if (hwnd != 0 && Find(hwnd) == nullptr) return 0;
  State& s = S();
  if (hwnd == 0) {
    // Timers without a window get an id of their own.
    id = 1;
    while (std::any_of(s.timers.begin(), s.timers.end(), [id](const Timer& t) { return t.hwnd == 0 && t.id == id; }))
      ++id;
  }
  UINT period = std::max<UINT>(elapse, 1);
  std::uint32_t due = H().TickCount() + period;
  for (auto& t : s.timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.elapse = period;
      t.proc = proc;
      t.due = due;
      return hwnd == 0 ? id : 1;
    }
  }
  s.timers.push_back(Timer{hwnd, id, period, proc, due});
  return hwnd == 0 ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
  auto& timers = S().timers;
  auto before = timers.size();
  std::erase_if(timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  // A WM_TIMER of it already queued goes too.
  std::erase_if(S().queue, [&](const MSG& m) { return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id; });
  return timers.size() != before ? TRUE : FALSE;
}

// ---- Hooks ------------------------------------------------------------------

HOOKPROC SetWindowsHook(int hookType, HOOKPROC proc) {
  if (proc == nullptr) return nullptr;
  auto& chain = S().hooks[hookType];
  HOOKPROC previous = chain.empty() ? nullptr : chain.back();
  chain.push_back(proc);
  return previous;
}

BOOL UnhookWindowsHook(int hookType, HOOKPROC proc) {
  auto& chain = S().hooks[hookType];
  auto it = std::find(chain.rbegin(), chain.rend(), proc);
  if (it == chain.rend()) return FALSE;
  chain.erase(std::next(it).base());
  return TRUE;
}

LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC* nextHook) {
  if (nextHook == nullptr || *nextHook == nullptr) return 0;
  HOOKPROC next = *nextHook;
  // A hook that has been removed meanwhile is not called any more.
  for (auto& [type, chain] : S().hooks) {
    if (std::find(chain.begin(), chain.end(), next) != chain.end()) {
      return next(static_cast<std::int16_t>(code), wParam, lParam);
    }
  }
  return 0;
}

BOOL CallMsgFilter(MSG* msg, int code) {
  auto it = S().hooks.find(WH_MSGFILTER);
  if (it == S().hooks.end() || it->second.empty()) return FALSE;
  HOOKPROC first = it->second.back();
  LRESULT r = first(static_cast<std::int16_t>(code), 0, reinterpret_cast<LPARAM>(msg));
  return r != 0 ? TRUE : FALSE;
}
