/*
 * Checks that reading a PNG gives the right ARGB pixels for each way the format can express
 * transparency. The png helpers build a file from the inside out: rows become a zlib stream,
 * streams become chunks, and chunks become a file. The test writes each one to a temporary folder,
 * reads it with the bitmap under test and compares the pixels as hex text.
 */
#include "hosts/desktop/bitmap.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "support/matchers.h"

namespace support {
namespace {

// PNG files written byte by byte, so that each kind of transparency is what the test says it is.
namespace png {

std::uint32_t crc(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFU;
  for (const char byte : bytes) {
    // The cast keeps a byte such as 0xFF from being sign-extended and flipping all 32 bits where
    // char is signed.
    crc ^= static_cast<std::uint8_t>(byte);
    // The subtraction gives all ones when the lowest bit is set and zero otherwise, so the
    // polynomial is applied only when a 1 is shifted out.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1U) ^ (0xEDB88320U & (0U - (crc & 1U)));
  }
  return ~crc;
}

std::string bigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24U), static_cast<char>(value >> 16U),
          static_cast<char>(value >> 8U), static_cast<char>(value)};
}

std::string chunk(const std::string& type, const std::string& data) {
  // The length counts the data alone, while the checksum covers the type as well.
  return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data +
         bigEndian(crc(type + data));
}

// Uncompressed: one stored block, and the checksum of what it holds.
std::string zlib(const std::string& data) {
  // Adler-32: the low sum starts at 1, so the checksum of no data is 1 and not 0.
  std::uint32_t low = 1;
  std::uint32_t high = 0;
  for (const char byte : data) {
    low = (low + static_cast<std::uint8_t>(byte)) % 65521U;
    high = (high + low) % 65521U;
  }
  // A stored block gives its length in 16 bits, so the data may not exceed 65535 bytes. The length
  // and its complement go low byte first, unlike the checksum at the end.
  const auto size = static_cast<std::uint16_t>(data.size());
  const auto notSize = static_cast<std::uint16_t>(~size);
  return std::string{"\x78\x01\x01", 3} + static_cast<char>(size & 0xFFU) +
         static_cast<char>(size >> 8U) + static_cast<char>(notSize & 0xFFU) +
         static_cast<char>(notSize >> 8U) + data + bigEndian((high << 16U) | low);
}

// The values are PNG's own colour types, since they are written into the header as they are.
enum Kind : char { grey = 0, rgb = 2, palette = 3 };

// Rows of eight-bit samples, with `extra` holding the PLTE and tRNS chunks.
std::string file(Kind kind, const std::vector<std::string>& rows, const std::string& extra = "") {
  const std::uint32_t samples = kind == rgb ? 3 : 1;
  // Taken from the first row, so there must be one, and the others must be as long.
  const auto width = static_cast<std::uint32_t>(rows.front().size()) / samples;
  const std::string header = bigEndian(width) + bigEndian(static_cast<std::uint32_t>(rows.size())) +
                             '\x08' + static_cast<char>(kind) + std::string(3, '\0');
  std::string unfiltered;
  // Each row starts with its filter type, and 0 means that the samples follow unchanged.
  for (const std::string& row : rows) unfiltered += '\0' + row;
  // The extra chunks go before IDAT, where the format requires a palette and its transparency to
  // be.
  return "\x89PNG\r\n\x1A\n" + chunk("IHDR", header) + extra + chunk("IDAT", zlib(unfiltered)) +
         chunk("IEND", "");
}

}  // namespace png

std::vector<std::string> hex(std::span<const Uint32> pixels) {
  std::vector<std::string> written;
  for (const Uint32 pixel : pixels) {
    // Eight digits and the terminating zero. The padding keeps an alpha of 0 visible as "00".
    std::array<char, 9> digits{};
    std::snprintf(digits.data(), digits.size(), "%08x", pixel);
    written.emplace_back(digits.data());
  }
  return written;
}

struct Case {
  const char* kind;
  std::string file;
  std::vector<std::string> pixels;  // ARGB
};

// Each picture is read after an opaque red one that is larger, whose memory it takes over. A
// see-through pixel takes the colour of its neighbour, and nothing of the red.
TEST(Bitmap, TakesEveryPixelFromItsOwnFileWhateverItsTransparency) {
  using png::chunk;
  // The length is given because the zero bytes would otherwise end the string. Index 0 is green, 1
  // magenta and 2 blue, so the row 1, 0, 2 starts with magenta, which is see-through and comes out
  // as green with alpha 0. Blue has no entry in the shorter tRNS and is therefore opaque.
  const std::string greenMagentaBlue{"\x00\xFF\x00\xFF\x00\xFF\x00\x00\xFF", 9};
  const Case cases[] = {
      {"a palette with one colour as its key",
       png::file(png::palette, {{"\x01\x00\x02", 3}},
                 chunk("PLTE", greenMagentaBlue) + chunk("tRNS", {"\xFF\x00", 2})),
       {"0000ff00", "ff00ff00", "ff0000ff"}},
      {"a palette with a table of opacities",
       png::file(png::palette, {{"\x01\x00\x02", 3}},
                 chunk("PLTE", greenMagentaBlue) + chunk("tRNS", {"\xFF\x00\x80", 3})),
       {"0000ff00", "ff00ff00", "800000ff"}},
      {"grey with a key",
       png::file(png::grey, {"\x80\xFF\x40", "\x40\x80\xFF"}, chunk("tRNS", {"\x00\x80", 2})),
       {"00ffffff", "ffffffff", "ff404040", "ff404040", "00404040", "ffffffff"}},
      {"colours with a key",
       png::file(png::rgb, {{"\xFF\x00\xFF\x00\xFF\x00\x00\x00\xFF", 9}},
                 chunk("tRNS", {"\x00\xFF\x00\x00\x00\xFF", 6})),
       {"0000ff00", "ff00ff00", "ff0000ff"}},
  };
  // Four pixels in each of two rows make eight, more than the three or six of any case.
  std::string red;
  for (int i = 0; i < 4; ++i) red += std::string{"\xFF\x00\x00", 3};
  // The process id keeps test runs that overlap out of each other's folder.
  const std::string folder = testing::TempDir() + "brivano-bitmap-" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  const auto write = [&folder](const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so the file is complete and closed before its path is returned.
    std::ofstream{folder + "/" + name, std::ios::binary} << bytes;
    return folder + "/" + name;
  };
  for (const auto& [kind, file, pixels] : cases) {
    desktop::Bitmap bitmap;
    ASSERT_TRUE(bitmap.read(write("red.png", png::file(png::rgb, {red, red}))));
    ASSERT_TRUE(bitmap.read(write("keyed.png", file))) << kind;
    EXPECT_THAT(hex(bitmap.pixels()), testing::ElementsAreArray(pixels)) << kind;
    // The red picture was opaque, so an answer left over from it would show here.
    EXPECT_FALSE(bitmap.isOpaque()) << kind;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace support
