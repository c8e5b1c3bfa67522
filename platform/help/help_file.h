// Help files: text files of our own format, read into topics.
//
//   ; a comment (the whole line)
//   @file Strolla2 Help                  the file's title: the help window's caption
//   @topic 2100 The configuration dialog one topic: its context number and its title
//   A paragraph runs over lines that follow each other; a blank line ends it.
//
//   @heading Where it is stored          a heading inside the topic
//   - A line starting "- " is a list item; the lines after it, up to a blank
//     line or the next item, belong to it.
//
// The file is UTF-8 (read as Windows-1252 when it is not valid UTF-8). Text
// before the first @topic, other than @file, counts for nothing; so does a
// line starting with '@' that is none of the above or an @topic without a
// number. The first topic of a context number wins.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"

namespace platform::help {

struct Paragraph {
  enum class Kind { Text, Bullet, Heading };
  Kind kind = Kind::Text;
  std::string text;  // Windows-1252, one line
};

struct Topic {
  DWORD context = 0;
  std::string title;  // Windows-1252
  std::vector<Paragraph> paragraphs;
};

struct HelpFile {
  std::string title;  // Windows-1252; empty when the file gives none
  std::vector<Topic> topics;

  // Null when the file has no topic for `context`.
  const Topic* Find(DWORD context) const;
};

// A help file larger than this is nobody's help; it is not read.
inline constexpr std::size_t kLargestHelpFile = 4 * 1024 * 1024;

// In time linear in the size of `bytes`.
HelpFile ParseHelpFile(std::string_view bytes);

enum class HelpFileRead { Read, Missing, Unreadable };
// Reads the file at `nativePath` into `file`: Missing when there is none,
// Unreadable when it is not a regular file (a FIFO does not hang the
// caller), cannot be read, or holds more than kLargestHelpFile bytes (one
// that grows while it is read included). The file is opened once, and what
// is checked is what was opened.
HelpFileRead ReadHelpFile(const std::string& nativePath, HelpFile& file);

}  // namespace platform::help
