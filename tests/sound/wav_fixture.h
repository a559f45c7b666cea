// Builds small WAV files byte by byte for the reader and engine tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace wavfix {

inline void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
inline void put_id(std::vector<uint8_t>& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}

struct WavLayout {
  uint16_t tag = 1, channels = 1, bits = 16;
  uint32_t rate = 44100;
  uint32_t fmt_size = 16;            // 16 canonical, 18 with cbSize
  std::vector<uint8_t> before_data;  // whole chunks placed between fmt and data
  std::vector<uint8_t> samples;      // the data chunk's bytes
  bool override_data_size = false;
  uint32_t data_size = 0;            // declared size when overridden
};

inline std::vector<uint8_t> build(const WavLayout& s) {
  std::vector<uint8_t> b;
  put_id(b, "RIFF");
  put32(b, 0);  // patched below
  put_id(b, "WAVE");
  put_id(b, "fmt ");
  put32(b, s.fmt_size);
  const uint32_t block = s.channels * (s.bits / 8);
  put16(b, s.tag);
  put16(b, s.channels);
  put32(b, s.rate);
  put32(b, s.rate * block);
  put16(b, block);
  put16(b, s.bits);
  for (uint32_t i = 16; i < s.fmt_size; ++i) b.push_back(0);
  b.insert(b.end(), s.before_data.begin(), s.before_data.end());
  put_id(b, "data");
  put32(b, s.override_data_size ? s.data_size : static_cast<uint32_t>(s.samples.size()));
  b.insert(b.end(), s.samples.begin(), s.samples.end());
  const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(&b[4], &riff, 4);
  return b;
}

// A chunk of the given payload size filled with zeros; with PAD an odd size is
// followed by its pad byte, as RIFF has it.
inline std::vector<uint8_t> filler_chunk(uint32_t payload, bool pad = false) {
  std::vector<uint8_t> b;
  put_id(b, "LIST");
  put32(b, payload);
  b.resize(b.size() + payload + (pad ? payload % 2 : 0), 0);
  return b;
}

// 16-bit little-endian samples as bytes.
inline std::vector<uint8_t> pcm16(const std::vector<int16_t>& v) {
  std::vector<uint8_t> b;
  for (int16_t s : v) put16(b, static_cast<uint16_t>(s));
  return b;
}

}  // namespace wavfix
