#include "testbed/aspi/AspiConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace testbed {
namespace {

struct BadValue : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::vector<std::string> Words(std::string_view s) {
  std::istringstream in{std::string(s)};
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool IsDigit(char c, int base) {
  return base == 16 ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : c >= '0' && c <= '9';
}

// One optional minus, then decimal or 0x hexadecimal digits and nothing else: "--5" and "-0x-5"
// are refused rather than read through from_chars' own sign, and the magnitude is parsed
// unsigned so that negating it cannot overflow.
long long Number(std::string_view s) {
  bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    base = 16;
  }
  if (s.empty() || !IsDigit(s.front(), base)) throw BadValue("not a number");
  unsigned long long magnitude = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (ec == std::errc::result_out_of_range) throw BadValue("out of range");
  if (ec != std::errc() || end != s.data() + s.size()) throw BadValue("not a number");
  constexpr auto kMax = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
  if (magnitude > kMax) throw BadValue("out of range");
  long long v = static_cast<long long>(magnitude);
  return negative ? -v : v;
}

long long Ranged(std::string_view s, long long lo, long long hi) {
  long long v = Number(s);
  if (v < lo || v > hi) throw BadValue("out of range");
  return v;
}

uint8_t HexByte(std::string_view s) {
  unsigned v = 0;
  if (s.empty() || !IsDigit(s.front(), 16)) throw BadValue("not a byte");
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  if (ec != std::errc() || end != s.data() + s.size() || v > 0xFF) throw BadValue("not a byte");
  return static_cast<uint8_t>(v);
}

bool YesNo(std::string_view s) {
  std::string v = Lower(s);
  if (v == "yes" || v == "1" || v == "true") return true;
  if (v == "no" || v == "0" || v == "false") return false;
  throw BadValue("expected yes or no");
}

// `maxMinute` above 99: a lead-in start as a faulty disc may report it (the field is one byte).
Msf MsfValue(std::string_view s, int maxMinute = 99) {
  int parts[3];
  for (int i = 0; i < 3; ++i) {
    size_t colon = s.find(':');
    if ((i < 2) != (colon != std::string_view::npos)) throw BadValue("expected mm:ss:ff");
    parts[i] = static_cast<int>(Ranged(s.substr(0, colon), 0, i == 0 ? maxMinute : 99));
    s = i < 2 ? s.substr(colon + 1) : s;
  }
  if (parts[1] > 59 || parts[2] > 74) throw BadValue("expected mm:ss:ff");
  return {parts[0], parts[1], parts[2]};
}

SenseCode Sense(const std::vector<std::string>& w, size_t from) {
  if (w.size() != from + 3) throw BadValue("expected sense key, ASC and ASCQ in hex");
  return {HexByte(w[from]), HexByte(w[from + 1]), HexByte(w[from + 2])};
}

std::set<int> WriteTypes(std::string_view s) {
  std::set<int> types;
  for (const std::string& w : Words(s)) {
    std::string name = Lower(w);
    if (name == "tao")
      types.insert(1);
    else if (name == "sao")
      types.insert(2);
    else if (name == "raw")
      types.insert(3);
    else
      throw BadValue("write types are tao, sao and raw");
  }
  return types;
}

std::set<int> BlockTypes(std::string_view s) {
  std::set<int> types;
  for (const std::string& w : Words(s)) types.insert(static_cast<int>(Ranged(w, 0, 15)));
  return types;
}

DiscState Disc(std::string_view s) {
  std::string v = Lower(s);
  if (v == "none") return DiscState::None;
  if (v == "blank") return DiscState::Blank;
  if (v == "appendable") return DiscState::Appendable;
  if (v == "complete") return DiscState::Complete;
  throw BadValue("disc is none, blank, appendable or complete");
}

void SetAspiKey(AspiConfig& c, const std::string& key, std::string_view value) {
  if (key == "output_dir")
    c.outputDir = value;
  else if (key == "support_status")
    c.supportStatus = static_cast<int>(Ranged(value, 0, 0xFF));
  else if (key == "aspi_buffer")
    c.aspiBuffer = YesNo(value);
  else if (key == "aspi_buffer_max")
    c.aspiBufferMax = static_cast<uint32_t>(Ranged(value, 0, 0x7FFFFFFF));
  else
    throw BadValue("unknown key");
}

void SetAdapterKey(AdapterConfig& a, const std::string& key, std::string_view value) {
  if (key == "targets")
    a.targets = static_cast<int>(Ranged(value, 0, 255));
  else if (key == "max_transfer")
    a.maxTransfer = static_cast<uint32_t>(Ranged(value, 0, 0xFFFFFFFFLL));
  else
    throw BadValue("unknown key");
}

void SetDeviceKey(DeviceConfig& d, const std::string& key, std::string_view value) {
  std::vector<std::string> w = Words(value);
  if (key == "type")
    d.type = static_cast<int>(Ranged(value, 0, 31));
  else if (key == "vendor")
    d.vendor = value;
  else if (key == "product")
    d.product = value;
  else if (key == "revision")
    d.revision = value;
  else if (key == "vendor_specific")
    d.vendorSpecific = value;
  else if (key == "disc")
    d.disc = Disc(value);
  else if (key == "lead_in_start")
    d.leadInStart = MsfValue(value, 255);
  else if (key == "last_lead_out")
    d.lastLeadOut = MsfValue(value);
  else if (key == "speed")
    d.speed = Lower(value) == "unlimited" ? 0 : static_cast<int>(Ranged(value, 1, 52));
  else if (key == "drive_buffer_kb")
    d.driveBufferKb = static_cast<int>(Ranged(value, 64, 65536));
  else if (key == "write_types")
    d.writeTypes = WriteTypes(value);
  else if (key == "block_types")
    d.blockTypes = BlockTypes(value);
  else if (key == "page05_length")
    d.page05Length = static_cast<int>(Ranged(value, 0x0E, 0xF6));
  else if (key == "vendor_commands")
    d.vendorCommands = YesNo(value);
  else if (key == "unit_attention")
    d.unitAttention = YesNo(value);
  else if (key == "underrun_fails")
    d.underrunFails = YesNo(value);
  else if (key == "image")
    d.image = value;
  else if (key == "pq_crc") {
    std::string v = Lower(value);
    if (v != "plain" && v != "inverted") throw BadValue("pq_crc is plain or inverted");
    d.pqCrcInverted = v == "inverted";
  } else if (key == "gap_lengths") {
    if (w.size() != 2) throw BadValue("expected two sector counts");
    d.gapLeadIn = static_cast<int>(Ranged(w[0], 0, 0xFFFF));
    d.gapLeadOut = static_cast<int>(Ranged(w[1], 0, 0xFFFF));
  } else if (key == "fail" || key == "fail_once") {
    if (w.empty()) throw BadValue("expected an opcode");
    d.commandFaults.push_back({static_cast<uint8_t>(Ranged(w[0], 0, 0xFF)), Sense(w, 1), key == "fail_once"});
  } else if (key == "write_error") {
    if (w.empty()) throw BadValue("expected an LBA");
    d.writeErrors.push_back({static_cast<int>(Ranged(w[0], -450150, 450000)), Sense(w, 1)});
  } else if (key == "stall") {
    if (w.empty() || w.size() > 2) throw BadValue("expected an LBA and optionally milliseconds");
    int ms = w.size() == 2 ? static_cast<int>(Ranged(w[1], 0, 3600000)) : -1;
    d.stalls.push_back({static_cast<int>(Ranged(w[0], -450150, 450000)), ms});
  } else {
    throw BadValue("unknown key");
  }
}

std::pair<int, int> DeviceAddress(std::string_view s) {
  size_t colon = s.find(':');
  if (colon == std::string_view::npos) throw BadValue("expected [device adapter:target]");
  return {static_cast<int>(Ranged(Trim(s.substr(0, colon)), 0, 255)),
          static_cast<int>(Ranged(Trim(s.substr(colon + 1)), 0, 255))};
}

enum class Section { None, Aspi, Adapter, Device };

}  // namespace

AspiConfig DefaultAspiConfig() {
  AspiConfig c;
  c.adapters.push_back({});
  c.devices.push_back({});
  return c;
}

ConfigResult ParseAspiConfig(std::string_view text) {
  ConfigResult result;
  AspiConfig& c = result.config;
  Section section = Section::None;
  int lineNumber = 0;
  std::istringstream in{std::string(text)};
  for (std::string raw; std::getline(in, raw);) {
    ++lineNumber;
    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    try {
      if (line.front() == '[') {
        if (line.back() != ']') throw BadValue("unclosed section header");
        std::string_view name = Trim(line.substr(1, line.size() - 2));
        std::string kind = Lower(name.substr(0, name.find(' ')));
        std::string_view arg = Trim(name.substr(std::min(name.size(), kind.size())));
        if (kind == "aspi" && arg.empty()) {
          section = Section::Aspi;
        } else if (kind == "adapter") {
          if (Number(arg) != static_cast<long long>(c.adapters.size()))
            throw BadValue("adapters are numbered 0, 1, ... in order");
          c.adapters.push_back({});
          section = Section::Adapter;
        } else if (kind == "device") {
          auto [adapter, target] = DeviceAddress(arg);
          for (const DeviceConfig& d : c.devices)
            if (d.adapter == adapter && d.target == target) throw BadValue("device listed twice");
          DeviceConfig d;
          d.adapter = adapter;
          d.target = target;
          c.devices.push_back(d);
          section = Section::Device;
        } else {
          throw BadValue("unknown section");
        }
        continue;
      }
      size_t eq = line.find('=');
      if (eq == std::string_view::npos) throw BadValue("expected key = value");
      std::string key = Lower(Trim(line.substr(0, eq)));
      std::string_view value = Trim(line.substr(eq + 1));
      switch (section) {
        case Section::Aspi:
          SetAspiKey(c, key, value);
          break;
        case Section::Adapter:
          SetAdapterKey(c.adapters.back(), key, value);
          break;
        case Section::Device:
          SetDeviceKey(c.devices.back(), key, value);
          break;
        case Section::None:
          throw BadValue("key outside a section");
      }
    } catch (const BadValue& e) {
      result.error = "line " + std::to_string(lineNumber) + ": " + e.what() + ": " + std::string(line);
      return result;
    }
  }
  for (const DeviceConfig& d : c.devices) {
    if (d.adapter >= static_cast<int>(c.adapters.size()))
      result.error = "device " + std::to_string(d.adapter) + ":" + std::to_string(d.target) +
                     " is on an adapter that is not configured";
  }
  return result;
}

}  // namespace testbed
