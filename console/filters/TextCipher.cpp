#include "console/filters/TextCipher.h"

namespace cipher {
namespace {

CipherState encryptUnit;
CipherState decryptUnit;

// Both directions move the state by the same amount for the same plain character.
std::uint32_t Advance(std::uint32_t state, unsigned char plain) { return state + 256u - plain; }

}  // namespace

std::string CipherState::Encrypt(std::string_view plain) {
  std::string out;
  out.reserve(plain.size() * 2);
  for (const char c : plain) {
    const auto ch = static_cast<unsigned char>(c);
    if (ch == 0) break;
    if (ch < 32) {
      out.push_back(c);
      continue;
    }
    const std::uint32_t k1 = (state_ >> 4) & 0x1F;
    const std::uint32_t k2 = (state_ >> 8) & 0x1F;
    state_ = Advance(state_, ch);
    out.push_back(static_cast<char>(((ch & 0x1Fu) ^ k1) | 0x20u));
    out.push_back(static_cast<char>(((ch >> 4) ^ k2) | 0x60u));
  }
  return out;
}

std::string CipherState::Decrypt(std::string_view enciphered) {
  std::string out;
  out.reserve(enciphered.size() / 2 + 1);
  for (std::size_t i = 0; i < enciphered.size(); ++i) {
    const auto b1 = static_cast<unsigned char>(enciphered[i]);
    if (b1 == 0) break;
    if (b1 < 32) {
      out.push_back(static_cast<char>(b1));
      continue;
    }
    // A pair cut short by the terminator is malformed: stop rather than read past it.
    if (i + 1 >= enciphered.size() || enciphered[i + 1] == '\0') break;
    const auto b2 = static_cast<unsigned char>(enciphered[++i]);
    const auto ch =
        static_cast<unsigned char>(((b1 ^ (state_ >> 4)) & 0x0Fu) | (((b2 ^ (state_ >> 8)) & 0x0Fu) << 4));
    out.push_back(static_cast<char>(ch));
    state_ = Advance(state_, ch);
  }
  return out;
}

void SetEncryptSeed(std::uint32_t seed) { encryptUnit.SetSeed(seed); }
void SetDecryptSeed(std::uint32_t seed) { decryptUnit.SetSeed(seed); }
std::string EncryptText(std::string_view plain) { return encryptUnit.Encrypt(plain); }
std::string DecryptText(std::string_view enciphered) { return decryptUnit.Decrypt(enciphered); }

}  // namespace cipher
