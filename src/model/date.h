#pragma once
// An absolute instant as seconds (with fraction) since 2001-01-01 00:00:00 UTC,
// the reference date of the stored documents.
#include <compare>

namespace kivo {

struct Date {
    double sinceReference = 0.0;

    static Date now();
    // Seconds between 1970-01-01 and 2001-01-01 (UTC).
    static constexpr double kReferenceFromUnixEpoch = 978307200.0;

    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};

}  // namespace kivo
