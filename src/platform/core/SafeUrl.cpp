/*
 * Screens a link before it is opened and rebuilds a mail link from its parsed pieces instead of
 * passing it through. The check refuses control bytes first, returns http and https links
 * unchanged, then splits a mailto link at its first "?" and its query at each "&". Address and
 * header values share one escaping routine and differ only in the predicate that says which bytes
 * may stay.
 */
#include "platform/core/SafeUrl.h"

#include <cctype>

namespace cb {

namespace {

// The cast matters: isxdigit is undefined for negative values, which a plain char above 0x7F can
// be.
bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

std::string percent(unsigned char c) {
    static constexpr char hex[] = "0123456789ABCDEF";
    // The high four bits give the first digit: "?" is 0x3F, so it becomes "%3F".
    return {'%', hex[c >> 4], hex[c & 0x0F]};
}

// Escapes every byte outside `keep`; an escape already there ("%20") stays as it is.
std::string escape(std::string_view text, bool (*keep)(unsigned char)) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Only the "%" is copied here; its two hex digits pass `keep` on the next turns. So "%20"
        // stays, while "5%" becomes "5%25".
        if (c == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2]))
            out += text[i];
        else if (keep(c))
            out += static_cast<char>(c);
        else
            out += percent(c);
    }
    return out;
}

bool addressChar(unsigned char c) {
    return std::isalnum(c) || std::string_view("-._~!$'*+=^`{|}@").find(static_cast<char>(c)) != std::string_view::npos;
}

// What a header value may hold as it is; "&" and "#" would end it.
bool valueChar(unsigned char c) {
    return c > 0x20 && c < 0x7F && c != '&' && c != '#' && c != '%';
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string SafeUrl::mailAddress(std::string_view address) { return escape(address, addressChar); }

std::optional<std::string> SafeUrl::check(std::string_view url, std::string& why, std::vector<std::string>* dropped) {
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        // A raw line break in an address is never what a link meant.
        if (c < 0x20 || c == 0x7F) return why = "it holds a control character", std::nullopt;
    }
    auto starts = [&](std::string_view p) { return url.substr(0, p.size()) == p; };
    if (starts("http://") || starts("https://")) return std::string(url);
    if (!starts("mailto:")) return why = "only http, https and mailto links are opened", std::nullopt;

    std::string_view rest = url.substr(7);
    const std::size_t q = rest.find('?');
    const std::string_view address = rest.substr(0, q);
    if (address.empty()) return why = "the mail link names no address", std::nullopt;
    std::string out = "mailto:" + mailAddress(address);
    if (q == std::string_view::npos) return out;

    std::string_view query = rest.substr(q + 1);
    bool first = true;
    bool seen[2] = {false, false};
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view field = query.substr(0, amp);
        // Without the npos case, amp + 1 would wrap to 0 and the last field would be read again
        // without end.
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (field.empty()) continue;
        const std::size_t eq = field.find('=');
        const std::string name = lower(field.substr(0, eq));
        const int which = name == "subject" ? 0 : name == "body" ? 1 : -1;
        // The first subject and the first body win. Names are compared in lower case, but
        // `dropped` gets the spelling the link used.
        if (which < 0 || seen[which]) {
            if (dropped) dropped->push_back(std::string(field.substr(0, eq)));
            continue;
        }
        seen[which] = true;
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : field.substr(eq + 1);
        // `first` changes only once a header is kept, so "?cc=a&subject=Hi" comes out as
        // "?subject=Hi".
        out += (first ? "?" : "&") + name + "=" + escape(value, valueChar);
        first = false;
    }
    return out;
}

}  // namespace cb
