#pragma once
// How the exact check calls Boost.Math: in double throughout, and without
// exceptions or errno; a value out of a function's domain comes back as a
// not-a-number or an infinity and the caller's finiteness tests catch it.
#include <boost/math/policies/policy.hpp>

namespace exactform {

namespace bmp = boost::math::policies;
using MathPolicy = bmp::policy<bmp::domain_error<bmp::ignore_error>, bmp::pole_error<bmp::ignore_error>,
                               bmp::overflow_error<bmp::ignore_error>, bmp::underflow_error<bmp::ignore_error>,
                               bmp::evaluation_error<bmp::ignore_error>, bmp::promote_double<false>>;

}  // namespace exactform
