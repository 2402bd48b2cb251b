// Deciphers arbitrary bytes: never reads past the input, and whatever comes out (up to a
// deciphered NUL) enciphers and deciphers back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/filters/TextCipher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  cipher::CipherState dec;
  std::string plain = dec.Decrypt(input);
  if (plain.size() > input.size()) std::abort();
  plain = plain.substr(0, plain.find('\0'));
  cipher::CipherState enc, back;
  if (back.Decrypt(enc.Encrypt(plain)) != plain) std::abort();
  return 0;
}
