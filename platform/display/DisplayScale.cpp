#include "platform/display/DisplayScale.h"

#include <algorithm>
#include <charconv>

namespace display {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A whole decimal number, digits only, that fits; nothing else counts.
bool WholeNumber(std::string_view s, long& out) {
    if (s.empty() || s.size() > 9)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc() && end == s.data() + s.size();
}

// The value as the warning shows it: on one line, whatever it holds.
std::string Printable(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 40))
        out += (c >= ' ' && c != '\x7f') ? c : '?';
    if (s.size() > 40)
        out += "...";
    return out;
}

int ScaleOfDpi(double dpi) {
    if (dpi >= 336)
        return 4;
    if (dpi >= 240)
        return 3;
    if (dpi >= 144)
        return 2;
    return 1;
}

} // namespace

int ScaleOfResources(std::string_view resources) {
    // Lines of "name:\tvalue"; a later line overrides an earlier one, as the resource manager's.
    std::string_view dpi;
    while (!resources.empty()) {
        std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        resources.remove_prefix(end == std::string_view::npos ? resources.size() : end + 1);
        std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && Trim(line.substr(0, colon)) == "Xft.dpi")
            dpi = Trim(line.substr(colon + 1));
    }
    // Digits, and a fraction if any; written by hand, as a parser of every form of number would
    // make the program larger by some 30 KiB.
    double value = 0;
    std::size_t i = 0;
    while (i < dpi.size() && i < 9 && dpi[i] >= '0' && dpi[i] <= '9')
        value = value * 10 + (dpi[i++] - '0');
    if (i == 0)
        return 1;
    if (i < dpi.size() && dpi[i] == '.') {
        double unit = 1;
        for (++i; i < dpi.size() && dpi[i] >= '0' && dpi[i] <= '9'; ++i)
            value += (dpi[i] - '0') * (unit /= 10);
    }
    if (i != dpi.size() || value <= 0)
        return 1;
    return ScaleOfDpi(value);
}

int FittingScale(int asked, Extent screen, Extent largest) {
    if (screen.Width <= 0 || screen.Height <= 0 || largest.Width <= 0 || largest.Height <= 0)
        return asked;
    int scale = asked;
    while (scale > 1 && (long(largest.Width) * scale > screen.Width ||
                         long(largest.Height) * scale > screen.Height))
        --scale;
    return scale;
}

namespace {

// The scale asked for, and by whom.
struct Asked {
    int Scale = 1;
    const char* Source = nullptr; // nullptr: nobody asked
};

Asked AskedScale(const char* vantrelScale, const char* gdkScale, const char* resources,
                 std::string& warning) {
    if (vantrelScale) {
        long n = 0;
        if (WholeNumber(vantrelScale, n) && n >= 1 && n <= MaxScale)
            return {int(n), "VANTREL_SCALE"};
        warning = "VANTREL_SCALE=\"" + Printable(vantrelScale) + "\" is not a scale from 1 to " +
                  std::to_string(MaxScale) + "; ignored";
    }
    // The desktop's settings are not ours to judge: what cannot be read is passed over quietly.
    if (long n = 0; gdkScale && WholeNumber(gdkScale, n) && n >= 1)
        return {int(std::min<long>(n, MaxScale)), "GDK_SCALE"};
    if (resources)
        return {ScaleOfResources(resources), "Xft.dpi"};
    return {};
}

std::string Times(Extent e, int scale) {
    return std::to_string(long(e.Width) * scale) + "x" + std::to_string(long(e.Height) * scale);
}

} // namespace

ScaleChoice ChooseScale(const char* vantrelScale, const char* gdkScale, const char* resources,
                        Extent screen, Extent largest) {
    ScaleChoice choice;
    Asked asked = AskedScale(vantrelScale, gdkScale, resources, choice.Warning);
    choice.Scale = FittingScale(asked.Scale, screen, largest);
    if (choice.Scale < asked.Scale)
        choice.Lowered = "scale " + std::to_string(asked.Scale) + " from " + asked.Source +
                         " shows windows of up to " + Times(largest, asked.Scale) + " on a " +
                         Times(screen, 1) + " screen; scale " + std::to_string(choice.Scale);
    return choice;
}

} // namespace display
