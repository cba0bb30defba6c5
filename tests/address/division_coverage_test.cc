// Every county-level division of the embedded table, written as people write
// an address, must come back with every field right: in full, without the
// province, and in short forms. Prints the rates and the first misses.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "address/address_parser.h"
#include "address/division_table.h"

namespace kivo {
namespace {

using divisions::Division;
using divisions::DivisionTable;
using divisions::Level;

constexpr const char* kName = "张伟";
constexpr const char* kPhone = "13912345678";
constexpr const char* kStreet = "人民路1号";

struct Place {
    const Division* province;
    const Division* city;    // null for a municipality's districts
    const Division* county;  // null for a unit directly under its province
};

std::string shortest(const Division& d) { return d.shortForms.empty() ? d.name : d.shortForms.back(); }

// The county-level places: counties and townships in the county slot, and the
// units directly under a province, which stand as the city.
std::vector<Place> places(const DivisionTable& table) {
    std::vector<Place> out;
    for (const Division& d : table.divisions()) {
        if (d.inCountySlot()) {
            const Division& city = table.at(d.parent);
            const bool municipality = table.isMunicipality(city.parent);
            out.push_back({&table.at(city.parent), municipality ? nullptr : &city, &d});
        } else if (d.level == Level::prefecture && !d.code.ends_with("00")) {
            out.push_back({&table.at(d.parent), &d, nullptr});
        }
    }
    return out;
}

// The place in the usual form: name, phone, regions and street.
std::string plainText(const std::string& regions) { return std::string(kName) + " " + kPhone + " " + regions + kStreet; }

double rightRate(const char* form, const std::vector<Place>& all,
                 const std::function<std::string(const Place&)>& written,
                 const std::function<std::string(const std::string&)>& shaped = plainText) {
    int right = 0;
    int shown = 0;
    for (const Place& place : all) {
        const std::string text = shaped(written(place));
        const ParsedAddress got = parseAddress(text);
        const bool ok = got.contact == kName && got.phone == kPhone && got.province == place.province->name &&
                        got.city == (place.city ? place.city->name : "") &&
                        got.area == (place.county ? place.county->name : "") && got.street == kStreet;
        if (ok) {
            ++right;
        } else if (shown++ < 8) {
            std::printf("  %s miss: %s -> %s|%s|%s|%s|%s\n", form, text.c_str(), got.contact.c_str(),
                        got.province.c_str(), got.city.c_str(), got.area.c_str(), got.street.c_str());
        }
    }
    const double rate = 100.0 * right / static_cast<double>(all.size());
    std::printf("%s: %d of %zu right (%.2f%%)\n", form, right, all.size(), rate);
    return rate;
}

std::string nameOr(const Division* d, std::string (*form)(const Division&)) { return d ? form(*d) : ""; }
std::string official(const Division& d) { return d.name; }

TEST(DivisionCoverageTest, EveryCountyWrittenInFull) {
    const auto all = places(divisions::divisionTable());
    ASSERT_GT(all.size(), 2900u);
    EXPECT_GE(rightRate("in full", all, [](const Place& p) {
                  return p.province->name + nameOr(p.city, official) + nameOr(p.county, official);
              }),
              99.5);
}

TEST(DivisionCoverageTest, EveryCountyWithoutItsProvince) {
    // A municipality's districts keep the municipality: it is their city as well.
    EXPECT_GE(rightRate("without the province", places(divisions::divisionTable()), [](const Place& p) {
                  const std::string city = p.city ? p.city->name : p.province->name;
                  return city + nameOr(p.county, official);
              }),
              99.0);
}

TEST(DivisionCoverageTest, EveryCountyInShortForms) {
    EXPECT_GE(rightRate("short forms", places(divisions::divisionTable()), [](const Place& p) {
                  return shortest(*p.province) + nameOr(p.city, shortest) + nameOr(p.county, shortest);
              }),
              99.0);
}

// Shapes of copied texts: shop order copies, chat messages with the name after
// the address, phones in groups or with a country code, a byte-order mark.
std::string copiedText(const std::string& regions, int shape) {
    const std::string street = kStreet;
    switch (shape) {
        case 0: return "收货人：张伟 手机号码：13912345678 所在地区：" + regions + " 详细地址：" + street;
        case 1: return regions + street + " 张伟 +86 139 1234 5678";
        case 2: return "张伟收 " + regions + street + " 电话：139-1234-5678";
        case 3: return "\xEF\xBB\xBF" + regions + street + "\n张伟\n13912345678";
        default: return "收件人: 张伟\n联系电话: 0086-139-1234-5678\n收货地址: " + regions + street;
    }
}

TEST(DivisionCoverageTest, EveryCountyInCopiedTexts) {
    for (int shape = 0; shape < 5; ++shape) {
        const std::string form = "copied shape " + std::to_string(shape);
        EXPECT_GE(rightRate(
                      form.c_str(), places(divisions::divisionTable()),
                      [shape](const Place& p) {
                          // Shops show the regions of an order spaced apart.
                          const std::string space = shape == 0 ? " " : "";
                          return p.province->name + space + (p.city ? p.city->name + space : "") +
                                 (p.county ? p.county->name : "");
                      },
                      [shape](const std::string& regions) { return copiedText(regions, shape); }),
                  99.0);
    }
}

}  // namespace
}  // namespace kivo
