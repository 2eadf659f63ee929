/*
 * Hashes a byte source block by block and counts its length in the same pass.
 */
#include "calibration/filedigest.h"

#include <vector>

namespace calibration {

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;  // FNV-1a, 64 bits (Fowler, Noll, Vo)
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
constexpr std::size_t kBlock = 1 << 16;

}  // namespace

FileDigest digestOf(const ReadBytes& read) {
    FileDigest digest;
    digest.digest = kFnvOffset;
    std::vector<unsigned char> block(kBlock);
    // digest.size doubles as the offset of the next read, so it must grow by the bytes actually
    // got, which may be fewer than a block.
    for (std::size_t got; (got = read(digest.size, block.data(), block.size())) > 0;) {
        for (std::size_t i = 0; i < got; ++i) digest.digest = (digest.digest ^ block[i]) * kFnvPrime;
        digest.size += static_cast<std::int64_t>(got);
    }
    return digest;
}

}  // namespace calibration
