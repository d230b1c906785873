#pragma once
// PNG pictures through libpng: 8 bits a channel, red, green, blue and alpha.

#include <cstdint>
#include <string>
#include <vector>

namespace vorlix::formats {

// The PNG file of a picture `width` by `height` (rows from the top, 4 bytes
// a pixel). Raises EPlacedError (PngFailed) when libpng refuses.
std::string PngBytes(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace vorlix::formats
