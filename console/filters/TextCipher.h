#pragma once
// The console's printable text cipher for filter definition lines, custom lists and stored
// secrets. Two units, Encrypt and Decrypt, each keep a 32-bit running state that carries on
// from character to character and from line to line; every reader and writer sets it to
// CipherKey before it starts on a file or a value.
#include <cstdint>
#include <string>
#include <string_view>

namespace cipher {

constexpr std::uint32_t CipherKey = 0x71C3;

// One running state; the two units below are instances of it.
class CipherState {
 public:
  void SetSeed(std::uint32_t seed) { state_ = seed; }
  std::uint32_t State() const { return state_; }
  // Both stop at a NUL terminator, as the texts they take are terminated texts.
  std::string Encrypt(std::string_view plain);
  std::string Decrypt(std::string_view enciphered);

 private:
  std::uint32_t state_ = CipherKey;
};

void SetEncryptSeed(std::uint32_t seed);
void SetDecryptSeed(std::uint32_t seed);
std::string EncryptText(std::string_view plain);
std::string DecryptText(std::string_view enciphered);

}  // namespace cipher
