#pragma once

#include <cstdint>
#include <string>

namespace forms {

// A single-precision value to a 32-bit integer: to the nearest whole number, a half to the
// even neighbour. Values outside the 32-bit range are a fault of the caller.
std::int32_t toInt32(float value);

// A number written with a digit pattern of zeros: "0" writes at least one digit, "000000"
// pads to six digits with leading zeros; more digits are all written. No decimals: a fraction
// is rounded half to even. A negative number takes a leading minus.
std::string formatDigits(double value, const std::string& pattern);

}  // namespace forms
