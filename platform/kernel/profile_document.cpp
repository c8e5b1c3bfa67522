#include "platform/kernel/profile_document.h"

#include <algorithm>

#include "platform/base/cp1252.h"
#include "platform/base/unicode.h"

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

bool SameName(std::string_view a, std::string_view b) { return CompareNoCase(a, b) == 0; }

Document::Document(std::string bytes) : storage_(std::move(bytes)) {
  std::size_t at = 0;
  if (std::string_view(storage_).starts_with(kBom)) {
    bom_ = kBom;
    at = kBom.size();
  }
  utf8_ = IsValidUtf8(std::string_view(storage_).substr(at));
  lines_.reserve(static_cast<std::size_t>(std::count(storage_.begin(), storage_.end(), '\n')) + 1);
  bool endingChosen = false;
  while (at < storage_.size()) {
    Line line;
    line.begin = at;
    const std::size_t nl = storage_.find('\n', at);
    if (nl == std::string::npos) {
      line.size = storage_.size() - at;
      at = storage_.size();
    } else {
      line.size = nl - at;
      line.ending = Ending::Lf;
      if (line.size > 0 && storage_[nl - 1] == '\r') {
        --line.size;
        line.ending = Ending::CrLf;
      }
      at = nl + 1;
      if (!endingChosen) {
        newline_ = line.ending;  // where no neighbour says, the file's first line break
        endingChosen = true;
      }
    }
    lines_.push_back(Parsed(line));
  }
}

std::string_view Document::Text(const Line& line) const {
  return std::string_view(storage_).substr(line.begin, line.size);
}

std::string Document::Decoded(const Line& line, Range range) const {
  const std::string_view raw = Text(line).substr(range.begin, range.size);
  return utf8_ ? std::string(raw) : Utf8FromCp1252(raw);
}

bool Document::NameIs(const Line& line, std::string_view name) const {
  const std::string_view raw = Text(line).substr(line.name.begin, line.name.size);
  // Most names are ASCII, the same in either encoding.
  return utf8_ || IsAscii(raw) ? SameName(raw, name) : SameName(Decoded(line, line.name), name);
}

Document::Line Document::AddedLine(std::string_view text, Ending ending) {
  Line line;
  line.begin = storage_.size();
  line.size = text.size();
  line.ending = ending;
  storage_ += text;
  return Parsed(line);
}

// Blanks, quotes, '=', '[', ']', ';' and NUL are ASCII: they stand at the
// same places in the bytes of a UTF-8 line as in its Windows-1252 text, so
// the line is parsed in its own bytes.
Document::Line Document::Parsed(Line line) const {
  line.kind = Kind::Foreign;
  if (line.size > kLongestMeaningfulLine) return line;
  const std::string_view text = Text(line);
  auto range = [&](std::string_view part) {
    return Range{static_cast<std::uint32_t>(part.data() - text.data()), static_cast<std::uint32_t>(part.size())};
  };
  const std::string_view trimmed = Trim(text);
  if (trimmed.empty() || trimmed.front() == ';') return line;
  if (trimmed.front() == '[') {
    const std::size_t close = trimmed.find(']');
    if (close == std::string_view::npos) return line;
    line.kind = Kind::Section;
    line.name = range(Trim(trimmed.substr(1, close - 1)));
    return line;
  }
  const std::size_t eq = trimmed.find('=');
  if (eq == std::string_view::npos) return line;
  const std::string_view name = Trim(trimmed.substr(0, eq));
  if (name.empty()) return line;
  line.kind = Kind::Key;
  line.name = range(name);
  const std::string_view value = Trim(trimmed.substr(eq + 1));
  line.value = range(Unquoted(value.substr(0, value.find('\0'))));
  line.equals = static_cast<std::uint32_t>(text.find('='));
  return line;
}

std::size_t Document::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::Section && NameIs(lines_[i], section)) return i;
  }
  return lines_.size();
}

std::size_t Document::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return i;
}

std::string Document::Folded(const Line& line) const {
  const std::string_view raw = Text(line).substr(line.name.begin, line.name.size);
  return NoCaseKey(utf8_ || IsAscii(raw) ? raw : Decoded(line, line.name));
}

std::size_t Document::IndexedSection(std::string_view folded) const {
  if (!indexed_) {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (lines_[i].kind == Kind::Section) sectionIndex_.try_emplace(Folded(lines_[i]), i);
    }
    indexed_ = true;
  }
  const auto found = sectionIndex_.find(std::string(folded));
  return found == sectionIndex_.end() ? lines_.size() : found->second;
}

void Document::ForgetIndex() {
  indexed_ = false;
  sectionIndex_.clear();
  keyIndex_.clear();
}

std::optional<std::string> Document::Find(std::string_view section, std::string_view key) const {
  const std::size_t header = IndexedSection(NoCaseKey(section));
  if (header == lines_.size()) return std::nullopt;
  auto [keys, made] = keyIndex_.try_emplace(header);
  if (made) {
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
      if (lines_[i].kind == Kind::Key) keys->second.try_emplace(Folded(lines_[i]), i);
    }
  }
  const auto found = keys->second.find(NoCaseKey(key));
  if (found == keys->second.end()) return std::nullopt;
  const Line& line = lines_[found->second];
  return Decoded(line, line.value);
}

std::string Document::Encode(std::string_view text) const {
  if (utf8_) return Utf8FromText(text);
  return Cp1252FromText(text).value_or(Cp1252FromUtf8(Utf8FromText(text)));
}

bool Document::IsBlankLine(const Line& line) const { return Trim(Text(line)).empty(); }

void Document::EndLastLine() {
  if (!lines_.empty() && lines_.back().ending == Ending::None) lines_.back().ending = newline_;
}

Document::Ending Document::EndingAfter(std::size_t index) const {
  return index < lines_.size() && lines_[index].ending != Ending::None ? lines_[index].ending : newline_;
}

void Document::Set(std::string_view section, std::string_view key, std::string_view value) {
  const Assignment one{section, key, value};
  SetAll(std::span(&one, 1));
}

void Document::ToUtf8(std::vector<Line>& lines) {
  for (Line& line : lines) {
    const std::string_view text = Text(line);
    if (!IsAscii(text)) line = AddedLine(Utf8FromCp1252(text), line.ending);
  }
}

void Document::SetAll(std::span<const Assignment> assignments) {
  if (assignments.empty()) return;
  ForgetIndex();
  // A section the assignments touch. Its new keys are kept apart in
  // `added` and go into lines_ at the end, so that the lines of the file are
  // moved once: an existing section's before lines_[insertAt] (after its last
  // line that is not blank), a new section's at the end of the file, after
  // the sections made before it, with a blank line before its header.
  struct Touched {
    bool exists = false;
    std::size_t insertAt = 0;
    Ending ending = Ending::Lf;  // of its new lines
    std::vector<Line> added;
    // Folded key name to its first line: in lines_, or in `added` (flagged).
    std::unordered_map<std::string, std::pair<bool, std::size_t>> keys;
  };
  std::unordered_map<std::string, std::size_t> sections;  // folded name to its first header
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::Section) sections.try_emplace(Folded(lines_[i]), i);
  }
  std::vector<Touched> touched;
  std::unordered_map<std::string, std::size_t> touchedIndex;
  std::size_t newSections = 0;
  const std::size_t originalSize = lines_.size();
  // Where no neighbour says, a new line takes the break of the file's last.
  const Ending endingAtEnd = lines_.empty() ? newline_ : EndingAfter(lines_.size() - 1);

  // A Windows-1252 file is written in UTF-8 once an edit leaves every line
  // of it valid UTF-8, as Serialize would (and a file read back then is).
  std::size_t invalidLines = 0;
  auto invalid = [&](const Line& line) { return utf8_ || IsValidUtf8(Text(line)) ? 0u : 1u; };
  if (!utf8_) {
    for (const Line& line : lines_) invalidLines += invalid(line);
  }

  for (const Assignment& a : assignments) {
    if (!utf8_ && !(IsWithinCp1252(a.section) && IsWithinCp1252(a.key) && IsWithinCp1252(a.value))) {
      // A Windows-1252 file cannot hold it: the whole file becomes UTF-8,
      // every line converted, so that no other text changes its meaning.
      ToUtf8(lines_);
      for (Touched& other : touched) ToUtf8(other.added);
      utf8_ = true;
    }
    const std::string sectionName = NoCaseKey(a.section);
    const std::string keyName = NoCaseKey(a.key);
    auto [slot, first] = touchedIndex.try_emplace(sectionName, touched.size());
    if (first) {
      Touched t;
      if (const auto header = sections.find(sectionName); header != sections.end()) {
        t.exists = true;
        const std::size_t end = SectionEnd(header->second);
        t.insertAt = header->second + 1;
        for (std::size_t i = header->second + 1; i < end; ++i) {
          const Line& line = lines_[i];
          if (line.kind == Kind::Key) t.keys.try_emplace(Folded(line), std::pair(false, i));
          if (!IsBlankLine(line)) t.insertAt = i + 1;
        }
        t.ending = EndingAfter(t.insertAt - 1);
      } else {
        t.ending = endingAtEnd;
        EndLastLine();
        if (newSections > 0 || (!lines_.empty() && !IsBlankLine(lines_.back()))) {
          t.added.push_back(AddedLine("", t.ending));
        }
        t.added.push_back(AddedLine("[" + Encode(a.section) + "]", t.ending));
        ++newSections;
      }
      touched.push_back(std::move(t));
    }
    Touched& t = touched[slot->second];
    const std::string value = Encode(Quoted(a.value));
    if (const auto key = t.keys.find(keyName); key != t.keys.end()) {
      // The key keeps its spelling and spacing; only the value changes.
      Line& line = key->second.first ? t.added[key->second.second] : lines_[key->second.second];
      invalidLines -= invalid(line);
      line = AddedLine(std::string(Text(line).substr(0, line.equals + 1)) + value, line.ending);
      invalidLines += invalid(line);
    } else {
      if (t.exists && t.insertAt == originalSize) EndLastLine();
      t.added.push_back(AddedLine(Encode(a.key) + "=" + value, t.ending));
      invalidLines += invalid(t.added.back());
      t.keys.emplace(keyName, std::pair(true, t.added.size() - 1));
    }
    if (!utf8_ && invalidLines == 0) {
      ToUtf8(lines_);
      for (Touched& other : touched) ToUtf8(other.added);
      utf8_ = true;
    }
  }

  std::vector<const Touched*> order;
  for (const Touched& t : touched) {
    if (t.exists && !t.added.empty()) order.push_back(&t);
  }
  std::sort(order.begin(), order.end(), [](const Touched* a, const Touched* b) { return a->insertAt < b->insertAt; });
  for (const Touched& t : touched) {
    if (!t.exists) order.push_back(&t);  // in the order they were made, after every existing one
  }
  if (order.empty()) return;
  std::size_t total = lines_.size();
  for (const Touched* t : order) total += t->added.size();
  std::vector<Line> merged;
  merged.reserve(total);
  std::size_t next = 0;
  for (const Touched* t : order) {
    const std::size_t at = t->exists ? t->insertAt : lines_.size();
    merged.insert(merged.end(), lines_.begin() + static_cast<std::ptrdiff_t>(next),
                  lines_.begin() + static_cast<std::ptrdiff_t>(at));
    merged.insert(merged.end(), t->added.begin(), t->added.end());
    next = at;
  }
  merged.insert(merged.end(), lines_.begin() + static_cast<std::ptrdiff_t>(next), lines_.end());
  lines_ = std::move(merged);
}

bool Document::DeleteKey(std::string_view section, std::string_view key) {
  ForgetIndex();
  const std::size_t header = FindSection(section);
  if (header == lines_.size()) return false;
  bool removed = false;
  std::size_t i = header + 1;
  while (i < lines_.size()) {
    const Line& line = lines_[i];
    if (line.kind == Kind::Section) break;
    if (line.kind == Kind::Key && NameIs(line, key)) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    } else {
      ++i;
    }
  }
  return removed;
}

bool Document::DeleteSection(std::string_view section) {
  ForgetIndex();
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
  static constexpr std::string_view kEndings[] = {"", "\n", "\r\n"};
  std::string body;
  body.reserve(storage_.size() + lines_.size());
  for (const Line& line : lines_) {
    body += Text(line);
    body += kEndings[static_cast<int>(line.ending)];
  }
  // Read as Windows-1252, it must be read so again, or as UTF-8 that says
  // the same.
  if (!utf8_ && IsValidUtf8(body) && !IsAscii(body)) body = Utf8FromCp1252(body);
  return bom_ + body;
}

std::vector<std::pair<std::string, std::string>> Document::Names() const {
  std::vector<std::pair<std::string, std::string>> names;
  const Line* section = nullptr;
  for (const Line& line : lines_) {
    if (line.kind == Kind::Section) section = &line;
    if (line.kind == Kind::Key && section != nullptr) {
      names.emplace_back(Decoded(*section, section->name), Decoded(line, line.name));
    }
  }
  return names;
}

}  // namespace platform::profile
