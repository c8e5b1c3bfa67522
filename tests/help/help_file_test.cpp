// The help-file format, and the help files the program ships.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/help/help_file.h"
#include "platform/help/help_lookup.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::help::HelpFile;
using platform::help::Paragraph;
using platform::help::ParseHelpFile;
using Kind = Paragraph::Kind;

// Checks how help text becomes topics and paragraphs, which files are read at all, and where a
// help file is looked for. Parsing is tested on strings in memory, reading and lookup on real
// files in a temporary directory. The last test joins the steps as a caller would: find the path,
// read the file, then find the topic by its number. Bad input is expected to cost just the topic
// or file concerned, and the outcome of a read tells a missing file from an unreadable one.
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
  // The spaces around the title and the carriage return at its end are trimmed.
  EXPECT_EQ(f.title, "Some Help");
  ASSERT_EQ(f.topics.size(), 2u);
  const auto* t = f.Find(12);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->title, "First topic");
  // Lines join with a space until a blank line, a heading or a new item starts another paragraph.
  // "After a list." follows an item without a blank line, so it belongs to that item. The comment
  // and the unknown directive add nothing.
  ASSERT_EQ(t->paragraphs.size(), 4u);
  const std::pair<Kind, std::string> expected[] = {{Kind::Text, "One line and its continuation."},
                                                   {Kind::Heading, "Fields"},
                                                   {Kind::Bullet, "An item going on."},
                                                   {Kind::Bullet, "Another item. After a list."}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(t->paragraphs[i].kind, expected[i].first) << i;
    EXPECT_EQ(t->paragraphs[i].text, expected[i].second) << i;
  }
  // The largest 32-bit number is still a valid topic number.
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
  // Topics 1 and 2 remain. The line with a word for a number, the repeated 1 and the number beyond
  // 32 bits are dropped together with their text.
  ASSERT_EQ(f.topics.size(), 2u);
  EXPECT_EQ(f.Find(1)->paragraphs.at(0).text, "first");
  // One paragraph shows that the text under a dropped topic line is not added to the topic before
  // it.
  EXPECT_EQ(f.Find(1)->paragraphs.size(), 1u);
  EXPECT_EQ(f.Find(2)->title, "");
  EXPECT_EQ(f.Find(2)->paragraphs.at(0).text, "untitled");
  // Not UTF-8: read as Windows-1252, bytes as they are.
  EXPECT_EQ(ParseHelpFile("@topic 5 Caf\xE9\n").Find(5)->title, "Caf\xC3\xA9");
  EXPECT_TRUE(ParseHelpFile("").topics.empty());
}

// What the help system opens: regular files of at most 4 MiB, each opened
// once and without waiting; a FIFO in a file's place does not hang it.
TEST(HelpFile, OnlyARegularFileOfAtMostFourMiBIsRead) {
  using platform::help::HelpFileRead;
  using platform::help::kLargestHelpFile;
  strolla2_test::TempDir dir;
  const std::string topic = "@topic 1 One\n";
  // Makes a file of exactly `size` bytes: a valid topic line, then filler. The size must not be
  // below the topic line's length, or the unsigned subtraction would wrap.
  auto write = [&](const char* name, std::size_t size) {
    std::string bytes = topic + std::string(size - topic.size(), 'x');
    std::ofstream(dir.Path(name), std::ios::binary) << bytes;
    return dir.Path(name);
  };
  // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would wait for
  // good.
  ASSERT_EQ(mkfifo(dir.Path("fifo.hlp").c_str(), 0600), 0);
  mkdir(dir.Path("dir.hlp").c_str(), 0700);
  struct Case {
    std::string path;
    HelpFileRead read;
  };
  // The limit itself is allowed and one byte more is not. What exists but cannot be used is
  // Unreadable, and a path with nothing there is Missing.
  const Case cases[] = {
      {write("exact.hlp", kLargestHelpFile), HelpFileRead::Read},
      {write("larger.hlp", kLargestHelpFile + 1), HelpFileRead::Unreadable},
      {dir.Path("fifo.hlp"), HelpFileRead::Unreadable},
      {dir.Path("dir.hlp"), HelpFileRead::Unreadable},
      {dir.Path("missing.hlp"), HelpFileRead::Missing},
  };
  for (const Case& c : cases) {
    HelpFile file;
    EXPECT_EQ(platform::help::ReadHelpFile(c.path, file), c.read) << c.path;
    if (c.read == HelpFileRead::Read) {
      EXPECT_NE(file.Find(1), nullptr);
    }
  }
}

// Many topics, duplicates among them: each number once, the first kept.
TEST(HelpFile, ManyTopicsKeepTheFirstOfEachNumber) {
  std::string bytes;
  // Topic n comes twice, titled T followed by n and later by n + 10000. Number 9999 must therefore
  // keep T9999, not T19999.
  for (int i = 0; i < 20000; ++i) bytes += "@topic " + std::to_string(i % 10000) + " T" + std::to_string(i) + "\nx\n";
  const HelpFile f = ParseHelpFile(bytes);
  ASSERT_EQ(f.topics.size(), 10000u);
  EXPECT_EQ(f.Find(9999)->title, "T9999");
  EXPECT_EQ(f.Find(0)->title, "T0");
}

// A bare name (or a relative path) is the help folders' file, never one in
// the current directory.
TEST(HelpLookup, TheCurrentDirectoryIsNoHelpFolder) {
  // Files are planted in the current directory under a shipped name, under a name found nowhere
  // else and in a subdirectory, so each way of picking one up by mistake would be noticed.
  strolla2_test::TempDir dir;
  std::ofstream(dir.Path("control.hlp")) << "@topic 9000 Planted\nx\n";
  std::ofstream(dir.Path("only-here.hlp")) << "@topic 1 Planted\nx\n";
  mkdir(dir.Path("sub").c_str(), 0700);
  std::ofstream(dir.Path("sub/only-here.hlp")) << "@topic 1 Planted\nx\n";
  char cwd[4096];
  // The old directory is saved first, since the change below affects the whole process and other
  // tests too.
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir.dir().c_str()), 0);
  const auto control = platform::help::FindHelpFile("control.hlp");
  const auto onlyHere = platform::help::FindHelpFile("only-here.hlp");
  const auto relative = platform::help::FindHelpFile("sub/only-here.hlp");
  const auto full = platform::help::FindHelpFile(dir.Path("only-here.hlp"));
  // Goes back before the results are checked: a failing ASSERT leaves the test at once and would
  // otherwise leave the process in the temporary directory.
  ASSERT_EQ(chdir(cwd), 0);
  ASSERT_TRUE(control.has_value());
  // The shipped file must win over the planted one of the same name.
  EXPECT_NE(*control, dir.Path("control.hlp"));
  EXPECT_NE(control->find("share/strolla2/help/control.hlp"), std::string::npos) << *control;
  EXPECT_FALSE(onlyHere.has_value());
  EXPECT_FALSE(relative.has_value());
  EXPECT_EQ(full, dir.Path("only-here.hlp"));  // a full path is taken as it is
}

TEST(HelpFile, TheShippedFilesHaveTheProgramsTopics) {
  struct Case {
    const char* file;
    DWORD context;
  };
  // Looks the files up by bare name, so they have to be present in the help folder when the test
  // runs.
  for (const Case& c : {Case{"orvek.hlp", 2100}, Case{"orvek.hlp", 2000}, Case{"control.hlp", 9000}}) {
    auto path = platform::help::FindHelpFile(c.file);
    ASSERT_TRUE(path.has_value()) << c.file;
    platform::help::HelpFile file;
    ASSERT_EQ(platform::help::ReadHelpFile(*path, file), platform::help::HelpFileRead::Read) << *path;
    const auto* topic = file.Find(c.context);
    ASSERT_NE(topic, nullptr) << c.file << " " << c.context;
    EXPECT_FALSE(topic->title.empty());
    EXPECT_GE(topic->paragraphs.size(), 3u) << c.file << " " << c.context;
  }
}

}  // namespace
