#pragma once

#include <cstdint>

// How a colour channel sits in an X pixel value, read off the visual's mask:
// its lowest bit and its width. The same decoding serves every visual, 24-bit
// or 16-bit, and either byte order (XGetPixel has already undone that).
class ChannelMask {
  public:
    explicit ChannelMask(unsigned long mask) : mask_(mask) {
        while (mask != 0 && (mask & 1) == 0) {
            mask >>= 1;
            ++shift_;
        }
        while (mask & 1) {
            mask >>= 1;
            ++width_;
        }
    }

    // The channel's value in the pixel, scaled to 0 to 255.
    uint8_t valueIn(unsigned long pixel) const {
        if (width_ == 0) {
            return 0;
        }
        const unsigned long value = (pixel & mask_) >> shift_;
        const unsigned long largest = (1UL << width_) - 1;
        return static_cast<uint8_t>((value * 255 + largest / 2) / largest);
    }

  private:
    unsigned long mask_;
    int shift_ = 0;
    int width_ = 0;
};
