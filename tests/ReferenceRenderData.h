/*
 * Holds what each reference rendering is expected to look like: four 64-bit hashes, one per
 * quarter of the rendering, and six raw float bit patterns from channel 0 taken at fixed fractions
 * of its length. A row is matched to its case only by its place in the list, so adding, removing
 * or reordering a case means changing the table in step; the trailing comment of each row names
 * the case it belongs to. Keeping bits rather than float literals keeps each probe exact,
 * including the sign of zero, with no rounding through decimal text.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

/** What a reference rendering looked like: hashes of its four quarters and a few samples. */
struct Fingerprint
{
    // One value per quarter of the rendering, first quarter first.
    std::array<juce::uint64, 4> quarterHashes;
    // Holding the bit pattern as uint32 avoids any float conversion, so a probe can match only a
    // sample with the very same bits.
    std::array<juce::uint32, 6> probes; // float bits of channel 0

    // Puts probe index at (2 * index + 1) / 12 of the length, the middle of each sixth: for 44100
    // samples, index 0 gives 3675 and index 5 gives 40425.
    static int probePosition (size_t index, int numSamples) noexcept
    {
        // The product is taken in 64 bits so that numSamples times 11 cannot overflow int for long
        // renderings; the integer division then truncates toward zero.
        return (int) ((juce::int64) numSamples * (juce::int64) (2 * index + 1) / 12);
    }
};

/** One row per reference case, in the order of the cases; each row names its case. */
inline const std::vector<Fingerprint> referenceFingerprints {
    { { 0x2a0673743e77dea9ull, 0x987d9deeb7c4348full, 0x3b23dac1be4a3363ull, 0x7bbb189f7b8d3f5dull }, { 0x3e4fc39cu, 0x3e8d123cu, 0x3eb242abu, 0x3ed7731au, 0x00000000u, 0x00000000u } }, // default held
    { { 0xa93fb7c691cc5551ull, 0x5c8707e6caee958full, 0x2fc26ace575cd90dull, 0xb0a6969bc444bccfull }, { 0xbdbedcb2u, 0x3e4ac8ddu, 0xbe3e9bfau, 0xbeb61b76u, 0xbeb4a588u, 0xbec768fcu } }, // default legato
    { { 0x7292b19f26f997a9ull, 0x912637d7f79bc399ull, 0x1f221fad478a7e31ull, 0xd625cb97be432623ull }, { 0xbe562c70u, 0x3e93336au, 0xbe984fa3u, 0x3dceb5c3u, 0x3cde6600u, 0x3e297f56u } }, // three shaped oscillators
    { { 0x763d9aa24e0d922full, 0xc6fc9a408bfae05bull, 0xfe9310ea3312fcf5ull, 0xf30627d5bffe4497ull }, { 0x3f13ffe6u, 0x3eef7628u, 0x3ec592ceu, 0x3e9066e5u, 0x3ed2008cu, 0x3f163b89u } }, // LP 24dB resonance drive
    { { 0x06e99953c8355987ull, 0xa2d9ce116df7870dull, 0xf075ce96567a6227ull, 0xbd48d5baa3f37f1full }, { 0xbf40eee0u, 0x3e447166u, 0xc0393e56u, 0x3fece5a0u, 0xc06df399u, 0x3dcc91b8u } }, // LFO and envelope 2 modulating
    { { 0x3b613b90f558b9a5ull, 0xfaa263494188a955ull, 0xa5af9374d9b9971dull, 0x8035e501193cb7fdull }, { 0xbe9ba052u, 0xbe7fa7e6u, 0xbf16ff65u, 0xbe9265beu, 0xbf4b80c6u, 0x00000000u } }, // random LFO
    { { 0x75e20ddb3bfc9d39ull, 0x190a60d5f73faaa1ull, 0xee1cc9a1d6c4321dull, 0xdd1deb772886d945ull }, { 0x3b5743e1u, 0x3ce2e6a5u, 0x00000000u, 0xbe0c7af7u, 0x3dc5dabau, 0x00000000u } }, // synchronised LFO and fade-in
    { { 0xfd98267da0c2ee09ull, 0x70ef9b48e27d5a85ull, 0xd15e211e9477c869ull, 0x4c8749a15d7d800dull }, { 0x3e05b444u, 0x3ed79c00u, 0x3eb3dd54u, 0xbec7bfa6u, 0xbe982ca7u, 0x00000000u } }, // glide always
    { { 0xf7b2fbeaab21a26bull, 0x2ac00b6b2f796aa7ull, 0x2846e969c141f69bull, 0xe95b37f8da2c3eebull }, { 0xbebdd118u, 0xbe44dbf1u, 0xbe6dcfb4u, 0x3dd0078au, 0xbe9eb706u, 0x00000000u } }, // glide legato and retrigger
    { { 0x2aa85cef7709acefull, 0xe2cef9b9dfbc7d23ull, 0x4320e5cc00668fe3ull, 0x716110d70509dfcbull }, { 0x3ec5be01u, 0x3d19e219u, 0x3f19045bu, 0x3e03418au, 0x3d93fb75u, 0x00000000u } }, // wheel pressure controllers
    { { 0x8a93358b36862c81ull, 0xcd4ff4d4b9bd56b3ull, 0x639a2dd74137e2ebull, 0x8f5d01d61e64f4dbull }, { 0xbec65376u, 0x3b8a8e2cu, 0xbe8841d7u, 0xbea3fb8du, 0xbd4fcf91u, 0x3da22761u } }, // automation between blocks
    { { 0x5f08b9534da4b0d9ull, 0x373f1b8f4fe2c8ffull, 0x6d5b927f639fa609ull, 0x8b30689f64f08d23ull }, { 0x3f98d757u, 0xbf3397dau, 0x3f6172c2u, 0x402090fdu, 0xbebf144au, 0xbf961ddcu } }, // blocks other than announced
    { { 0x66ee7ba062e8d09dull, 0xed76744458d6ed04ull, 0xa6a5d5df28778c20ull, 0x8b0b37e0c1b6a3a6ull }, { 0x3c0e8e60u, 0xbf41fe3bu, 0xbe29a556u, 0xbd33b266u, 0x3e94c4d6u, 0x00000000u } }, // mono
    { { 0xe302c336544e4cefull, 0x543345b30716793full, 0x54657621350954a5ull, 0x7d74077df2b4d74full }, { 0x3f3f49e4u, 0x3e7ae90eu, 0x3f0b6ea0u, 0x3f0287c0u, 0x3f17ca16u, 0x00000000u } }, // 96 kHz
    { { 0x446d2ae4ab7d84f5ull, 0xd1f5728bfea6bb4bull, 0x1548d7258f324d39ull, 0x803dd0f582a36f53ull }, { 0x3ea282d3u, 0x3d8b5f90u, 0x3e87d41au, 0x3a9fba7cu, 0x3e5a4aaau, 0x3ed232b4u } }, // pulse width one
    { { 0x96a1b2568fbcf765ull, 0x9f93095b9928a213ull, 0x205219aba29a082full, 0x18983fea1e326605ull }, { 0x3d8ba652u, 0x3e6f2e2cu, 0x3d448dd2u, 0x3e9ac110u, 0x00000000u, 0x00000000u } }, // oscillators 1 and 2 modulating each other
    { { 0x1b9758ea2dad6881ull, 0xff0f5afd9720f125ull, 0x7b2cf1fe045c6e61ull, 0x18983fea1e326605ull }, { 0xbf814815u, 0x3ec97b16u, 0x3f236bbeu, 0x3f23911eu, 0x00000000u, 0x00000000u } }, // waveshaper 1
    { { 0xefc6d19552006f75ull, 0x1f962a0f8f7862a5ull, 0x27a0df4120d84de5ull, 0x18983fea1e326605ull }, { 0xbe350c0bu, 0x3e8d25a5u, 0x3f390a68u, 0x3e8bf050u, 0x00000000u, 0x00000000u } }, // waveshaper 2
    { { 0x2d675b45329e1bc7ull, 0xf5e21dd46f15d42bull, 0x2bf2e4e4d0ca37d7ull, 0x18983fea1e326605ull }, { 0xbef15f77u, 0xbf50e5acu, 0xbf1d30b6u, 0xbdeaafd8u, 0x00000000u, 0x00000000u } }, // waveshaper 3
    { { 0x0977f87049409e71ull, 0x98e0333cab4c316dull, 0x9feb69dcb5ae1db3ull, 0x18983fea1e326605ull }, { 0x3eab23ebu, 0xbf099cf3u, 0xbe928f42u, 0xbd7fb14eu, 0x00000000u, 0x00000000u } }, // waveshaper 4
    { { 0xdce008960dc87d39ull, 0x711e59affca43335ull, 0x568fc4ef7ba8705dull, 0x18983fea1e326605ull }, { 0x3ea4d330u, 0x3f38f62fu, 0xbe8f8cf8u, 0x3ecc11c6u, 0x00000000u, 0x00000000u } }, // waveshaper 5
    { { 0x9006203332919ec7ull, 0xae1935ac6a6e51afull, 0x51c2eb0bbe51d60dull, 0x18983fea1e326605ull }, { 0x3da36016u, 0x3e8f29adu, 0xbe211631u, 0x3e9ab610u, 0x00000000u, 0x00000000u } }, // waveshaper 6
    { { 0xfec0b0c0d28dac0dull, 0xeef158f94548e989ull, 0xc41f82f89a50de6full, 0x18983fea1e326605ull }, { 0xbeecab9eu, 0x3f7dde42u, 0x3db025dcu, 0x3d974d47u, 0x00000000u, 0x00000000u } }, // waveshaper 7
    { { 0x3d0b62324b18ddebull, 0xc5958303de1ce377ull, 0x3cf268443877aeabull, 0x956a741be799a24dull }, { 0x3e3d80b4u, 0xbf66d030u, 0xbe95bf88u, 0x3ec2786au, 0xbf02e3cdu, 0x00000000u } }, // filter type 0
    { { 0x085538832830baf1ull, 0x2be90df4cfb1fc63ull, 0xc5d99c84c4a3ab89ull, 0xed70b7ae20ecd7dfull }, { 0x3eacdeb7u, 0xbdf8957fu, 0x3f00f33au, 0xbe46ba23u, 0x3f220034u, 0x00000000u } }, // filter type 1
    { { 0x549eda1133450acbull, 0xf98f4cf9f7469d57ull, 0x1cd015c20b9b3755ull, 0x110a780c89a22ba1ull }, { 0xbe4ebcdeu, 0x3e1edaa2u, 0x3c3fefbau, 0xbdb90564u, 0xbddf2ba8u, 0x00000000u } }, // filter type 2
    { { 0x09f201acb0767db5ull, 0x7851af4cd4319d81ull, 0x43064a0e0d588a9bull, 0xb675b9c2749f0e69ull }, { 0xbbae10e8u, 0xbeec66e0u, 0xbf598b44u, 0x3e0889f2u, 0xbd6bac4eu, 0x00000000u } }, // filter type 3
    { { 0xb8c4ca9608e23d3dull, 0x78fac64e9b51b875ull, 0xb1bbbb7db8c717afull, 0xaadfcbc26e7262b9ull }, { 0xbd1a779au, 0xbe5efecau, 0xbe9cdeb7u, 0xbec96dccu, 0x3ed21eceu, 0x3ea4d42cu } }, // default patch glided then held
    { { 0x7bd00517383d7ff5ull, 0x033c8f221172ed03ull, 0x6546164fb8f77795ull, 0x40735ccc3b9d75b1ull }, { 0xbe42cc82u, 0xbe8dc8a4u, 0xbeb5fcffu, 0x3ed92632u, 0x3eb313a8u, 0x3e87299fu } }, // default patch swinging glide then held at 22050 Hz
    { { 0x8ead42cfee93a2a7ull, 0x0cc64f2bb6a50033ull, 0x97cb5663e43f1e63ull, 0xe02383606ac52d33ull }, { 0xbe40ccbcu, 0xbe8d0474u, 0xbebdb0f2u, 0x3ee16474u, 0x3eb4c173u, 0x3e863f90u } }, // default patch swinging glide then held at 32000 Hz
};
