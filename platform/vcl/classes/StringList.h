#pragma once
// An ordered list of text lines, each of at most 255 characters.
#include "platform/vcl/classes/Events.h"
#include "platform/vcl/classes/Persistent.h"

#include <string>
#include <string_view>
#include <vector>

class TStringList : public TPersistent {
public:
    // Longer lines are cut to their first MaxLineLength characters (UTF-8 characters, never
    // inside one).
    static constexpr std::size_t MaxLineLength = 255;

    int Count() const { return static_cast<int>(FLines.size()); }
    // Line i; an index out of range raises EStringListError "List index out of bounds (i)".
    const std::string& Strings(int index) const;
    const std::string& operator[](int index) const { return Strings(index); }
    void Put(int index, std::string_view line);

    int Add(std::string_view line);
    void Insert(int index, std::string_view line);
    void Delete(int index);
    void Clear();
    // The index of the first line equal to text (case-sensitive), or -1.
    int IndexOf(std::string_view text) const;

    // All lines, each followed by CR LF. SetText splits at CR LF, LF or CR.
    std::string Text() const;
    void SetText(std::string_view text);

    // Copies all lines of another string list; assigning a list to itself changes nothing.
    void Assign(TPersistent* source) override;

    // Defers OnChange to the matching EndUpdate, which fires it once if anything changed.
    void BeginUpdate();
    void EndUpdate();

    // Fired after every change of the lines, with the list as sender.
    TNotifyEvent OnChange;

    // The first MaxLineLength characters of line.
    static std::string_view CutLine(std::string_view line);

private:
    void CheckIndex(int index, int limit) const;
    void Changed();

    std::vector<std::string> FLines;
    int FUpdateCount = 0;
    bool FChangedWhileUpdating = false;
};
