// Compares two byte strings and, when they differ, reports where, with a
// little context, instead of printing megabytes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace strolla2_test {

// Compares two byte strings and describes a mismatch by sizes, offset and an excerpt of each, with
// unprintable bytes and backslashes written as hex escapes to keep the output unambiguous.
inline std::string Visible(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

inline ::testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  const std::size_t common = std::min(actual.size(), expected.size());
  std::size_t at = 0;
  while (at < common && actual[at] == expected[at]) ++at;
  // Up to 40 bytes of lead-in: a difference at 100 starts the excerpt at 60, one at 10 at 0. The
  // offset never passes the shorter length, so substr stays in range even when one string is a
  // prefix.
  const std::size_t from = at > 40 ? at - 40 : 0;
  return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                       << ", first difference at byte " << at << "\n  actual:   ..."
                                       << Visible(actual.substr(from, 120)) << "\n  expected: ..."
                                       << Visible(expected.substr(from, 120));
}

}  // namespace strolla2_test
