// The help-file format, and the help files the program ships.
#include <gtest/gtest.h>

#include <string>

#include "platform/help/help_file.h"
#include "platform/help/help_lookup.h"

namespace {

using platform::help::HelpFile;
using platform::help::Paragraph;
using platform::help::ParseHelpFile;
using Kind = Paragraph::Kind;

TEST(HelpFile, TopicsTitlesAndParagraphs) {
  const HelpFile f = ParseHelpFile(
      "; a comment\n"
      "Text before any topic counts for nothing.\n"
      "@file  Some Help \r\n"
      "@topic 12 First topic\n"
      "One line\n"
      "  and its continuation.\n"
      "\n"
      "@heading Fields\n"
      "- An item\n"
      "  going on.\n"
      "- Another item.\n"
      "After a list.\n"
      "; comments inside a topic too\n"
      "@unknown directive\n"
      "@topic 4294967295 Last\n"
      "Caf\xC3\xA9 \xE2\x82\xAC\n");
  EXPECT_EQ(f.title, "Some Help");
  ASSERT_EQ(f.topics.size(), 2u);
  const auto* t = f.Find(12);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->title, "First topic");
  ASSERT_EQ(t->paragraphs.size(), 4u);
  const std::pair<Kind, std::string> expected[] = {{Kind::Text, "One line and its continuation."},
                                                   {Kind::Heading, "Fields"},
                                                   {Kind::Bullet, "An item going on."},
                                                   {Kind::Bullet, "Another item. After a list."}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(t->paragraphs[i].kind, expected[i].first) << i;
    EXPECT_EQ(t->paragraphs[i].text, expected[i].second) << i;
  }
  ASSERT_NE(f.Find(4294967295u), nullptr);
  // UTF-8 in the file, Windows-1252 in the program.
  EXPECT_EQ(f.Find(4294967295u)->paragraphs.at(0).text, "Caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(f.Find(13), nullptr);
}

TEST(HelpFile, BadTopicLinesAndDuplicatesLoseNothingElse) {
  const HelpFile f = ParseHelpFile(
      "@topic 1 One\nfirst\n"
      "@topic x Not a number\nlost\n"
      "@topic 1 Again\nlost too\n"
      "@topic 99999999999 Too large\nlost as well\n"
      "@topic 2\nuntitled\n");
  ASSERT_EQ(f.topics.size(), 2u);
  EXPECT_EQ(f.Find(1)->paragraphs.at(0).text, "first");
  EXPECT_EQ(f.Find(1)->paragraphs.size(), 1u);
  EXPECT_EQ(f.Find(2)->title, "");
  EXPECT_EQ(f.Find(2)->paragraphs.at(0).text, "untitled");
  // Not UTF-8: read as Windows-1252, bytes as they are.
  EXPECT_EQ(ParseHelpFile("@topic 5 Caf\xE9\n").Find(5)->title, "Caf\xC3\xA9");
  EXPECT_TRUE(ParseHelpFile("").topics.empty());
}

TEST(HelpFile, TheShippedFilesHaveTheProgramsTopics) {
  struct Case {
    const char* file;
    DWORD context;
  };
  for (const Case& c : {Case{"orvek.hlp", 2100}, Case{"orvek.hlp", 2000}, Case{"control.hlp", 9000}}) {
    auto path = platform::help::FindHelpFile(c.file);
    ASSERT_TRUE(path.has_value()) << c.file;
    auto file = platform::help::ReadHelpFile(*path);
    ASSERT_TRUE(file.has_value()) << *path;
    const auto* topic = file->Find(c.context);
    ASSERT_NE(topic, nullptr) << c.file << " " << c.context;
    EXPECT_FALSE(topic->title.empty());
    EXPECT_GE(topic->paragraphs.size(), 3u) << c.file << " " << c.context;
  }
}

}  // namespace
