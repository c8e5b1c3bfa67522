#include "platform/help/help_view.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/user/window_tables.h"
#include "platform/user/user.h"

namespace platform::help {

namespace {

constexpr int kMargin = 10;
constexpr int kParagraphGap = 6;
constexpr int kBulletIndent = 16;
constexpr UINT kWrap = DT_WORDBREAK | DT_NOPREFIX | DT_LEFT;
// One notch of a wheel (WM_MOUSEWHEEL's delta) scrolls three lines.
constexpr int kWheelNotch = 120;
constexpr int kLinesPerNotch = 3;

struct Fonts {
  HFONT title = 0;
  HFONT heading = 0;
  HFONT body = 0;
};

struct Page {
  Topic topic;
  HWND bar = 0;
  Fonts fonts;
  int scroll = 0;
  std::vector<RECT> blocks;  // one a paragraph, the title first; page coordinates before scrolling
  int height = 0;            // of the whole topic
  int lineHeight = 16;
};

platform::internal::PerWindow<Page>& Pages() {
  static platform::internal::PerWindow<Page> pages;
  return pages;
}

Page* PageOf(HWND hwnd) { return Pages().Find(hwnd); }

HFONT MakeFont(int height, int weight) {
  LOGFONT lf;
  lf.lfHeight = static_cast<std::int16_t>(-height);
  lf.lfWeight = static_cast<std::int16_t>(weight);
  std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

Fonts MakeFonts() { return {MakeFont(17, FW_BOLD), MakeFont(13, FW_BOLD), MakeFont(13, FW_NORMAL)}; }

void DeleteFonts(const Fonts& f) {
  for (HFONT font : {f.title, f.heading, f.body})
    if (font != 0) DeleteObject(font);
}

HFONT FontFor(const Fonts& f, Paragraph::Kind kind) {
  HFONT font = kind == Paragraph::Kind::Heading ? f.heading : f.body;
  return font != 0 ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

int ClientHeight(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return r.bottom - r.top;
}

int MaxScroll(HWND hwnd, const Page& p) { return std::max(0, p.height - ClientHeight(hwnd)); }

// The text of one block as DrawText gets it, and its left edge.
struct BlockText {
  const std::string* text;
  HFONT font;
  int indent;
};

BlockText TextOfBlock(const Page& p, std::size_t i) {
  if (i == 0) return {&p.topic.title, p.fonts.title != 0 ? p.fonts.title : FontFor(p.fonts, Paragraph::Kind::Heading), 0};
  const Paragraph& para = p.topic.paragraphs[i - 1];
  return {&para.text, FontFor(p.fonts, para.kind), para.kind == Paragraph::Kind::Bullet ? kBulletIndent : 0};
}

// Wraps every block to the page's width and stacks them.
void Layout(HWND hwnd, Page& p) {
  RECT client;
  GetClientRect(hwnd, &client);
  const int width = std::max(40, client.right - 2 * kMargin);
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, FontFor(p.fonts, Paragraph::Kind::Text));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  p.lineHeight = std::max(8, static_cast<int>(tm.tmHeight));
  p.blocks.clear();
  int y = kMargin;
  for (std::size_t i = 0; i <= p.topic.paragraphs.size(); ++i) {
    const BlockText b = TextOfBlock(p, i);
    SelectObject(dc, b.font);
    RECT r{static_cast<std::int16_t>(kMargin + b.indent), static_cast<std::int16_t>(y),
           static_cast<std::int16_t>(kMargin + width), static_cast<std::int16_t>(y)};
    DrawText(dc, b.text->empty() ? " " : b.text->c_str(), -1, &r, kWrap | DT_CALCRECT);
    r.right = static_cast<std::int16_t>(kMargin + width);
    p.blocks.push_back(r);
    const bool headingNext = i < p.topic.paragraphs.size() && p.topic.paragraphs[i].kind == Paragraph::Kind::Heading;
    y = r.bottom + (i == 0 || headingNext ? 2 * kParagraphGap : kParagraphGap);
  }
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  p.height = y - kParagraphGap + kMargin;
  p.scroll = std::clamp(p.scroll, 0, MaxScroll(hwnd, p));
  if (p.bar != 0) {
    SetScrollRange(p.bar, SB_CTL, 0, MaxScroll(hwnd, p), FALSE);
    SetScrollPos(p.bar, SB_CTL, p.scroll, TRUE);
    EnableWindow(p.bar, MaxScroll(hwnd, p) > 0 ? TRUE : FALSE);
  }
}

void ScrollTo(HWND hwnd, Page& p, int pos) {
  pos = std::clamp(pos, 0, MaxScroll(hwnd, p));
  if (pos == p.scroll) return;
  p.scroll = pos;
  if (p.bar != 0) SetScrollPos(p.bar, SB_CTL, pos, TRUE);
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
}

void Paint(HWND hwnd, Page& p) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, FontFor(p.fonts, Paragraph::Kind::Text));
  for (std::size_t i = 0; i < p.blocks.size(); ++i) {
    RECT r = p.blocks[i];
    r.top = static_cast<std::int16_t>(r.top - p.scroll);
    r.bottom = static_cast<std::int16_t>(r.bottom - p.scroll);
    if (r.bottom < 0 || r.top > client.bottom) continue;
    const BlockText b = TextOfBlock(p, i);
    SelectObject(dc, b.font);
    if (i > 0 && p.topic.paragraphs[i - 1].kind == Paragraph::Kind::Bullet) {
      RECT dot{static_cast<std::int16_t>(kMargin), r.top, static_cast<std::int16_t>(r.left), r.bottom};
      DrawText(dc, "\x95", 1, &dot, DT_LEFT | DT_NOPREFIX);
    }
    DrawText(dc, b.text->c_str(), -1, &r, kWrap);
  }
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

bool Key(HWND hwnd, Page& p, WPARAM vk) {
  const int page = std::max(p.lineHeight, ClientHeight(hwnd) - p.lineHeight);
  switch (vk) {
    case VK_UP: ScrollTo(hwnd, p, p.scroll - p.lineHeight); return true;
    case VK_DOWN: ScrollTo(hwnd, p, p.scroll + p.lineHeight); return true;
    case VK_PRIOR: ScrollTo(hwnd, p, p.scroll - page); return true;
    case VK_NEXT: ScrollTo(hwnd, p, p.scroll + page); return true;
    case VK_HOME: ScrollTo(hwnd, p, 0); return true;
    case VK_END: ScrollTo(hwnd, p, MaxScroll(hwnd, p)); return true;
    case VK_ESCAPE:
      if (HWND top = GetParent(hwnd)) PostMessage(top, WM_CLOSE, 0, 0);
      return true;
    default: return false;
  }
}

void Scroll(HWND hwnd, Page& p, WPARAM code, LPARAM lParam) {
  const int page = std::max(p.lineHeight, ClientHeight(hwnd) - p.lineHeight);
  switch (code) {
    case SB_LINEUP: ScrollTo(hwnd, p, p.scroll - p.lineHeight); break;
    case SB_LINEDOWN: ScrollTo(hwnd, p, p.scroll + p.lineHeight); break;
    case SB_PAGEUP: ScrollTo(hwnd, p, p.scroll - page); break;
    case SB_PAGEDOWN: ScrollTo(hwnd, p, p.scroll + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(hwnd, p, static_cast<std::int16_t>(LOWORD(lParam))); break;
    case SB_TOP: ScrollTo(hwnd, p, 0); break;
    case SB_BOTTOM: ScrollTo(hwnd, p, MaxScroll(hwnd, p)); break;
    default: break;
  }
}

// Title, then one line a paragraph: what the page says, for a dump.
std::string PlainText(const Topic& t) {
  std::string text = t.title;
  for (const Paragraph& para : t.paragraphs) {
    text += '\n';
    if (para.kind == Paragraph::Kind::Bullet) text += "- ";
    text += para.text;
  }
  return text;
}

LRESULT HelpViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Page* p = PageOf(hwnd);
  switch (message) {
    case WM_CREATE:
      Pages()[hwnd] = Page{};
      Pages()[hwnd].fonts = MakeFonts();
      return 0;
    case WM_NCDESTROY:
      if (p != nullptr) DeleteFonts(p->fonts);
      Pages().Forget(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT:
      if (p == nullptr) break;
      Paint(hwnd, *p);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
      if (p != nullptr) Layout(hwnd, *p);
      return 0;
    case WM_KEYDOWN:
      if (p != nullptr && Key(hwnd, *p, wParam)) return 0;
      break;
    case WM_VSCROLL:
      if (p != nullptr) Scroll(hwnd, *p, wParam, lParam);
      return 0;
    case WM_MOUSEWHEEL:
      if (p != nullptr) {
        const int notches = static_cast<std::int16_t>(wParam) / kWheelNotch;
        ScrollTo(hwnd, *p, p->scroll - notches * kLinesPerNotch * p->lineHeight);
      }
      return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

bool EnsureHelpClass(LPCSTR name, WNDPROC proc, HBRUSH background) {
  WNDCLASS existing;
  if (GetClassInfo(0, name, &existing) != 0) return true;
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

bool EnsureHelpViewClass() { return EnsureHelpClass(kHelpViewClass, HelpViewProc, 0); }

void SetHelpTopic(HWND view, const Topic& topic, HWND scrollBar) {
  Page* p = PageOf(view);
  if (p == nullptr) return;
  p->topic = topic;
  p->bar = scrollBar;
  p->scroll = 0;
  SetWindowText(view, PlainText(topic).c_str());
  Layout(view, *p);
  InvalidateRect(view, nullptr, TRUE);
}

int HelpScrollPos(HWND view) {
  const Page* p = PageOf(view);
  return p != nullptr ? p->scroll : 0;
}

}  // namespace platform::help
