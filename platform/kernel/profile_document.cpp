#include "platform/kernel/profile_document.h"

#include "platform/cp1252.h"

namespace platform::profile {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// A line this long is nobody's setting; it is kept, but not looked into.
constexpr std::size_t kLongestMeaningfulLine = 64 * 1024;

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

}  // namespace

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
    lines_.push_back(std::move(line));
  }
}

Document::Parsed Document::Parse(const Line& line) const {
  Parsed parsed;
  if (line.text.size() > kLongestMeaningfulLine) return parsed;
  const std::string text = utf8_ ? Cp1252FromUtf8(line.text) : line.text;
  const std::string_view trimmed = Trim(text);
  if (trimmed.empty() || trimmed.front() == ';') return parsed;
  if (trimmed.front() == '[') {
    const std::size_t close = trimmed.find(']');
    if (close == std::string_view::npos) return parsed;
    parsed.kind = Kind::Section;
    parsed.name = Trim(trimmed.substr(1, close - 1));
    return parsed;
  }
  const std::size_t eq = trimmed.find('=');
  if (eq == std::string_view::npos) return parsed;
  const std::string_view name = Trim(trimmed.substr(0, eq));
  if (name.empty()) return parsed;
  parsed.kind = Kind::Key;
  parsed.name = name;
  std::string_view value = Trim(trimmed.substr(eq + 1));
  value = Unquoted(value.substr(0, value.find('\0')));
  parsed.value = value;
  // In the raw bytes '=' is the first one too: nothing before it changes
  // under the conversion from UTF-8.
  parsed.equals = line.text.find('=');
  return parsed;
}

bool Document::IsSectionNamed(const Line& line, std::string_view name) const {
  const Parsed parsed = Parse(line);
  return parsed.kind == Kind::Section && SameName(parsed.name, name);
}

std::size_t Document::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (IsSectionNamed(lines_[i], section)) return i;
  }
  return lines_.size();
}

std::size_t Document::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && Parse(lines_[i]).kind != Kind::Section) ++i;
  return i;
}

std::optional<std::string> Document::Find(std::string_view section, std::string_view key) const {
  const std::size_t header = FindSection(section);
  if (header == lines_.size()) return std::nullopt;
  for (std::size_t i = header + 1; i < lines_.size(); ++i) {
    Parsed parsed = Parse(lines_[i]);
    if (parsed.kind == Kind::Section) break;
    if (parsed.kind == Kind::Key && SameName(parsed.name, key)) return std::move(parsed.value);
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
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back({"", ending});
    lines_.push_back({"[" + Encode(section) + "]", ending});
    lines_.push_back({Encode(key) + "=" + Encode(Quoted(value)), ending});
    return;
  }
  const std::size_t end = SectionEnd(header);
  std::size_t insertAt = header + 1;
  for (std::size_t i = header + 1; i < end; ++i) {
    const Parsed parsed = Parse(lines_[i]);
    if (parsed.kind == Kind::Key && SameName(parsed.name, key)) {
      // The key keeps its spelling and spacing; only the value changes.
      Line& line = lines_[i];
      line.text = line.text.substr(0, parsed.equals + 1) + Encode(Quoted(value));
      return;
    }
    if (!Trim(lines_[i].text).empty()) insertAt = i + 1;
  }
  // After the section's last line that is not blank, so that blank lines
  // keep separating it from the next one.
  const std::string ending = EndingAfter(insertAt - 1);
  if (insertAt == lines_.size()) EndLastLine();
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), Line{Encode(key) + "=" + Encode(Quoted(value)), ending});
}

bool Document::DeleteKey(std::string_view section, std::string_view key) {
  const std::size_t header = FindSection(section);
  if (header == lines_.size()) return false;
  bool removed = false;
  std::size_t i = header + 1;
  while (i < lines_.size()) {
    const Parsed parsed = Parse(lines_[i]);
    if (parsed.kind == Kind::Section) break;
    if (parsed.kind == Kind::Key && SameName(parsed.name, key)) {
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
  std::string out = bom_;
  for (const Line& line : lines_) {
    out += line.text;
    out += line.ending;
  }
  return out;
}

}  // namespace platform::profile
