// KERNEL's and USER's string helpers on the program's UTF-8 text, and wsprintf.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/cp1252.h"
#include "platform/base/unicode.h"
#include "platform/kernel/kernel.h"

// Counts bytes, not characters: a letter that takes two bytes in UTF-8 adds 2. Null counts as an
// empty text.
int lstrlen(LPCSTR text) { return text == nullptr ? 0 : static_cast<int>(std::strlen(text)); }

LPSTR lstrcpy(LPSTR dest, LPCSTR src) {
  if (dest == nullptr) return nullptr;
  if (src == nullptr) src = "";
  // The + 1 carries the terminator along, and memmove allows the two texts to overlap. Nothing
  // here checks the room in dest; the caller must provide it.
  std::memmove(dest, src, std::strlen(src) + 1);
  return dest;
}

LPSTR lstrcat(LPSTR dest, LPCSTR src) {
  if (dest == nullptr) return nullptr;
  if (src == nullptr) return dest;
  // Both lengths are taken before any byte moves, so appending a text to itself works: "ab"
  // becomes "abab".
  std::memmove(dest + std::strlen(dest), src, std::strlen(src) + 1);
  return dest;
}

int lstrcmp(LPCSTR a, LPCSTR b) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  for (;; ++a, ++b) {
    // Compared as unsigned bytes; with a signed char, UTF-8 bytes from 0x80 up would sort before
    // ASCII.
    const auto ca = static_cast<std::uint8_t>(*a);
    const auto cb = static_cast<std::uint8_t>(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
  const int r = platform::CompareNoCase(a != nullptr ? a : "", b != nullptr ? b : "");
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

UINT GetACP() { return CP_UTF8; }

LPSTR AnsiNext(LPCSTR current) {
  if (current == nullptr) return nullptr;
  const std::string_view text(current);
  return const_cast<LPSTR>(current + platform::NextCharacter(text, 0));
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR current) {
  // At or before the start the answer is start itself, so a backward walk cannot leave the text.
  if (start == nullptr || current == nullptr || current <= start) return const_cast<LPSTR>(start);
  // The view ends just before current, so the search sees only the bytes in front of it.
  const std::string_view text(start, static_cast<std::size_t>(current - start));
  return const_cast<LPSTR>(start + platform::PreviousCharacter(text, text.size()));
}

// In place: a character whose upper case would take more bytes stays as it is.
LPSTR AnsiUpper(LPSTR text) {
  if (text == nullptr) return nullptr;
  const std::string upper = platform::UpperText(text, true);
  std::memcpy(text, upper.c_str(), upper.size() + 1);
  return text;
}

namespace {

// The platform's wsprintf never wrote more than this, terminator included.
constexpr int kWsprintfLimit = 1024;

// Collects wsprintf's result in the caller's buffer. Put silently drops what comes after 1023
// bytes, which keeps index 1023 free for the terminator Finish writes; the count returned leaves
// that terminator out.
class Output {
 public:
  explicit Output(char* buffer) : buffer_(buffer) {}
  void Put(char c) {
    if (count_ < kWsprintfLimit - 1) buffer_[count_++] = c;
  }
  void Repeat(char c, int n) {
    for (int i = 0; i < n; ++i) Put(c);
  }
  int Finish() {
    buffer_[count_] = '\0';
    return count_;
  }

 private:
  char* buffer_;
  int count_ = 0;
};

// A precision of -1 means none was given, which differs from an explicit 0.
struct Conversion {
  bool left = false;
  bool zero = false;
  int width = 0;
  int precision = -1;
};

// Zeros go between sign and digits, spaces outside both: width 6 with "-" and "42" gives "-00042"
// when zero is set. With left set, zero is ignored and spaces follow.
void PutField(Output& out, const Conversion& conv, std::string_view sign, std::string_view body) {
  const int length = static_cast<int>(sign.size() + body.size());
  const int pad = conv.width > length ? conv.width - length : 0;
  if (!conv.left && !conv.zero) out.Repeat(' ', pad);
  for (char c : sign) out.Put(c);
  if (!conv.left && conv.zero) out.Repeat('0', pad);
  for (char c : body) out.Put(c);
  if (conv.left) out.Repeat(' ', pad);
}

void PutNumber(Output& out, Conversion conv, bool negative, std::uint32_t magnitude, unsigned base, bool upper) {
  char digits[16];
  int n = 0;
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  // Digits come out lowest first and are reversed below; testing at the end lets the value 0 still
  // yield one digit.
  do {
    digits[n++] = set[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  // Large enough for the worst case: at most 32 leading zeros plus the 10 digits of a 32-bit
  // decimal.
  char body[48];
  int len = 0;
  // A precision asks for at least that many digits.
  for (int i = n; i < conv.precision && len < 32; ++i) body[len++] = '0';
  while (n > 0) body[len++] = digits[--n];
  // A precision overrides zero padding: 7 under "%05.3d" becomes two spaces and "007".
  if (conv.precision >= 0) conv.zero = false;
  PutField(out, conv, negative ? "-" : "", std::string_view(body, static_cast<std::size_t>(len)));
}

}  // namespace

// Without 'l' the numbers are the platform's 16-bit ints (a value that does not
// fit is cut to 16 bits, as it was there); with 'l' they are 32-bit (LONG,
// DWORD): pass those types, not a host `long`.
int wsprintf(LPSTR buffer, LPCSTR format, ...) {
  if (buffer == nullptr) return 0;
  Output out(buffer);
  if (format == nullptr) return out.Finish();
  va_list args;
  va_start(args, format);
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      out.Put(*p);
      continue;
    }
    // Keeps the place of the '%', so that an unknown or unfinished conversion can be written out
    // unchanged.
    const char* start = p++;
    Conversion conv;
    // Zeros are flags only before the width's first other digit: "%05d" pads with zeros to 5,
    // "%10d" has width 10.
    for (;; ++p) {
      if (*p == '-')
        conv.left = true;
      else if (*p == '0')
        conv.zero = true;
      else
        break;
    }
    while (*p >= '0' && *p <= '9') conv.width = std::min(conv.width * 10 + (*p++ - '0'), kWsprintfLimit);
    if (*p == '.') {
      ++p;
      conv.precision = 0;
      while (*p >= '0' && *p <= '9') conv.precision = std::min(conv.precision * 10 + (*p++ - '0'), kWsprintfLimit);
    }
    bool isLong = false;
    if (*p == 'l') {
      isLong = true;
      ++p;
    }
    switch (*p) {
      case 'd':
      case 'i': {
        const int raw = va_arg(args, int);
        // 40000 prints as -25536 under "%d" but as 40000 under "%ld".
        const std::int32_t v = isLong ? static_cast<std::int32_t>(raw) : static_cast<std::int16_t>(raw);
        // Negated as unsigned, because -2147483648 has no positive counterpart in 32 signed bits.
        const std::uint32_t magnitude = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
        PutNumber(out, conv, v < 0, magnitude, 10, false);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        const unsigned raw = va_arg(args, unsigned);
        const std::uint32_t v = isLong ? static_cast<std::uint32_t>(raw) : static_cast<std::uint16_t>(raw);
        PutNumber(out, conv, false, v, *p == 'u' ? 10 : 16, *p == 'X');
        break;
      }
      case 'c': {
        const char c = static_cast<char>(va_arg(args, int));
        PutField(out, conv, "", std::string_view(&c, 1));
        break;
      }
      case 's': {
        const char* s = va_arg(args, const char*);
        if (s == nullptr) s = "(null)";
        std::size_t len = std::strlen(s);
        // A precision counts bytes, and cuts between two characters.
        if (conv.precision >= 0)
          len = platform::FitCharacters(std::string_view(s, len), static_cast<std::size_t>(conv.precision)).size();
        // Text is padded with spaces even when the format has a 0 flag.
        conv.zero = false;
        PutField(out, conv, "", std::string_view(s, len));
        break;
      }
      case '%': out.Put('%'); break;
      case '\0':
        // A lone '%' at the end: write what was there and stop.
        for (const char* q = start; *q != '\0'; ++q) out.Put(*q);
        // Steps back onto the last character so that the loop's ++p lands on the terminator and
        // not past it.
        --p;
        break;
      // No argument is consumed here, so the next known conversion takes the one this might have
      // used.
      default:
        // Not a conversion it knows: the characters stand as they are.
        for (const char* q = start; q <= p; ++q) out.Put(*q);
        break;
    }
  }
  va_end(args);
  return out.Finish();
}
