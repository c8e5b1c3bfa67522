#include "platform/kernel/profile_document.h"

#include "platform/cp1252.h"

namespace platform::profile {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// A line this long is nobody's setting; it is kept, but not looked into.
constexpr std::size_t kLongestMeaningfulLine = 64 * 1024;

bool IsAscii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

// A value in a pair of quotes reads as what is inside them, as the
// platform's profile files always did.
std::string_view Unquoted(std::string_view v) {
  if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// A value whose blanks at either end would be trimmed, or whose quotes
// would be taken off, is written in quotes, so that it reads back as it is.
std::string Quoted(std::string_view v) {
  const bool needed = !v.empty() && (IsBlank(v.front()) || IsBlank(v.back()) || Unquoted(v).size() != v.size());
  return needed ? "\"" + std::string(v) + "\"" : std::string(v);
}

bool IsValidName(std::string_view name, char forbidden) {
  if (name.empty() || name.find_first_of("\r\n") != std::string_view::npos) return false;
  if (name.find(forbidden) != std::string_view::npos) return false;
  return name.front() != ';' && name.front() != '[' && Trim(name) == name;
}

}  // namespace

std::string_view TrimName(std::string_view name) { return Trim(name); }
bool IsValidSectionName(std::string_view trimmed) { return IsValidName(trimmed, ']'); }
bool IsValidKeyName(std::string_view trimmed) { return IsValidName(trimmed, '='); }

std::string OneLineValue(std::string_view value) {
  std::string line(value.substr(0, value.find('\0')));
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

bool SameName(std::string_view a, std::string_view b) { return CompareUpperCp1252(a, b) == 0; }

Document::Document(std::string_view bytes) {
  if (bytes.starts_with(kBom)) {
    bom_ = kBom;
    bytes.remove_prefix(kBom.size());
  }
  utf8_ = IsValidUtf8(bytes);
  bool endingChosen = false;
  while (!bytes.empty()) {
    const std::size_t nl = bytes.find('\n');
    Line line;
    if (nl == std::string_view::npos) {
      line.text = bytes;
      bytes = {};
    } else {
      std::size_t end = nl;
      line.ending = "\n";
      if (end > 0 && bytes[end - 1] == '\r') {
        --end;
        line.ending = "\r\n";
      }
      line.text = bytes.substr(0, end);
      bytes.remove_prefix(nl + 1);
      if (!endingChosen) {
        newline_ = line.ending;  // where no neighbour says, the file's first line break
        endingChosen = true;
      }
    }
    lines_.push_back(MakeLine(std::move(line.text), std::move(line.ending)));
  }
}

Document::Line Document::MakeLine(std::string text, std::string ending) const {
  Line line;
  line.text = std::move(text);
  line.ending = std::move(ending);
  if (line.text.size() > kLongestMeaningfulLine) return line;
  const std::string decoded = utf8_ ? Cp1252FromUtf8(line.text) : line.text;
  const std::string_view trimmed = Trim(decoded);
  if (trimmed.empty() || trimmed.front() == ';') return line;
  if (trimmed.front() == '[') {
    const std::size_t close = trimmed.find(']');
    if (close == std::string_view::npos) return line;
    line.kind = Kind::Section;
    line.name = Trim(trimmed.substr(1, close - 1));
    return line;
  }
  const std::size_t eq = trimmed.find('=');
  if (eq == std::string_view::npos) return line;
  const std::string_view name = Trim(trimmed.substr(0, eq));
  if (name.empty()) return line;
  line.kind = Kind::Key;
  line.name = name;
  std::string_view value = Trim(trimmed.substr(eq + 1));
  line.value = Unquoted(value.substr(0, value.find('\0')));
  // In the raw bytes '=' is the first one too: nothing before it changes
  // under the conversion from UTF-8.
  line.equals = line.text.find('=');
  return line;
}

bool Document::IsSectionNamed(const Line& line, std::string_view name) const {
  return line.kind == Kind::Section && SameName(line.name, name);
}

std::size_t Document::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (IsSectionNamed(lines_[i], section)) return i;
  }
  return lines_.size();
}

std::size_t Document::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return i;
}

std::optional<std::string> Document::Find(std::string_view section, std::string_view key) const {
  const std::size_t header = FindSection(section);
  if (header == lines_.size()) return std::nullopt;
  for (std::size_t i = header + 1; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == Kind::Section) break;
    if (line.kind == Kind::Key && SameName(line.name, key)) return line.value;
  }
  return std::nullopt;
}

std::string Document::Encode(std::string_view cp1252) const {
  return utf8_ ? Utf8FromCp1252(cp1252) : std::string(cp1252);
}

void Document::EndLastLine() {
  if (!lines_.empty() && lines_.back().ending.empty()) lines_.back().ending = newline_;
}

std::string Document::EndingAfter(std::size_t index) const {
  return index < lines_.size() && !lines_[index].ending.empty() ? lines_[index].ending : newline_;
}

void Document::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::size_t header = FindSection(section);
  if (header == lines_.size()) {
    const std::string ending = lines_.empty() ? newline_ : EndingAfter(lines_.size() - 1);
    EndLastLine();
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(MakeLine("", ending));
    lines_.push_back(MakeLine("[" + Encode(section) + "]", ending));
    lines_.push_back(MakeLine(Encode(key) + "=" + Encode(Quoted(value)), ending));
    return;
  }
  const std::size_t end = SectionEnd(header);
  std::size_t insertAt = header + 1;
  for (std::size_t i = header + 1; i < end; ++i) {
    Line& line = lines_[i];
    if (line.kind == Kind::Key && SameName(line.name, key)) {
      // The key keeps its spelling and spacing; only the value changes.
      line = MakeLine(line.text.substr(0, line.equals + 1) + Encode(Quoted(value)), std::move(line.ending));
      return;
    }
    if (!Trim(lines_[i].text).empty()) insertAt = i + 1;
  }
  // After the section's last line that is not blank, so that blank lines
  // keep separating it from the next one.
  const std::string ending = EndingAfter(insertAt - 1);
  if (insertAt == lines_.size()) EndLastLine();
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                MakeLine(Encode(key) + "=" + Encode(Quoted(value)), ending));
}

bool Document::DeleteKey(std::string_view section, std::string_view key) {
  const std::size_t header = FindSection(section);
  if (header == lines_.size()) return false;
  bool removed = false;
  std::size_t i = header + 1;
  while (i < lines_.size()) {
    const Line& line = lines_[i];
    if (line.kind == Kind::Section) break;
    if (line.kind == Kind::Key && SameName(line.name, key)) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    } else {
      ++i;
    }
  }
  return removed;
}

bool Document::DeleteSection(std::string_view section) {
  bool removed = false;
  for (std::size_t header = FindSection(section); header < lines_.size(); header = FindSection(section)) {
    const std::size_t end = SectionEnd(header);
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(end));
    removed = true;
  }
  return removed;
}

std::string Document::Serialize() const {
  std::string body;
  for (const Line& line : lines_) {
    body += line.text;
    body += line.ending;
  }
  // Read as Windows-1252, it must be read so again, or as UTF-8 that says
  // the same.
  if (!utf8_ && IsValidUtf8(body) && !IsAscii(body)) body = Utf8FromCp1252(body);
  return bom_ + body;
}

std::vector<std::pair<std::string, std::string>> Document::Names() const {
  std::vector<std::pair<std::string, std::string>> names;
  const std::string* section = nullptr;
  for (const Line& line : lines_) {
    if (line.kind == Kind::Section) section = &line.name;
    if (line.kind == Kind::Key && section != nullptr) names.emplace_back(*section, line.name);
  }
  return names;
}

}  // namespace platform::profile
