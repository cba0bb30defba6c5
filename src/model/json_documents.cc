/*
 * Writes the four record lists as JSON arrays of objects by hand and reads them back with
 * nlohmann::json. Writer builds the text, and each write overload emits one record's members in a
 * fixed order, optional ones only when set. encodeList wraps the records and gives none once
 * Writer has flagged a failure. On reading, decodeList needs an array of objects and one read
 * overload per record, built from readText, readUuid, readDate and readOptional. Any failing
 * record fails the whole document.
 */
#include "model/json_documents.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "model/proxy_address.h"
#include "model/text.h"

namespace kivo::json {

namespace {

// ---- Writing -------------------------------------------------------------

// Appends JSON text to one buffer; records a failure instead of throwing.
class Writer {
public:
    std::string out;
    bool failed = false;

    void raw(std::string_view s) { out.append(s); }

    void string(std::string_view s) {
        out.push_back('"');
        std::size_t i = 0;
        while (i < s.size()) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c < 0x80) {
                escapeAscii(static_cast<char>(c));
                ++i;
                continue;
            }
            char32_t scalar;
            const std::size_t len = decodeUtf8At(s, i, scalar);
            if (len == 0) {  // text that is not UTF-8 makes no document
                failed = true;
                return;
            }
            out.append(s.substr(i, len));
            i += len;
        }
        out.push_back('"');
    }

    void number(double v) {
        // NaN and infinity have no JSON form, so they fail the document instead of writing an
        // invalid token.
        if (!std::isfinite(v)) {
            failed = true;
            return;
        }
        char buf[32];
        // For example, 0.1 is written as "0.1" and 3.0 as "3".
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);  // shortest round-trip form
        if (ec != std::errc()) {
            failed = true;
            return;
        }
        out.append(buf, end);
    }

    // Keys are appended without escaping; every key passed in this file is a plain ASCII literal.
    // A comma goes before every key except the first.
    void key(std::string_view k, bool first) {
        if (!first) out.push_back(',');
        out.push_back('"');
        out.append(k);
        out.append("\":");
    }

private:
    void escapeAscii(char c) {
        switch (c) {
            case '"': out.append("\\\""); return;
            case '\\': out.append("\\\\"); return;
            // "/" is written as "\/", which JSON readers turn back into "/".
            case '/': out.append("\\/"); return;
            case '\b': out.append("\\b"); return;
            case '\f': out.append("\\f"); return;
            case '\n': out.append("\\n"); return;
            case '\r': out.append("\\r"); return;
            case '\t': out.append("\\t"); return;
            default: break;
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            out.append("\\u00");
            out.push_back(hex[(c >> 4) & 0xF]);
            out.push_back(hex[c & 0xF]);
            return;
        }
        out.push_back(c);
    }
};

// Optional members are written only when set, and readOptional reads their absence back as none.
// note is written every time, though reading accepts it missing.
void write(Writer& w, const BrowserProfile& p) {
    w.key("id", true); w.string(p.id.toString());
    w.key("name", false); w.string(p.name);
    w.key("userAgent", false); w.string(p.userAgent);
    w.key("homeURL", false); w.string(p.homeURL);
    if (p.lastURL) { w.key("lastURL", false); w.string(*p.lastURL); }
    w.key("tint", false); w.string(p.tint);
    w.key("createdAt", false); w.number(p.createdAt.sinceReference);
    if (p.groupID) { w.key("groupID", false); w.string(p.groupID->toString()); }
    w.key("note", false); w.string(p.note);
    if (p.lastUsedAt) { w.key("lastUsedAt", false); w.number(p.lastUsedAt->sinceReference); }
    if (p.proxy) { w.key("proxy", false); w.string(*p.proxy); }
}

void write(Writer& w, const IdentityGroup& g) {
    w.key("id", true); w.string(g.id.toString());
    w.key("name", false); w.string(g.name);
    w.key("color", false); w.string(g.color);
}

void write(Writer& w, const WebShortcut& s) {
    w.key("id", true); w.string(s.id);
    w.key("title", false); w.string(s.title);
    w.key("symbol", false); w.string(s.symbol);
    w.key("url", false); w.string(s.url);
}

void write(Writer& w, const AddressEntry& a) {
    w.key("id", true); w.string(a.id.toString());
    w.key("contact", false); w.string(a.contact);
    w.key("phone", false); w.string(a.phone);
    w.key("province", false); w.string(a.province);
    w.key("city", false); w.string(a.city);
    w.key("area", false); w.string(a.area);
    w.key("street", false); w.string(a.street);
    w.key("label", false); w.string(a.label);
}

template <class Record>
std::optional<std::string> encodeList(const std::vector<Record>& list) {
    Writer w;
    // This is only a capacity guess of 512 bytes per record.
    w.out.reserve(list.size() * 512 + 2);
    w.raw("[");
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) w.raw(",");
        w.raw("{");
        write(w, list[i]);
        w.raw("}");
        // Checked after each record, so the first record with text that is not UTF-8 or a number
        // that is not finite ends the encoding with none.
        if (w.failed) return std::nullopt;
    }
    w.raw("]");
    return std::move(w.out);
}

// ---- Reading -------------------------------------------------------------

using Json = nlohmann::json;

// Each reader returns false when the record fails; the document then fails whole.
bool readText(const Json& obj, const char* key, std::string& out) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) return false;
    out = it->get_ref<const std::string&>();
    return true;
}

bool readUuid(const Json& obj, const char* key, Uuid& out) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) return false;
    // A string that Uuid::parse rejects fails the record, just as a missing one does.
    auto parsed = Uuid::parse(it->get_ref<const std::string&>());
    if (!parsed) return false;
    out = *parsed;
    return true;
}

bool readDate(const Json& obj, const char* key, Date& out) {
    auto it = obj.find(key);
    // Integers count as numbers too, so a createdAt of 5 reads as 5.0.
    if (it == obj.end() || !it->is_number()) return false;
    out.sinceReference = it->get<double>();
    return true;
}

// Optional members: a missing key or null gives nothing; any other wrong value fails.
template <class T, class Reader>
bool readOptional(const Json& obj, const char* key, std::optional<T>& out, Reader read) {
    auto it = obj.find(key);
    // An explicit null reads the same as a missing key.
    if (it == obj.end() || it->is_null()) {
        out.reset();
        return true;
    }
    // The reader fills a fresh value, so out is assigned only after the read succeeds.
    T value{};
    if (!read(obj, key, value)) return false;
    out = std::move(value);
    return true;
}

// A proxy address only the parser accepts: a damaged one must not turn into a direct route.
bool readProxy(const Json& obj, const char* key, std::string& out) {
    // A proxy must be text that storedProxyAddress accepts; anything else fails the record and
    // with it the whole list.
    return readText(obj, key, out) && storedProxyAddress(out).has_value();
}

bool read(const Json& o, BrowserProfile& p) {
    // Required members are read first. The || chain stops at the first failure and leaves p
    // part-filled, and decodeList then discards it.
    if (!readUuid(o, "id", p.id) || !readText(o, "name", p.name) ||
        !readText(o, "userAgent", p.userAgent) || !readText(o, "homeURL", p.homeURL) ||
        !readText(o, "tint", p.tint) || !readDate(o, "createdAt", p.createdAt))
        return false;
    if (!readOptional(o, "lastURL", p.lastURL, readText) ||
        !readOptional(o, "groupID", p.groupID, readUuid) ||
        !readOptional(o, "lastUsedAt", p.lastUsedAt, readDate) || !readOptional(o, "proxy", p.proxy, readProxy))
        return false;
    std::optional<std::string> note;
    if (!readOptional(o, "note", note, readText)) return false;
    // A missing or null note becomes an empty string.
    p.note = note.value_or(std::string());
    return true;
}

bool read(const Json& o, IdentityGroup& g) {
    return readUuid(o, "id", g.id) && readText(o, "name", g.name) && readText(o, "color", g.color);
}

bool read(const Json& o, WebShortcut& s) {
    return readText(o, "id", s.id) && readText(o, "title", s.title) &&
           readText(o, "symbol", s.symbol) && readText(o, "url", s.url);
}

bool read(const Json& o, AddressEntry& a) {
    return readUuid(o, "id", a.id) && readText(o, "contact", a.contact) &&
           readText(o, "phone", a.phone) && readText(o, "province", a.province) &&
           readText(o, "city", a.city) && readText(o, "area", a.area) &&
           readText(o, "street", a.street) && readText(o, "label", a.label);
}

template <class Record>
std::optional<std::vector<Record>> decodeList(std::string_view document) {
    // With exceptions off, bad JSON parses to a discarded value instead of throwing, and the
    // is_array check turns that into none.
    Json doc = Json::parse(document.begin(), document.end(), nullptr, /*allow_exceptions=*/false);
    if (!doc.is_array()) return std::nullopt;
    std::vector<Record> list;
    list.reserve(doc.size());
    for (const Json& element : doc) {
        // An element that is not an object fails the list; members that no reader asks for are
        // ignored.
        if (!element.is_object()) return std::nullopt;
        Record r;
        if (!read(element, r)) return std::nullopt;
        list.push_back(std::move(r));
    }
    return list;
}

}  // namespace

// Each overload reaches the matching write through overload resolution inside encodeList.
std::optional<std::string> encode(const std::vector<BrowserProfile>& l) { return encodeList(l); }
std::optional<std::string> encode(const std::vector<IdentityGroup>& l) { return encodeList(l); }
std::optional<std::string> encode(const std::vector<WebShortcut>& l) { return encodeList(l); }
std::optional<std::string> encode(const std::vector<AddressEntry>& l) { return encodeList(l); }

std::optional<std::vector<BrowserProfile>> decodeProfiles(std::string_view d) { return decodeList<BrowserProfile>(d); }
std::optional<std::vector<IdentityGroup>> decodeGroups(std::string_view d) { return decodeList<IdentityGroup>(d); }
std::optional<std::vector<WebShortcut>> decodeShortcuts(std::string_view d) { return decodeList<WebShortcut>(d); }
std::optional<std::vector<AddressEntry>> decodeAddresses(std::string_view d) { return decodeList<AddressEntry>(d); }

}  // namespace kivo::json
