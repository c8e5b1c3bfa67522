/*
 * Shows one help topic as a scrollable page and keeps a separate scroll bar in step with it.
 * SetHelpTopic stores the topic in the window's Page record, and Layout wraps it into Blocks,
 * which Paint draws from. Keys, the wheel and the bar's messages reach HelpViewProc and end in
 * ScrollTo, which clamps the position, moves the bar and repaints. Blocks hold offsets into the
 * topic's text, so Layout has to follow a change of topic or width before the next paint. A Page
 * lives from WM_CREATE to WM_NCDESTROY.
 */
#include "platform/help/help_view.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "platform/user/window_tables.h"

namespace platform::help {

namespace {

constexpr int kMargin = 10;
constexpr int kParagraphGap = 6;
constexpr int kBulletIndent = 16;
// One notch of a wheel (WM_MOUSEWHEEL's delta) scrolls three lines.
constexpr int kWheelNotch = 120;
constexpr int kLinesPerNotch = 3;

// A handle of 0 marks a font that could not be made. The stock font used in its place is never
// stored here, so DeleteFonts only meets fonts this page owns.
struct Fonts {
  HFONT title = 0;
  HFONT heading = 0;
  HFONT body = 0;
};

// The largest position of a scroll bar (its 16 bits); a taller topic's bar
// positions each stand for an even share of the pixels.
constexpr int kLargestBarPosition = 32767;

// One paragraph (the title first) wrapped to the page: its lines, as parts
// of its text, in page coordinates before scrolling. Positions are 32-bit,
// so that a topic of any height is laid out and read to its end; each line
// is drawn on its own, at a place inside the window.
struct Block {
  int left = 0;
  int top = 0;
  int lineHeight = 0;
  std::vector<std::pair<std::size_t, std::size_t>> lines;  // start and length in the text
  int bottom() const { return top + lineHeight * static_cast<int>(lines.size()); }
};

// What one page window remembers. Layout derives blocks, height and lineHeight from the topic, the
// fonts and the window's width.
struct Page {
  Topic topic;
  // 0 until SetHelpTopic names the bar; a WM_SIZE can come before that.
  HWND bar = 0;
  Fonts fonts;
  // In pixels, from 0 to MaxScroll, not in the bar's own units.
  int scroll = 0;
  std::vector<Block> blocks;
  int height = 0;  // of the whole topic
  int lineHeight = 16;
};

platform::internal::PerWindow<Page>& Pages() {
  static platform::internal::PerWindow<Page> pages;
  return pages;
}

Page* PageOf(HWND hwnd) { return Pages().Find(hwnd); }

HFONT MakeFont(int height, int weight) {
  LOGFONT lf;
  // A negative lfHeight asks for a character height; a positive one would be taken as the height
  // of the whole cell.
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

// 0 when the whole topic fits the window.
int MaxScroll(HWND hwnd, const Page& p) { return std::max(0, p.height - ClientHeight(hwnd)); }

// The text of one block as DrawText gets it, and its left edge.
struct BlockText {
  // Points into the Page's topic, so it must not be kept once the topic is replaced.
  const std::string* text;
  HFONT font;
  int indent;
};

// Block 0 is the title and block i is paragraph i - 1; Layout and Paint both count this way. The
// title falls back to the heading font, and from there to the system font.
BlockText TextOfBlock(const Page& p, std::size_t i) {
  if (i == 0)
    return {&p.topic.title, p.fonts.title != 0 ? p.fonts.title : FontFor(p.fonts, Paragraph::Kind::Heading), 0};
  const Paragraph& para = p.topic.paragraphs[i - 1];
  return {&para.text, FontFor(p.fonts, para.kind), para.kind == Paragraph::Kind::Bullet ? kBulletIndent : 0};
}

// Breaks `text` at spaces so that each line fits `width`, as DrawText's
// word break does; a word wider than that keeps a line of its own.
std::vector<std::pair<std::size_t, std::size_t>> WrapText(HDC dc, const std::string& text, int width) {
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  auto fits = [&](std::size_t start, std::size_t end) {
    return static_cast<int>(LOWORD(GetTextExtent(dc, text.data() + start, static_cast<int>(end - start)))) <= width;
  };
  std::size_t start = 0;
  while (start < text.size()) {
    // Words are added one at a time. With room for 8 even characters, "the help page" tries 3,
    // then 8, then 13, which is too wide: the line is (0, 8) and the next one starts at 9, past
    // the space.
    std::size_t fit = std::string::npos;  // the end of the longest line that fits
    for (std::size_t end = start; end < text.size();) {
      std::size_t next = text.find(' ', end + 1);
      if (next == std::string::npos) next = text.size();
      // The first word is taken without measuring it, so every line has at least one character and
      // the outer loop moves on even when a word is too wide.
      if (fit != std::string::npos && !fits(start, next)) break;
      fit = next;
      end = next;
    }
    lines.emplace_back(start, fit - start);
    start = fit;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  // An empty paragraph still takes up one line.
  if (lines.empty()) lines.emplace_back(0, 0);
  return lines;
}

int LineHeightOf(HDC dc) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  // Never 0, because Paint divides by a block's line height.
  return std::max(1, static_cast<int>(tm.tmHeight));
}

// Scales a pixel position to the bar's range, rounded to the nearest step. With a largest scroll
// of 65534, pixel 100 becomes position 50, and ScrollAtBarPosition turns 50 back into 100. The
// product needs 64 bits.
int BarPosition(int scroll, int largest) {
  if (largest <= kLargestBarPosition) return scroll;
  return static_cast<int>((static_cast<std::int64_t>(scroll) * kLargestBarPosition + largest / 2) / largest);
}

// The inverse of BarPosition. Both ends map exactly, so a thumb dragged to 32767 reaches the last
// pixel of the topic.
int ScrollAtBarPosition(int position, int largest) {
  if (largest <= kLargestBarPosition) return position;
  return static_cast<int>((static_cast<std::int64_t>(position) * largest + kLargestBarPosition / 2) /
                          kLargestBarPosition);
}

void KeepBar(HWND hwnd, const Page& p) {
  if (p.bar != 0) SetScrollPos(p.bar, SB_CTL, BarPosition(p.scroll, MaxScroll(hwnd, p)), TRUE);
}

// Wraps every block to the page's width and stacks them.
void Layout(HWND hwnd, Page& p) {
  RECT client;
  GetClientRect(hwnd, &client);
  // The floor of 40 keeps a usable width while the window is still very small; the help window
  // creates its page 0 by 0.
  const int width = std::max(40, client.right - 2 * kMargin);
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, FontFor(p.fonts, Paragraph::Kind::Text));
  // The body font's height is the step for the arrow keys and the wheel, whatever fonts the blocks
  // use.
  p.lineHeight = std::max(8, LineHeightOf(dc));
  p.blocks.clear();
  int y = kMargin;
  for (std::size_t i = 0; i <= p.topic.paragraphs.size(); ++i) {
    const BlockText b = TextOfBlock(p, i);
    SelectObject(dc, b.font);
    Block block;
    block.left = kMargin + b.indent;
    block.top = y;
    block.lineHeight = LineHeightOf(dc);
    block.lines = WrapText(dc, *b.text, width - b.indent);
    // Paragraph i is the one after block i. A heading is set off by 12 pixels instead of 6, as is
    // whatever follows the title.
    const bool headingNext = i < p.topic.paragraphs.size() && p.topic.paragraphs[i].kind == Paragraph::Kind::Heading;
    y = block.bottom() + (i == 0 || headingNext ? 2 * kParagraphGap : kParagraphGap);
    p.blocks.push_back(std::move(block));
  }
  // The page's font must be out of the DC before the DC is released, since a selected font cannot
  // be deleted later.
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  // The gap after the last block gives way to the bottom margin: a last paragraph ending at 300
  // leaves y at 306 and a height of 310.
  p.height = y - kParagraphGap + kMargin;
  const int largest = MaxScroll(hwnd, p);
  // A resize keeps the reader's place, unless the page has become too short for it.
  p.scroll = std::clamp(p.scroll, 0, largest);
  if (p.bar != 0) {
    // Not redrawn here, because KeepBar sets the position next and redraws the bar once for both.
    SetScrollRange(p.bar, SB_CTL, 0, std::min(largest, kLargestBarPosition), FALSE);
    KeepBar(hwnd, p);
    EnableWindow(p.bar, largest > 0 ? TRUE : FALSE);
  }
}

// Callers may pass a position out of range, such as a page above the top. Nothing is repainted
// when the clamped position is the current one; otherwise the page is painted at once, so that it
// follows a dragged thumb.
void ScrollTo(HWND hwnd, Page& p, int pos) {
  pos = std::clamp(pos, 0, MaxScroll(hwnd, p));
  if (pos == p.scroll) return;
  p.scroll = pos;
  KeepBar(hwnd, p);
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
}

// Only the lines that show are drawn, each at its place in the window.
void Paint(HWND hwnd, Page& p) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, FontFor(p.fonts, Paragraph::Kind::Text));
  const int visibleTop = p.scroll;
  const int visibleBottom = p.scroll + client.bottom;
  for (std::size_t i = 0; i < p.blocks.size(); ++i) {
    const Block& block = p.blocks[i];
    if (block.bottom() <= visibleTop || block.top >= visibleBottom) continue;
    const BlockText b = TextOfBlock(p, i);
    SelectObject(dc, b.font);
    // Skips the lines wholly above the window. With the block at 100, lines of 16 and a scroll of
    // 140, first is 40 / 16 = 2, and that line is drawn at -8, partly cut off. A block starting
    // below the window's top gives 0.
    const int first = std::max(0, (visibleTop - block.top) / block.lineHeight);
    // The bullet, 0x95 in Windows-1252, belongs to the first line only and goes into the margin
    // left of the indented text.
    if (first == 0 && i > 0 && p.topic.paragraphs[i - 1].kind == Paragraph::Kind::Bullet) {
      TextOut(dc, kMargin, block.top - p.scroll, "\x95", 1);
    }
    for (std::size_t l = static_cast<std::size_t>(first); l < block.lines.size(); ++l) {
      const int y = block.top + static_cast<int>(l) * block.lineHeight;
      if (y >= visibleBottom) break;
      const auto [start, length] = block.lines[l];
      TextOut(dc, block.left, y - p.scroll, b.text->data() + start, static_cast<int>(length));
    }
  }
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

bool Key(HWND hwnd, Page& p, WPARAM vk) {
  // A page step leaves one line of the old view in sight: 400 pixels with lines of 16 move by 384.
  const int page = std::max(p.lineHeight, ClientHeight(hwnd) - p.lineHeight);
  switch (vk) {
    case VK_UP: ScrollTo(hwnd, p, p.scroll - p.lineHeight); return true;
    case VK_DOWN: ScrollTo(hwnd, p, p.scroll + p.lineHeight); return true;
    case VK_PRIOR: ScrollTo(hwnd, p, p.scroll - page); return true;
    case VK_NEXT: ScrollTo(hwnd, p, p.scroll + page); return true;
    case VK_HOME: ScrollTo(hwnd, p, 0); return true;
    case VK_END: ScrollTo(hwnd, p, MaxScroll(hwnd, p)); return true;
    case VK_ESCAPE:
      // Posted, not sent, so that this key message is finished before the close can destroy the
      // window and the Page that p refers to.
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
    case SB_THUMBPOSITION:
      // Here the low word of lParam carries the thumb's position, in the bar's units, so it is
      // turned into pixels first.
      ScrollTo(hwnd, p, ScrollAtBarPosition(static_cast<std::int16_t>(LOWORD(lParam)), MaxScroll(hwnd, p)));
      break;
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
  // Null before WM_CREATE has made the entry and after WM_NCDESTROY has dropped it, hence the
  // checks below.
  Page* p = PageOf(hwnd);
  switch (message) {
    case WM_CREATE:
      Pages()[hwnd] = Page{};
      Pages()[hwnd].fonts = MakeFonts();
      return 0;
    case WM_NCDESTROY:
      // The fonts go first: Forget drops the entry, and p must not be used after it.
      if (p != nullptr) DeleteFonts(p->fonts);
      Pages().Forget(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT:
      if (p == nullptr) break;
      Paint(hwnd, *p);
      return 0;
    // Paint fills the whole client area itself, so erasing it beforehand would only flicker.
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
        // The delta is signed and positive away from the user. A delta of -120 is one notch down:
        // with lines of 16 the page moves 48 pixels on.
        const int notches = static_cast<std::int16_t>(wParam) / kWheelNotch;
        ScrollTo(hwnd, *p, p->scroll - notches * kLinesPerNotch * p->lineHeight);
      }
      return 0;
    // Keys go to the window with the focus, so a click makes the page take it.
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

bool EnsureHelpClass(LPCSTR name, WNDPROC proc, HBRUSH background) {
  WNDCLASS existing;
  // When the name is already registered, that class stays as it is and `proc` and `background` are
  // not used.
  if (GetClassInfo(0, name, &existing) != 0) return true;
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

bool EnsureHelpViewClass() { return EnsureHelpClass(kHelpViewClass, HelpViewProc, 0); }

// Does nothing when `view` is not a live page. The topic is stored by value, as the caller's may
// be gone by the next paint.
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
