#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The length of the filler in front of a bundle file's archive, derived from the bundle's name.
// The loader and the packer (tools/bundlepack) both use this one rule.
class BundleOffset {
public:
    /// Marks a name that already carries its suffix: the name is cut at its first occurrence.
    static constexpr std::string_view BundleFileTypeBase = ".bundle";
    /// An optional tag at the start of a name, "[tag]bg_challenge", that does not change the offset.
    static constexpr std::string_view EXTRA_NAME_TAG_BEGIN = "[";
    static constexpr std::string_view EXTRA_NAME_TAG_END = "]";
    /// While non-empty, bundle files carry the filler; empty would put the archive at byte 0.
    static constexpr std::string_view BundleEncryption = "name-filler";

    // The filler moves the archive to one of P name-dependent places at least B bytes in, so no
    // generic archive tool finds a header at the start and no single skip length opens every bundle.
    static constexpr uint32_t M = 131;  ///< multiplier of the name hash
    static constexpr uint32_t P = 509;  ///< modulus (a prime): the number of different lengths
    static constexpr uint32_t B = 256;  ///< the shortest filler, in bytes

    /// The name the offset is computed from: cut at ".bundle", the leading tag dropped, ASCII lower-cased.
    static std::string BareName(std::string_view name);
    /// The filler length for a bundle name (from B to B + P - 1); 0 when BundleEncryption is empty.
    static uint32_t Of(std::string_view name);
};
