// kivo-parse-address: parses Chinese address texts from standard input and
// prints each as a JSON record, the way the browser's address book reads them.
#include <cstdio>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "address/address_parser.h"
#include "address_json.h"
#include "utf8_validation.h"

namespace {

// Printed to standard output for --help and -h, and to standard error after a usage error.
constexpr const char* kUsage = R"(Usage: kivo-parse-address [--lines | --jsonl] [--codes] | --help

Parses Chinese address texts (recipient, mobile number, province, city,
district, street) read from standard input, and prints each as one JSON object
with the keys contact, phone, province, city, area, street and label.

Modes:
  (none)    The whole of standard input is one address text; prints one object.
  --lines   Every input line is one address text; prints one object per line
            (JSON Lines), in input order. The line terminator (LF or CRLF) is
            not part of the text; an empty line gives an object with empty
            fields; a final line without a terminator counts as a line.
  --jsonl   Every input line is a JSON string literal holding one address
            text, so a text can contain line breaks; output as for --lines.
  --codes   Adds the keys provinceCode, cityCode and areaCode: the national
            division codes of the recognised regions (440000, 440300,
            440305), empty where a field was not confirmed by the table.
  --help    Shows this text.

Errors:
  Input must be UTF-8. A line that is not gets "line N: not valid UTF-8" on
  standard error (without a mode: the line of the first bad byte, and nothing
  is printed). With --jsonl, a line that is not a JSON string gets
  "line N: not a JSON string". Bad lines print no object; every good line is
  still printed, and the exit status is 1 at the end.

Exit status: 0 on success, 1 if any input was rejected, 2 on a usage error.
)";

// main maps any unrecognised argument to wholeText, and that is how such arguments get rejected.
enum class Mode { wholeText, lines, jsonLines };

std::string readAll(std::FILE* in) {
    std::string data;
    // Reads in 64 KiB chunks until fread returns 0, so all of standard input is in memory before
    // any parsing starts.
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) data.append(buffer, got);
    return data;
}

// The label every address read from text gets in the address book.
const std::string kLabel = "公司";
// Set only by --codes in main, before any input is read; printRecord passes it to every record.
bool withCodes = false;

void printRecord(std::string_view text) {
    // Each record is written as soon as it is parsed, so good lines are printed even when later
    // lines fail.
    const std::string json = kivo::addressToJson(kivo::parseAddress(text), kLabel, withCodes);
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fputc('\n', stdout);
}

void reportLine(std::size_t lineNumber, const char* problem) {
    std::fprintf(stderr, "line %zu: %s\n", lineNumber, problem);
}

int parseWholeText(const std::string& input) {
    if (auto bad = kivo::firstInvalidUtf8Byte(input)) {
        const std::size_t lineNumber = 1 + std::count(input.begin(), input.begin() + *bad, '\n');
        reportLine(lineNumber, "not valid UTF-8");
        return 1;
    }
    // Empty input still reaches here and prints one record with empty fields.
    printRecord(input);
    return 0;
}

// Either the line's text, or nothing after reporting why the line was refused.
std::optional<std::string> lineText(std::string_view line, std::size_t lineNumber, Mode mode) {
    if (kivo::firstInvalidUtf8Byte(line)) {
        reportLine(lineNumber, "not valid UTF-8");
        return std::nullopt;
    }
    if (mode == Mode::lines) return std::string(line);
    // With exceptions off, malformed JSON yields a discarded value, which fails is_string just as
    // a valid non-string such as a number does.
    const auto literal = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!literal.is_string()) {
        reportLine(lineNumber, "not a JSON string");
        return std::nullopt;
    }
    return literal.get<std::string>();
}

int parseEachLine(const std::string_view input, Mode mode) {
    int status = 0;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    // A final newline does not start another line: for a, newline, b, newline the loop stops once
    // start reaches 4 after two records, and empty input prints nothing.
    while (start < input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        std::string_view line = input.substr(start, end - start);
        // Dropping one trailing CR makes CRLF lines equal to LF ones; a line holding only CR
        // becomes empty.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNumber;
        // lineNumber also advances for refused lines, so later reports still name physical lines.
        if (auto text = lineText(line, lineNumber, mode)) printRecord(*text);
        else status = 1;
        start = end + 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Mode mode = Mode::wholeText;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--codes") {
            withCodes = true;
            continue;
        }
        const Mode chosen = arg == "--lines" ? Mode::lines : arg == "--jsonl" ? Mode::jsonLines : Mode::wholeText;
        // Repeating a mode is allowed, but combining --lines with --jsonl is a usage error, as is
        // any unknown argument.
        if (chosen == Mode::wholeText || (mode != Mode::wholeText && mode != chosen)) {
            std::fprintf(stderr, "kivo-parse-address: unexpected argument '%s'\n\n%s", argv[i], kUsage);
            return 2;
        }
        mode = chosen;
    }

    const std::string input = readAll(stdin);
    const int status = mode == Mode::wholeText ? parseWholeText(input) : parseEachLine(input, mode);
    // A failed flush of standard output turns an otherwise clean run into status 1.
    return std::fflush(stdout) == 0 ? status : 1;
}
