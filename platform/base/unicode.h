// The program's text: UTF-8 (the ANSI code page is 65001). A byte that does
// not start a well-formed UTF-8 sequence stands for its Windows-1252
// character, so that an 8-bit text handed in still means what it meant.
//
// Within Windows-1252 everything here gives what the 8-bit platform gave
// (its upper-casing, its order, one character a byte); beyond it case,
// order and the characters a person sees (grapheme clusters) follow Unicode,
// through ICU.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The character at byte `i` of `text`, by the rule above; `i` moves past it.
// `i` must be below text.size().
char32_t NextCodePoint(std::string_view text, std::size_t& i);
// `text` as well-formed UTF-8: the Windows-1252 characters of stray bytes
// written out. Unchanged when it is UTF-8 already.
std::string Utf8FromText(std::string_view text);
// The Windows-1252 bytes of `text`, or nothing when a character has none.
std::optional<std::string> Cp1252FromText(std::string_view text);
bool IsWithinCp1252(std::string_view text);

// Upper and lower case of one character: Windows-1252's own rules for the
// characters it has, Unicode's simple mapping for the others.
char32_t UpperChar(char32_t c);
char32_t LowerChar(char32_t c);
// Whole texts, character by character. A stray byte keeps its 8-bit form,
// changed by the Windows-1252 rules, unless the changed bytes would read as
// another character together: then its run of stray bytes is written out in
// UTF-8. A character whose other case would take more bytes, or such a run,
// is left as it is when `sameSize` (for in-place changes).
std::string UpperText(std::string_view text, bool sameSize = false);
std::string LowerText(std::string_view text, bool sameSize = false);

// <0, 0, >0 comparing `a` and `b` without regard to case, character by
// character: Windows-1252 characters by their upper-cased byte, as the 8-bit
// platform compared; the others after them, case-folded. For names, type-ahead
// and lstrcmpi.
int CompareNoCase(std::string_view a, std::string_view b);
// A key of `text` for maps: equal keys for texts that CompareNoCase finds
// equal. For Windows-1252 text it is its upper-cased Windows-1252 bytes.
std::string NoCaseKey(std::string_view text);
// Whether `text` starts with `prefix`, compared as CompareNoCase does.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// <0, 0, >0: the order of sorted lists, without regard to case. Texts within
// Windows-1252 keep the 8-bit platform's order; beyond it the order is
// Unicode's collation (accented letters beside their base letter, every
// script), one order for all texts.
int CollateText(std::string_view a, std::string_view b);

// Grapheme clusters, the characters a person sees: byte offsets of their
// boundaries. `at` is taken as a boundary.
std::size_t NextCharacter(std::string_view text, std::size_t at);
std::size_t PreviousCharacter(std::string_view text, std::size_t at);
// The boundary at or before `at`.
std::size_t CharacterStart(std::string_view text, std::size_t at);
std::size_t CharacterCount(std::string_view text);
// Bytes of the first `count` characters (all of `text` when it has fewer).
std::size_t CharacterPrefix(std::string_view text, std::size_t count);
// The longest start of `text` of at most `bytes` bytes that ends on a
// character boundary.
std::string_view FitCharacters(std::string_view text, std::size_t bytes);

// Canonical composition (NFC), so that é typed as e and an accent is é, and
// decomposition (NFD), é as e and an accent.
std::string ComposedText(std::string_view text);
std::string DecomposedText(std::string_view text);

}  // namespace platform
