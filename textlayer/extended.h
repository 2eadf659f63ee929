#pragma once
// The arithmetic of the whole suite: expressions are combined in the 80-bit
// extended format and rounded once, to single, when a result is stored
// (inside the special functions, working values are stored as doubles).
#include <cstring>
#include <limits>
#include <type_traits>

using extended = long double;
static_assert(std::numeric_limits<extended>::digits == 64,
              "extended must be the x87 80-bit format with a 64-bit significand");

// A value stored at the precision of Storage. Reading it widens it exactly to
// extended, so every expression it enters is combined in extended. It takes
// a value of its own or a narrower precision, or a whole number; a wider
// value, an extended expression above all, only through the one rounding of
// toSingle or toDouble, so that a result stored without it does not compile.
template <typename Storage>
class Stored {
public:
    constexpr Stored() = default;
    constexpr Stored(Storage value) : value_(value) {}
    template <typename Wider, std::enable_if_t<std::is_floating_point_v<Wider> &&
                                                   (std::numeric_limits<Wider>::digits >
                                                    std::numeric_limits<Storage>::digits),
                                               int> = 0>
    Stored(Wider) = delete;
    // A value stored at a narrower precision widens exactly.
    template <typename Narrower, std::enable_if_t<(std::numeric_limits<Narrower>::digits <
                                                   std::numeric_limits<Storage>::digits),
                                                  int> = 0>
    constexpr Stored(Stored<Narrower> value) : value_(static_cast<Narrower>(static_cast<extended>(value))) {}

    constexpr operator extended() const { return value_; }

private:
    Storage value_ = 0;
};

using Single = Stored<float>;
using Double = Stored<double>;

// Whether two singles have the same bits (a not-a-number equals itself, and
// -0 differs from +0).
inline bool sameBits(Single a, Single b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Stores an extended result into a single-precision value: one rounding,
// to nearest with ties to even; beyond the single range it is an infinity.
inline Single toSingle(extended value) { return static_cast<float>(value); }
// Likewise into a double-precision working value.
inline Double toDouble(extended value) { return static_cast<double>(value); }

static_assert(!std::is_convertible_v<extended, Single> && !std::is_convertible_v<double, Single> &&
                  !std::is_assignable_v<Single&, extended> && !std::is_assignable_v<Double&, extended>,
              "a wider value is stored only through toSingle or toDouble");
static_assert(!std::is_convertible_v<Double, Single>, "a double is stored as a single only through toSingle");
static_assert(std::is_convertible_v<float, Single> && std::is_convertible_v<int, Single> &&
                  std::is_convertible_v<float, Double> && std::is_convertible_v<Single, Double>,
              "values of the stored or a narrower precision are stored as they are");
static_assert(std::is_same_v<decltype(Single() * Single()), extended> &&
                  std::is_same_v<decltype(Single() + 1.0f), extended> &&
                  std::is_same_v<decltype(Double() - 0.5), extended>,
              "every expression with a stored value is combined in extended");
static_assert(sizeof(Single) == sizeof(float) && sizeof(Double) == sizeof(double),
              "a stored value holds its storage alone");
