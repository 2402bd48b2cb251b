#include "console/filters/TextCipher.h"

#include <gtest/gtest.h>

namespace cipher {
namespace {

std::string AllBytes() {
  std::string s;
  for (int c = 1; c <= 255; ++c) s.push_back(static_cast<char>(c));
  return s;
}

TEST(TextCipher, EveryByteRoundTripsAndStaysPrintable) {
  CipherState enc, dec;
  const std::string plain = AllBytes();
  const std::string wire = enc.Encrypt(plain);
  EXPECT_EQ(dec.Decrypt(wire), plain);
  EXPECT_EQ(enc.State(), dec.State());
  // Characters below 32 pass through; every other one becomes a pair (0x20-0x3F, 0x60-0x7F).
  ASSERT_EQ(wire.size(), 31u + 2u * (255u - 31u));
  EXPECT_EQ(wire.substr(0, 31), plain.substr(0, 31));
  for (std::size_t i = 31; i < wire.size(); i += 2) {
    const auto a = static_cast<unsigned char>(wire[i]), b = static_cast<unsigned char>(wire[i + 1]);
    EXPECT_TRUE(a >= 0x20 && a <= 0x3F) << i;
    EXPECT_TRUE(b >= 0x60 && b <= 0x7F) << i;
  }
}

TEST(TextCipher, KnownAnswerFromCipherKey) {
  CipherState enc;
  EXPECT_EQ(enc.Encrypt("AA"), "=u)v");
  EXPECT_EQ(enc.State(), CipherKey + 2u * (256u - 'A'));
  CipherState dec;
  EXPECT_EQ(dec.Decrypt("=u)v"), "AA");
}

TEST(TextCipher, StateCarriesAcrossLinesAndResetsPerValue) {
  const std::string line = "www.example.com\tbad words";
  CipherState enc;
  const std::string first = enc.Encrypt(line);
  const std::string second = enc.Encrypt(line);
  EXPECT_NE(first, second);  // the state has moved on
  EXPECT_EQ(first.find('\t'), second.find('\t'));

  CipherState dec;
  EXPECT_EQ(dec.Decrypt(first), line);
  EXPECT_EQ(dec.Decrypt(second), line);

  // A value enciphered on its own from CipherKey gives the same text every time.
  SetEncryptSeed(CipherKey);
  const std::string a = EncryptText(line);
  SetEncryptSeed(CipherKey);
  EXPECT_EQ(EncryptText(line), a);
  EXPECT_EQ(a, first);
  // Deciphering the second line from a fresh state gives garbage, not the line.
  SetDecryptSeed(CipherKey);
  EXPECT_NE(DecryptText(second), line);
}

TEST(TextCipher, EmptyTextLeavesStateAlone) {
  CipherState enc, dec;
  EXPECT_EQ(enc.Encrypt(""), "");
  EXPECT_EQ(dec.Decrypt(""), "");
  EXPECT_EQ(enc.State(), CipherKey);
  EXPECT_EQ(dec.State(), CipherKey);
}

TEST(TextCipher, StopsAtTerminatorAndAtAnOddTail) {
  struct Case {
    std::string input;
    std::string expected;
  } cases[] = {
      {std::string("=u)v", 4), "AA"},      {std::string("=u)", 3), "A"},  // pair cut short by the end
      {std::string("=u)\0v", 5), "A"},                                    // pair cut short by a terminator
      {std::string("=u\0)v", 5), "A"},      // nothing after a terminator is read
      {std::string("\r\n=u", 4), "\r\nA"},  // line breaks kept, state untouched by them
  };
  for (const auto& c : cases) {
    CipherState dec;
    EXPECT_EQ(dec.Decrypt(c.input), c.expected);
  }
  CipherState enc;
  EXPECT_EQ(enc.Encrypt(std::string("A\0A", 3)), "=u");
}

}  // namespace
}  // namespace cipher
