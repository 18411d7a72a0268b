// Text input: the tokenizer (blanks and tabs, quotes, comments, line ends,
// the overflow message) and the line reader (carriage returns, the overflow
// message with a terminated buffer, the end of the data, a failing file).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "plat/afx.h"
#include "plat/headless.h"
#include "tarn/scp3d.h"

namespace {

class ParseTest : public ::testing::Test {
 protected:
  const std::vector<plat::headless::MessageBoxRecord>& Boxes() const { return plat::headless::MessageBoxes(); }
  // Each test gets its own scope.
  plat::headless::Scope headless;
};

TEST_F(ParseTest, TokenizerSplitsLinesInPlace) {
  struct Case {
    const char* line;
    int max;
    std::vector<std::string> tokens;
    bool truncated;
  };
  // The "#" starts a comment only as the very first character: after a blank it belongs to a
  // token. Truncation depends on a further token and not on further characters, so with room for
  // two "a b   " passes quietly while "a b c" brings up the message.
  const Case cases[] = {
      {"say \"hello world\" x", 8, {"say", "hello world", "x"}, false},
      {"   ", 8, {}, false},
      {"", 8, {}, false},
      {"#a b", 8, {}, false},
      {" #a b", 8, {"#a", "b"}, false},
      {"a\tb  c\n", 8, {"a", "b", "c"}, false},
      {"\t a b\r\nc", 8, {"a", "b"}, false},
      {"a\nb", 8, {"a"}, false},
      {"\"unclosed quote here", 8, {"unclosed quote here"}, false},
      {"\"unclosed\n", 8, {"unclosed"}, false},
      {"x \"a\"", 8, {"x", "a"}, false},
      {"\"a\"\n", 8, {"a"}, false},
      {"\"a\"b c", 8, {"a", "c"}, false},  // the character after the quote is skipped
      {"\"\" x", 8, {"", "x"}, false},
      {"a b c", 3, {"a", "b", "c"}, false},
      {"a b   ", 2, {"a", "b"}, false},
      {"a b c", 2, {"a", "b"}, true},
      {"\"a b\" c", 1, {"a b"}, true},
  };
  for (const Case& c : cases) {
    plat::headless::Reset();
    // The tokenizer writes terminators into the line, so a literal cannot be passed. The copy
    // includes the closing zero, which adds one to the length.
    std::vector<char> line(c.line, c.line + std::strlen(c.line) + 1);
    // One slot more than max is allocated and set to null. The call is told only max, so a write
    // past the limit shows up in that last slot.
    std::vector<char*> tokens(static_cast<std::size_t>(c.max) + 1, nullptr);
    const int count = S3dParse(line.data(), tokens.data(), c.max);
    // This stops the test on a wrong count, since the loop below indexes the tokens by the
    // expected number.
    ASSERT_EQ(count, static_cast<int>(c.tokens.size())) << "\"" << c.line << "\"";
    for (std::size_t i = 0; i < c.tokens.size(); ++i) {
      // Tokens are pointers into the line and not copies, so they are valid only as long as the
      // line's buffer.
      EXPECT_TRUE(tokens[i] >= line.data() && tokens[i] < line.data() + line.size()) << "points into the line";
      EXPECT_EQ(tokens[i], c.tokens[i]) << "\"" << c.line << "\"";
    }
    EXPECT_EQ(tokens[static_cast<std::size_t>(c.max)], nullptr) << "nothing beyond max";
    if (c.truncated) {
      ASSERT_EQ(Boxes().size(), 1u) << "\"" << c.line << "\"";
      EXPECT_EQ(Boxes()[0].text, "Token pointer buffer length exceeded;  Input string truncated !!");
      EXPECT_EQ(Boxes()[0].Buttons(), MB_OK);
    } else {
      EXPECT_TRUE(Boxes().empty()) << "\"" << c.line << "\"";
    }
  }
}

TEST_F(ParseTest, TokenizerCallerErrors) {
  // Collects one report for each of the three refused calls: no room, no line and no token array.
  plat::AssertCapture cap;
  char line[] = "a b";
  char* tokens[1] = {nullptr};
  EXPECT_EQ(S3dParse(line, tokens, 0), 0);
  EXPECT_EQ(S3dParse(nullptr, tokens, 1), 0);
  EXPECT_EQ(S3dParse(line, nullptr, 1), 0);
  EXPECT_EQ(cap.Count(), 3u);
  EXPECT_EQ(cap.Reports()[0].file, "parse");
  EXPECT_EQ(tokens[0], nullptr);
  EXPECT_STREQ(line, "a b") << "the line is untouched";
  EXPECT_TRUE(Boxes().empty());
}

// A loading archive over the given bytes.
class LineReaderTest : public ParseTest {
 protected:
  CArchive& Load(const std::string& bytes) {
    data_.assign(bytes.begin(), bytes.end());
    // The file works directly on the bytes in data_ and makes no copy, so they must not be changed
    // or freed while the archive reads.
    file_.Attach(data_.data(), static_cast<UINT>(data_.size()));
    ar_ = std::make_unique<CArchive>(&file_, CArchive::load);
    return *ar_;
  }

 private:
  // The order of these members matters. They are destroyed in reverse, so the archive goes before
  // the file it uses, and the file before its bytes.
  std::vector<BYTE> data_;
  CMemFile file_;
  std::unique_ptr<CArchive> ar_;
};

TEST_F(LineReaderTest, ReadsLinesDroppingCarriageReturnsUpToTheEnd) {
  CArchive& ar = Load("abc\r\n\ndef\r\r\nlast");
  char buffer[16];
  EXPECT_TRUE(S3dGetString(ar, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "abc");
  EXPECT_TRUE(S3dGetString(ar, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
  EXPECT_TRUE(S3dGetString(ar, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "def");
  // FALSE does not mean that nothing was read: a last line without a line end is in the buffer. A
  // caller that stops at FALSE without looking at the buffer loses it.
  EXPECT_FALSE(S3dGetString(ar, buffer, sizeof buffer)) << "the end of the data";
  EXPECT_STREQ(buffer, "last") << "an unfinished last line stays readable";
  EXPECT_FALSE(S3dGetString(ar, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LineReaderTest, ALineThatFillsTheBufferKeepsItsTerminator) {
  CArchive& ar = Load("abc\nab\r\r\rc\nabcdef\n");
  char buffer[6];
  // The array is larger than the size of 4 passed below, and the fill makes a write behind the
  // fourth byte visible.
  std::memset(buffer, 'Z', sizeof buffer);
  EXPECT_TRUE(S3dGetString(ar, buffer, 4));
  EXPECT_STREQ(buffer, "abc") << "three characters and the terminator fit";
  EXPECT_TRUE(S3dGetString(ar, buffer, 4));
  EXPECT_STREQ(buffer, "abc") << "carriage returns take no room";
  EXPECT_TRUE(Boxes().empty());

  // "abcdef" needs seven bytes. Three characters are stored with a terminator, the message appears
  // and the call returns FALSE, the same result as at the end of the data.
  EXPECT_FALSE(S3dGetString(ar, buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), std::string("abc\0", 4)) << "terminated inside the buffer";
  EXPECT_EQ(buffer[4], 'Z') << "nothing written beyond size";
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Input buffer length exceeded !!");
  EXPECT_EQ(Boxes()[0].Buttons(), MB_OK);

  // The archive stands after the characters stored.
  EXPECT_TRUE(S3dGetString(ar, buffer, 4));
  EXPECT_STREQ(buffer, "def");
}

TEST_F(LineReaderTest, ABufferOfOneHoldsOnlyEmptyLines) {
  // With a size of one there is room for the terminator alone. "\r\n" fits because the carriage
  // return is dropped, while the "x" is already too much.
  CArchive& ar = Load("\r\nx\n");
  char buffer[1] = {'Z'};
  EXPECT_TRUE(S3dGetString(ar, buffer, 1));
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_FALSE(S3dGetString(ar, buffer, 1));
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(Boxes().size(), 1u);
}

// A file whose reads fail after a few bytes.
class CFailingFile : public CMemFile {
 public:
  explicit CFailingFile(std::string bytes) : bytes_(std::move(bytes)) {}
  UINT Read(void* buffer, UINT count) override {
    // Once the bytes are used up this throws where an ordinary file would return 0, so the reader
    // meets an error and not the end of the data.
    if (pos_ >= bytes_.size()) throw CFileException(CFileException::hardIO);
    // Hands out no more than is left. An archive asks for a whole buffer at a time and so gets a
    // short count first.
    const UINT n = std::min<UINT>(count, static_cast<UINT>(bytes_.size() - pos_));
    std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

TEST_F(LineReaderTest, AFailingFileEndsTheLineUnread) {
  CFailingFile file("ab");
  CArchive ar(&file, CArchive::load);
  char buffer[8];
  // The file exception does not reach the caller. It looks like the end of the data: FALSE, the
  // characters read so far and no message.
  EXPECT_FALSE(S3dGetString(ar, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "ab");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LineReaderTest, CallerErrors) {
  plat::AssertCapture cap;
  CMemFile file;
  CArchive storing(&file, CArchive::store);
  char buffer[4] = {'Z', 'Z', 'Z', 'Z'};
  EXPECT_FALSE(S3dGetString(storing, buffer, sizeof buffer));
  // Even the refused call on a storing archive empties the buffer, so a caller never sees its old
  // content as a line.
  EXPECT_EQ(buffer[0], '\0');
  CArchive& ar = Load("abc\n");
  EXPECT_FALSE(S3dGetString(ar, buffer, 0));
  EXPECT_FALSE(S3dGetString(ar, nullptr, 4));
  EXPECT_EQ(cap.Count(), 3u);
  EXPECT_EQ(cap.Reports()[0].file, "parse");
  EXPECT_TRUE(S3dGetString(ar, buffer, sizeof buffer)) << "the refused calls read nothing";
  EXPECT_STREQ(buffer, "abc");
  // Closes the storing archive without throwing, before the file it refers to goes out of scope.
  storing.Abort();
}

}  // namespace
