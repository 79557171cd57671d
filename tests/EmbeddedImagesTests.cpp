/*
 * Checks the embedded image resources: that the name and filename tables list sixteen images in
 * byte order of their names, that findResource looks each one up by name and reports its size, and
 * that findOriginalFilename maps resource names to file names. Each image is also checked as a
 * square PNG with 8-bit samples, whose header is read straight from its bytes and then decoded
 * with JUCE's ImageCache. Every decoded image must be black where it is not fully transparent.
 */
#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Editor/EmbeddedImages.h"

namespace
{
// One expected resource; pixels is both its width and its height.
struct ExpectedImage
{
    const char* name;
    const char* filename;
    const char* data;
    int size;
    int pixels;
    int colourType; // 6: true colour with alpha, 3: palette with a transparency chunk
};

// Rows are in the order of the resource tables, which the first test compares index by index.
const ExpectedImage expectedImages[] = {
    { "checkbox_png", "checkbox.png", EmbeddedImages::checkbox_png, EmbeddedImages::checkbox_pngSize, 240, 6 },
    { "control_png", "control.png", EmbeddedImages::control_png, EmbeddedImages::control_pngSize, 64, 6 },
    { "decreasingConcaveDown_png", "decreasingConcaveDown.png", EmbeddedImages::decreasingConcaveDown_png, EmbeddedImages::decreasingConcaveDown_pngSize, 64, 6 },
    { "downArrow_png", "downArrow.png", EmbeddedImages::downArrow_png, EmbeddedImages::downArrow_pngSize, 64, 6 },
    { "downDoubleArrow_png", "downDoubleArrow.png", EmbeddedImages::downDoubleArrow_png, EmbeddedImages::downDoubleArrow_pngSize, 64, 6 },
    { "filter_png", "filter.png", EmbeddedImages::filter_png, EmbeddedImages::filter_pngSize, 64, 6 },
    { "increasingConcaveDown_png", "increasingConcaveDown.png", EmbeddedImages::increasingConcaveDown_png, EmbeddedImages::increasingConcaveDown_pngSize, 64, 3 },
    { "information_png", "information.png", EmbeddedImages::information_png, EmbeddedImages::information_pngSize, 64, 6 },
    { "keyboard_png", "keyboard.png", EmbeddedImages::keyboard_png, EmbeddedImages::keyboard_pngSize, 64, 6 },
    { "leftArrow_png", "leftArrow.png", EmbeddedImages::leftArrow_png, EmbeddedImages::leftArrow_pngSize, 64, 6 },
    { "power_png", "power.png", EmbeddedImages::power_png, EmbeddedImages::power_pngSize, 64, 6 },
    { "quarternote_png", "quarternote.png", EmbeddedImages::quarternote_png, EmbeddedImages::quarternote_pngSize, 64, 3 },
    { "reset_png", "reset.png", EmbeddedImages::reset_png, EmbeddedImages::reset_pngSize, 64, 6 },
    { "rightArrow_png", "rightArrow.png", EmbeddedImages::rightArrow_png, EmbeddedImages::rightArrow_pngSize, 64, 6 },
    { "shape_png", "shape.png", EmbeddedImages::shape_png, EmbeddedImages::shape_pngSize, 64, 6 },
    { "upArrow_png", "upArrow.png", EmbeddedImages::upArrow_png, EmbeddedImages::upArrow_pngSize, 64, 6 },
};

// Multiplies by 31 and adds each unsigned byte, wrapping modulo 2^32; findResource must use the
// same hash.
uint32_t hashOf (const char* name)
{
    uint32_t h = 0;
    for (; *name != 0; ++name)
        h = 31u * h + (uint8_t) *name;
    return h;
}

// PNG stores chunk lengths and image dimensions as 4-byte big-endian numbers.
uint32_t readBigEndian (const uint8_t* bytes)
{
    return ((uint32_t) bytes[0] << 24) | ((uint32_t) bytes[1] << 16) | ((uint32_t) bytes[2] << 8) | bytes[3];
}

/** The PNG file's chunk types in file order. */
std::vector<std::string> chunkTypes (const uint8_t* png, int size)
{
    std::vector<std::string> types;
    // Starts after the 8-byte signature; each chunk is a 4-byte length, a 4-byte type, the data
    // and a 4-byte CRC, so the next chunk starts 12 + length bytes on. The walk stops when fewer
    // than 8 bytes remain for a chunk's length and type.
    for (int offset = 8; offset + 8 <= size; offset += 12 + (int) readBigEndian (png + offset))
        types.emplace_back ((const char*) png + offset + 4, 4);
    return types;
}

bool contains (const std::vector<std::string>& types, const char* type)
{
    return std::find (types.begin(), types.end(), type) != types.end();
}
} // namespace

TEST (EmbeddedImages, TablesListTheSixteenImagesInByteOrderOfTheirNames)
{
    ASSERT_EQ (EmbeddedImages::numImages, (int) std::size (expectedImages));

    for (int i = 0; i < EmbeddedImages::numImages; ++i)
    {
        EXPECT_STREQ (EmbeddedImages::imageNames[i], expectedImages[i].name);
        EXPECT_STREQ (EmbeddedImages::imageFilenames[i], expectedImages[i].filename);

        if (i > 0)
        {
            // A strictly increasing order also rules out duplicate names.
            EXPECT_LT (std::strcmp (EmbeddedImages::imageNames[i - 1], EmbeddedImages::imageNames[i]), 0);
        }
    }
}

TEST (EmbeddedImages, FindResourceHashesTheName)
{
    // Pins the hash function to a known result.
    EXPECT_EQ (hashOf ("power_png"), 845504495u);

    for (const auto& expected : expectedImages)
    {
        int size = -1;
        EXPECT_EQ (EmbeddedImages::findResource (expected.name, size), expected.data) << expected.name;
        EXPECT_EQ (size, expected.size) << expected.name;
    }

    // The file name form, the empty string, a changed letter case and a null pointer all give a
    // null result and set size to 0, replacing the -1.
    for (const char* unknown : { "power.png", "", "Power_png", static_cast<const char*> (nullptr) })
    {
        int size = -1;
        EXPECT_EQ (EmbeddedImages::findResource (unknown, size), nullptr);
        EXPECT_EQ (size, 0);
    }
}

TEST (EmbeddedImages, FindOriginalFilenameMapsResourceNamesToFiles)
{
    EXPECT_STREQ (EmbeddedImages::findOriginalFilename ("shape_png"), "shape.png");
    EXPECT_STREQ (EmbeddedImages::findOriginalFilename ("power_png"), "power.png");

    // A shortened name, the file name form, the empty string and null all give null.
    for (const char* unknown : { "shape.png", "shape_pn", "", static_cast<const char*> (nullptr) })
        EXPECT_EQ (EmbeddedImages::findOriginalFilename (unknown), nullptr);
}

TEST (EmbeddedImages, EveryImageIsAnEightBitBlackOnTransparentPngOfItsSize)
{
    // The fixed 8-byte PNG signature.
    static const uint8_t signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

    for (const auto& expected : expectedImages)
    {
        SCOPED_TRACE (expected.name);
        const auto* png = reinterpret_cast<const uint8_t*> (expected.data);

        // 33 bytes is the 8-byte signature plus a 25-byte IHDR chunk (length, type, 13 data bytes,
        // CRC), so the header reads below stay in bounds.
        ASSERT_GT (expected.size, 33);
        ASSERT_EQ (std::memcmp (png, signature, sizeof (signature)), 0);

        const auto types = chunkTypes (png, expected.size);
        ASSERT_EQ (types.front(), "IHDR");
        EXPECT_EQ (types.back(), "IEND");
        // IHDR data starts at byte 16: width, then height at 20, bit depth at 24, colour type at
        // 25 and interlace method at 28.
        EXPECT_EQ ((int) readBigEndian (png + 16), expected.pixels);
        EXPECT_EQ ((int) readBigEndian (png + 20), expected.pixels);
        EXPECT_EQ (png[24], 8);                         // bit depth
        EXPECT_EQ (png[25], expected.colourType);
        EXPECT_EQ (png[28], 0);                         // not interlaced
        // Palette and transparency chunks must appear exactly when the colour type is 3.
        EXPECT_EQ (contains (types, "PLTE"), expected.colourType == 3);
        EXPECT_EQ (contains (types, "tRNS"), expected.colourType == 3);

        // Decoding checks the data independently of the hand-read header.
        const auto image = juce::ImageCache::getFromMemory (expected.data, expected.size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), expected.pixels);
        EXPECT_EQ (image.getHeight(), expected.pixels);

        // Counts pixels with any alpha; none of them may carry colour, and the image needs at
        // least one visible and at least one fully transparent pixel.
        int visible = 0, notBlack = 0;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                if (pixel.getAlpha() == 0)
                    continue;

                ++visible;
                if (pixel.getRed() != 0 || pixel.getGreen() != 0 || pixel.getBlue() != 0)
                    ++notBlack;
            }
        }

        EXPECT_EQ (notBlack, 0);
        EXPECT_GT (visible, 0);
        EXPECT_LT (visible, image.getWidth() * image.getHeight());
    }
}
