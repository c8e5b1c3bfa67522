// The encoding of the screen-saver password. A password is never stored as
// typed: it is upper-cased and scrambled in place, and a typed password is
// tested by encoding it the same way. Nothing decodes a stored one.
#pragma once

#include <cstdint>

#include "platform/base/types.h"

// Mixed into the first position of each scramble pass. A fixed constant of a
// public encoding, not a secret: every place that encodes uses this one.
inline constexpr BYTE PasswordMixByte = 0xB3;

// Room for a password: 20 characters and the terminator.
inline constexpr int kPasswordBufferSize = 21;

// The bytes a mixing step may write: printable, and none that would trouble
// the settings file ("=", "[", "]").
bool IsAcceptedPasswordByte(BYTE b);

// cell XOR the low byte of `value`, when that is an accepted byte: 1 when the
// cell changed, 0 when it was left alone.
int MixByte(BYTE& cell, std::uint16_t value);

// The two-pass scramble, in place.
void ScrambleText(char* text);

// Upper-cases (AnsiUpper) and scrambles `password` in place. Length and
// terminator survive: no step writes a zero byte.
void EncodePassword(char* password);

// Whether `typed` (at most 20 characters count) encodes to `stored`, compared
// without regard to case. An empty stored value matches only an empty text.
bool PasswordMatches(const char* typed, const char* stored);
