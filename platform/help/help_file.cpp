/*
 * Turns the bytes of a help file into topics with titles and paragraphs, and looks topics up by
 * context number. ReadHelpFile opens and size-checks the file, then passes its bytes to
 * ParseHelpFile, which settles the encoding once and feeds a Reader line by line. The Reader keeps
 * the current topic and one open paragraph, which is stored only when something ends it, so Finish
 * must come after the last line. Malformed input is skipped rather than reported; only reading the
 * file can fail.
 */
#include "platform/help/help_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <unordered_set>

#include "platform/base/cp1252.h"

namespace platform::help {

namespace {

// Dropping '\r' as well lets files with CR LF line ends parse like the others.
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// "@word rest": the rest when `line` is that directive, else nothing.
std::optional<std::string_view> Directive(std::string_view line, std::string_view word) {
  if (!line.starts_with(word)) return std::nullopt;
  std::string_view rest = line.substr(word.size());
  // The word must end here, so "@topics" is not taken for "@topic".
  if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t') return std::nullopt;
  return TrimLeft(rest);
}

class Reader {
 public:
  explicit Reader(bool utf8) : utf8_(utf8) {}

  void Line(std::string_view raw) {
    std::string_view line = TrimRight(raw);
    // A comment returns before anything else and so does not end the paragraph around it.
    if (line.starts_with(';')) return;
    if (line.starts_with('@')) {
      // Must come before Command, which may change topic_: the open paragraph belongs to the topic
      // before the directive.
      EndParagraph();
      Command(line);
      return;
    }
    if (TrimLeft(line).empty()) {
      EndParagraph();
      return;
    }
    if (topic_ == nullptr) return;
    if (line.starts_with("- ")) {
      EndParagraph();
      Start(Paragraph::Kind::Bullet, TrimLeft(line.substr(2)));
    } else if (open_) {
      text_ += ' ';
      text_ += TrimLeft(line);
    } else {
      Start(Paragraph::Kind::Text, TrimLeft(line));
    }
  }

  // Stores the last paragraph and moves the result out, so the Reader is used up afterwards.
  HelpFile Finish() {
    EndParagraph();
    return std::move(file_);
  }

 private:
  void Command(std::string_view line) {
    if (auto title = Directive(line, "@file")) {
      file_.title = Text(*title);
    } else if (auto heading = Directive(line, "@heading")) {
      if (topic_ != nullptr && !heading->empty())
        topic_->paragraphs.push_back({Paragraph::Kind::Heading, Text(*heading)});
    } else if (auto rest = Directive(line, "@topic")) {
      DWORD context = 0;
      auto [end, ec] = std::from_chars(rest->data(), rest->data() + rest->size(), context);
      bool ends = end == rest->data() + rest->size() || *end == ' ' || *end == '\t';
      // The insert comes last so that a bad number is never recorded. "12abc", a missing number,
      // one too large for DWORD and a repeated one all end up here.
      if (ec != std::errc{} || !ends || !contexts_.insert(context).second) {
        topic_ = nullptr;  // its text goes nowhere
        return;
      }
      file_.topics.push_back({context, Text(TrimLeft(std::string_view(end, rest->data() + rest->size() - end))), {}});
      // Only the last topic is ever written to; a pointer to it stays valid
      // until the next push, which takes it afresh.
      topic_ = &file_.topics.back();
    }
  }

  void Start(Paragraph::Kind kind, std::string_view text) {
    kind_ = kind;
    text_ = std::string(text);
    open_ = true;
  }

  // Does nothing harmful when no paragraph is open, so callers need not check.
  void EndParagraph() {
    if (open_ && topic_ != nullptr) topic_->paragraphs.push_back({kind_, Text(text_)});
    open_ = false;
    text_.clear();
  }

  // Input that is not valid UTF-8 is converted, so stored strings are UTF-8 either way.
  std::string Text(std::string_view s) const { return utf8_ ? std::string(s) : Utf8FromCp1252(s); }

  bool utf8_;
  HelpFile file_;
  std::unordered_set<DWORD> contexts_;  // of the topics read so far: the first of a number wins
  Topic* topic_ = nullptr;              // the topic being read; null before the first (or after a bad @topic)
  bool open_ = false;
  Paragraph::Kind kind_ = Paragraph::Kind::Text;
  std::string text_;
};

}  // namespace

const Topic* HelpFile::Find(DWORD context) const {
  for (const Topic& t : topics)
    if (t.context == context) return &t;
  return nullptr;
}

HelpFile ParseHelpFile(std::string_view bytes) {
  // The byte order mark has to go first, or it would hide an '@' at the start of the first line.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  Reader reader(IsValidUtf8(bytes));
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    reader.Line(bytes.substr(0, end));
    // The last line may lack its newline; the rest is then removed whole and the loop ends.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  return reader.Finish();
}

HelpFileRead ReadHelpFile(const std::string& nativePath, HelpFile& file) {
  const int fd = open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? HelpFileRead::Missing : HelpFileRead::Unreadable;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
            static_cast<std::size_t>(st.st_size) <= kLargestHelpFile;
  std::string bytes;
  if (ok) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[65536];
  while (ok) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      // An interrupted read is tried again; with any other error the loop condition ends the loop.
      ok = errno == EINTR;
      continue;
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
    // Checked after each chunk, because the file may have grown since fstat.
    ok = bytes.size() <= kLargestHelpFile;
  }
  close(fd);
  if (!ok) return HelpFileRead::Unreadable;
  // `file` is written only here, so it keeps its old content when the result is Missing or
  // Unreadable.
  file = ParseHelpFile(bytes);
  return HelpFileRead::Read;
}

}  // namespace platform::help
