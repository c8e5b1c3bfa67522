// The encoding of the screen-saver password. A password is never stored as
// typed: it is upper-cased and scrambled in place, and a typed password is
// tested by encoding it the same way. Nothing decodes a stored one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/types.h"

// Mixed into the first position of each scramble pass. A fixed constant of a
// public encoding, not a secret: every place that encodes uses this one.
inline constexpr BYTE PasswordMixByte = 0xB3;

// A password is at most this many characters (as a person sees them).
inline constexpr int kPasswordLimit = 20;
// Room for a password as a field or the settings file gives it, or for its
// stored form, and the terminator: the stored form of the longest password
// takes a character of up to three bytes for each byte of its upper case in
// UTF-8, which may be half as long again as the typed text.
inline constexpr int kPasswordBufferSize = kPasswordLimit * kMaxCharBytes * 5 + 1;

// The bytes a mixing step may write: printable, and none that would trouble
// the settings file ("=", "[", "]").
bool IsAcceptedPasswordByte(BYTE b);

// cell XOR the low byte of `value`, when that is an accepted byte: 1 when the
// cell changed, 0 when it was left alone.
int MixByte(BYTE& cell, std::uint16_t value);

// The two-pass scramble of the bytes, in place.
void ScrambleText(char* text);

// The 8-bit encoding, in place: upper-cases the Windows-1252 bytes of
// `password` by Windows-1252's rules (the platform's AnsiUpper) and
// scrambles them. Length and terminator survive: no step writes a zero byte.
void EncodePassword(char* password);

// The stored form of a typed password (the program's UTF-8), as the settings
// file keeps it. The typed text is upper-cased letter by letter with its
// accents apart (NFD) and composed again (NFC); a password
// whose upper case is all Windows-1252 gets exactly the 8-bit form above, its
// bytes written as their Windows-1252 characters, so that the file holds what
// it always held. Any other is scrambled in the bytes of its upper case in
// UTF-8 and stored the same way. Only the first kPasswordLimit characters count.
std::string EncodedPassword(std::string_view typed);

// Whether `typed` encodes to `stored` (the program's text, as read from the
// settings file), compared without regard to case. An empty stored value
// matches only an empty text.
bool PasswordMatches(const char* typed, const char* stored);
