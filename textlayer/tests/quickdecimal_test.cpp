// parseNumber reads short plain decimals a quicker way than its general
// rules; these tests hold it to the general reading (parseNumberInFull), bit
// for bit, on the texts where the two ways part, on random fields and on
// every field of the fuzz corpora.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "textlayer/numbertext.h"

namespace {

// Bit-for-bit equality, so that the sign of a zero counts.
::testing::AssertionResult readsAlike(const std::string& text) {
    const extended quick = parseNumber(text.data(), text.data() + text.size());
    const extended full = parseNumberInFull(text.data(), text.data() + text.size());
    if (std::memcmp(&quick, &full, 10) == 0) return ::testing::AssertionSuccess();
    char values[96];
    std::snprintf(values, sizeof values, "parseNumber %La, parseNumberInFull %La", quick, full);
    return ::testing::AssertionFailure() << '"' << text << "\": " << values;
}

// Texts at the edges of the quick way: digit and decimal counts at and past
// its limits, zeros of either sign, leading zeros, a second point, exponent
// letters and other bytes after the digits.
TEST(QuickDecimal, ReadsAsTheGeneralRulesAtItsEdges) {
    const char* const texts[] = {
        "",  "-", "+", ".", "-.", "0", "-0", "+0", "-0.000", "0.", ".5", "-.5", "5.", "007", "0.05",
        "3.382", "-3.382", "1.2.3", "1..2", "12.5x", "1,5", "1 5", " 1", "1e5", "1E-3", "1d2", "1D+2", "2e",
        "1.5e", "1.5f", "&H10", "0.0000001", "0.00000001", "1.1234567", "1.12345678", "123456789012345678",
        "1234567890123456789", "99999999999999999.9", "0.99999999999999999", "000000000000000001",
        "0000000000000000001", "18446744073709551615", "4.999999999999999999", "9.9999999", "16777217",
        "0.1", "0.2", "0.3", "-1.7976931", "1.000", "1.0000000", "100000000000000000",
    };
    for (const char* text : texts) EXPECT_TRUE(readsAlike(text));
}

// A random field over the bytes that matter to either reading, with more
// digits than anything else, up to 24 bytes long.
std::string randomField(std::mt19937_64& random) {
    static const char kBytes[] = "0123456789012345678901234567890123456789....--+eEdD&Hh x,";
    const std::size_t length = random() % 25;
    std::string field;
    for (std::size_t k = 0; k < length; ++k) field += kBytes[random() % (sizeof kBytes - 1)];
    return field;
}

TEST(QuickDecimal, ReadsAMillionRandomFieldsAsTheGeneralRules) {
    std::mt19937_64 random(20270104);
    int differing = 0;
    for (int k = 0; k < 1000000 && differing < 10; ++k) {
        const std::string field = randomField(random);
        if (!readsAlike(field)) {
            ADD_FAILURE() << readsAlike(field).message();
            ++differing;
        }
    }
}

// Every field of every file of the fuzz corpora: the bytes from each blank,
// comma or line end on up to the next one.
TEST(QuickDecimal, ReadsTheFuzzCorporaAsTheGeneralRules) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FUZZ_CORPUS_DIR)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        std::size_t start = 0;
        while (start <= bytes.size()) {
            std::size_t stop = bytes.find_first_of(" ,\r\n", start);
            if (stop == std::string::npos) stop = bytes.size();
            EXPECT_TRUE(readsAlike(bytes.substr(start, stop - start))) << entry.path();
            start = stop + 1;
        }
        EXPECT_TRUE(readsAlike(bytes)) << entry.path();
    }
    EXPECT_GT(files, 0) << "no corpus files in " << FUZZ_CORPUS_DIR;
}

}  // namespace
