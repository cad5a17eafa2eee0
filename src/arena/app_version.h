#pragma once
// The program version as robots (`_appversion`) and the logs see it:
// major·1000 + minor·100 + the third number of the version (1.4.4).

#include <cstdint>

namespace tw {

inline constexpr std::int32_t kAppVersionNumber = 1404;

}  // namespace tw
