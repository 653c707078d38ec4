/*
 * Keeps the lines in a vector and reports changes through one path. Lines that come in as text
 * pass through CutLine, so none exceeds the length limit, and index arguments are checked before
 * the vector is touched. Mutators alter the lines first and then call Changed, which either fires
 * OnChange or, inside an update block, only records that something happened. Update blocks nest;
 * the outermost EndUpdate fires the deferred event.
 */
#include "platform/vcl/classes/StringList.h"

#include "platform/raster/Font.h"
#include "platform/vcl/classes/Exceptions.h"

std::string_view TStringList::CutLine(std::string_view line) {
    return raster::Utf8Prefix(line, MaxLineLength);
}

void TStringList::CheckIndex(int index, int limit) const {
    if (index < 0 || index >= limit)
        throw EStringListError("List index out of bounds (%d)", {index});
}

const std::string& TStringList::Strings(int index) const {
    CheckIndex(index, Count());
    return FLines[std::size_t(index)];
}

void TStringList::Put(int index, std::string_view line) {
    CheckIndex(index, Count());
    // The new string is built before the old one is replaced, so line may be a view of the very
    // line being set.
    FLines[std::size_t(index)] = std::string(CutLine(line));
    Changed();
}

int TStringList::Add(std::string_view line) {
    FLines.emplace_back(CutLine(line));
    Changed();
    return Count() - 1;
}

void TStringList::Insert(int index, std::string_view line) {
    // The limit is one higher than elsewhere because inserting at Count() appends.
    CheckIndex(index, Count() + 1);
    FLines.emplace(FLines.begin() + index, CutLine(line));
    Changed();
}

void TStringList::Delete(int index) {
    CheckIndex(index, Count());
    FLines.erase(FLines.begin() + index);
    Changed();
}

void TStringList::Clear() {
    if (FLines.empty())
        return;
    FLines.clear();
    Changed();
}

int TStringList::IndexOf(std::string_view text) const {
    for (std::size_t i = 0; i < FLines.size(); ++i)
        if (FLines[i] == text)
            return int(i);
    return -1;
}

std::string TStringList::Text() const {
    std::string text;
    for (const std::string& line : FLines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void TStringList::SetText(std::string_view text) {
    BeginUpdate();
    FLines.clear();
    // Set directly, since Changed is not called per line; OnChange therefore fires even if the new
    // text equals the old.
    FChangedWhileUpdating = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            FLines.emplace_back(CutLine(text.substr(start)));
            break;
        }
        FLines.emplace_back(CutLine(text.substr(start, end - start)));
        start = end + 1;
        // CR LF counts as one break: "a\r\n\r\nb" gives "a", "" and "b". A break at the very end
        // adds no empty line, so the output of Text() reads back with the same number of lines.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    EndUpdate();
}

void TStringList::Assign(TPersistent* source) {
    if (auto* list = dynamic_cast<TStringList*>(source)) {
        if (list == this)
            return;
        FLines = list->FLines;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TStringList::BeginUpdate() {
    ++FUpdateCount;
}

void TStringList::EndUpdate() {
    // A surplus EndUpdate does nothing. The flag is cleared before the event, so a handler that
    // opens its own update block starts afresh.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedWhileUpdating) {
        FChangedWhileUpdating = false;
        Changed();
    }
}

void TStringList::Changed() {
    if (FUpdateCount > 0) {
        FChangedWhileUpdating = true;
        return;
    }
    if (OnChange.Assigned())
        OnChange(this);
}
