/*
 * Converts the system clock, to the microsecond, into seconds since the stored documents'
 * reference date.
 */
#include "model/date.h"

#include <chrono>

namespace kivo {

Date Date::now() {
    using namespace std::chrono;
    const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return Date{static_cast<double>(us) / 1e6 - kReferenceFromUnixEpoch};
}

}  // namespace kivo
