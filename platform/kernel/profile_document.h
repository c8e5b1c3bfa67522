// One private-profile (INI) file in memory: its lines exactly as they stand,
// read and changed one key at a time.
//
// Names compare without regard to case (CompareNoCase); blanks
// around names and values do not count; the first matching section, and in it
// the first matching key, is the one that counts. Lines that are neither a
// section header nor a key of a section (comments, keys before any section,
// anything else) are foreign: they are never matched and are kept byte for
// byte, as is every line that an edit does not touch.
//
// The text is UTF-8 when the whole file is valid UTF-8 (a byte-order mark is
// skipped and kept), otherwise Windows-1252; names and values come in and go
// out as the program's UTF-8, and lines that an edit writes use the file's own
// encoding, so that a file never mixes the two. A Windows-1252 file whose
// edit would leave it valid UTF-8 (its last other byte gone) would be read as
// UTF-8 next time, and its texts would change: it is written out whole in
// UTF-8 then, every line converted. So is one that must take a character
// Windows-1252 lacks.
//
// A value in a pair of quotes (" or ') reads as what is inside them; a value
// with blanks at either end, or in quotes of its own, is written in double
// quotes so that it reads back whole.
//
// Each line is parsed once, when the document is made or the line changed.
// Finding a key looks through an index of the sections and of their keys,
// made at the first look and kept until the document changes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::profile {

class Document {
 public:
  explicit Document(std::string bytes);

  // The value of `key` in `section`, blanks around it removed and cut at a
  // NUL byte; nothing when the key is absent.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // Creates or replaces the key (the section too when it is missing).
  void Set(std::string_view section, std::string_view key, std::string_view value);

  // One key to set: names trimmed and valid, the value on one line.
  struct Assignment {
    std::string_view section;
    std::string_view key;
    std::string_view value;
  };
  // Sets each key in turn, with the result the same to the byte as that of
  // one Set after another with the file written out and read back between
  // them (a new key goes after the ones set before it, and a file that one
  // of them leaves valid UTF-8 goes on in UTF-8), in one pass over the file.
  void SetAll(std::span<const Assignment> assignments);
  // Removes every line of `key` in the section; false when there was none.
  bool DeleteKey(std::string_view section, std::string_view key);
  // Removes every section of that name with its lines; false when there was none.
  bool DeleteSection(std::string_view section);

  std::string Serialize() const;

  // Every section and key name pair of the file, in file order, duplicates
  // and keys of later sections of the same name included.
  std::vector<std::pair<std::string, std::string>> Names() const;

 private:
  enum class Kind : std::uint8_t { Foreign, Section, Key };
  enum class Ending : std::uint8_t { None, Lf, CrLf };
  // Bytes [begin, begin + size) of a line's text.
  struct Range {
    std::uint32_t begin = 0;
    std::uint32_t size = 0;
  };
  // One line: where its bytes stand in storage_, and what it says. A large
  // file has a great many lines, so a line holds no strings of its own.
  struct Line {
    std::size_t begin = 0;  // the text, without its line break
    std::size_t size = 0;
    Ending ending = Ending::None;
    Kind kind = Kind::Foreign;
    Range name;                // trimmed (sections and keys)
    Range value;               // trimmed, cut at a NUL and unquoted (keys)
    std::uint32_t equals = 0;  // where '=' stands (keys)
  };

  std::string_view Text(const Line& line) const;
  // A part of the line in UTF-8.
  std::string Decoded(const Line& line, Range range) const;
  bool NameIs(const Line& line, std::string_view name) const;
  // A new line with this text, kept at the end of storage_.
  Line AddedLine(std::string_view text, Ending ending);
  Line Parsed(Line line) const;
  // Index of the first header of `section`, or lines_.size().
  std::size_t FindSection(std::string_view section) const;
  // The index after the last line of the section whose header is at `header`.
  std::size_t SectionEnd(std::size_t header) const;
  // A text of the program in the file's encoding.
  std::string Encode(std::string_view text) const;
  bool IsBlankLine(const Line& line) const;
  void EndLastLine();
  // A new line takes the line break of the line it follows.
  Ending EndingAfter(std::size_t index) const;

  // The index Find looks through: section names and key names folded
  // (NoCaseKey), to the first line of that name.
  std::string Folded(const Line& line) const;
  std::size_t IndexedSection(std::string_view section) const;
  void ForgetIndex();
  void ToUtf8(std::vector<Line>& lines);

  mutable bool indexed_ = false;
  mutable std::unordered_map<std::string, std::size_t> sectionIndex_;
  mutable std::unordered_map<std::size_t, std::unordered_map<std::string, std::size_t>> keyIndex_;

  std::string bom_;
  bool utf8_ = true;
  Ending newline_ = Ending::Lf;
  std::string storage_;  // the file's bytes, then the text of lines an edit made
  std::vector<Line> lines_;
};

// Profile names compared as the platform does.
bool SameName(std::string_view a, std::string_view b);

// A section or key name as the profile functions take it: blanks around it
// do not count.
std::string_view TrimName(std::string_view name);
// Whether a trimmed name can stand in a file and be read back as itself:
// not empty, no line break, not starting as a comment or a header, and
// without ']' (sections) or '=' (keys).
bool IsValidSectionName(std::string_view trimmed);
bool IsValidKeyName(std::string_view trimmed);
// A value as it can stand on one line: line breaks become blanks, and a NUL
// ends it (reading stops there too).
std::string OneLineValue(std::string_view value);

}  // namespace platform::profile
