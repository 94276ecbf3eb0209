/*
 * Turns floating-point values into integers or padded digit strings, both through nearbyint, which
 * follows the current rounding mode.
 */
#include "forms/values.h"

#include <cmath>
#include <cstdlib>

namespace forms {

std::int32_t toInt32(float value) {
    // Ties go to the even neighbour: 2.5 → 2, 3.5 → 4.
    return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(value)));
}

std::string formatDigits(double value, const std::string& pattern) {
    const double rounded = std::nearbyint(value);
    // Tested after rounding, so -0.4 gives 0 without a minus.
    const bool negative = rounded < 0;
    std::string digits = std::to_string(static_cast<long long>(std::fabs(rounded)));
    const std::size_t places = pattern.empty() ? 1 : pattern.size();
    if (digits.size() < places) {
        digits.insert(0, places - digits.size(), '0');
    }
    // The minus adds to the padded width: -5 with 000 gives -005.
    return negative ? "-" + digits : digits;
}

}  // namespace forms
