/*
 * Drives a string list through the operations that change it and checks three things: what is
 * stored, what is refused and when OnChange fires. Stored lines are limited to 255 characters, bad
 * indexes raise EStringListError with the index in the message, and a change fires once, or once
 * per outermost BeginUpdate and EndUpdate pair. Many tests are tables whose rows hold actions, run
 * one after another on a shared list, so the state left by one row can matter to the next.
 */
#include "platform/vcl/classes/StringList.h"
#include "platform/vcl/classes/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(StringListTest, LinesAreCutTo255CharactersNeverInsideOne) {
    struct TCase {
        const char* What;
        std::string Line;
        std::string Kept;
    };
    const TCase cases[] = {
        {"short", "abc", "abc"},
        {"empty", "", ""},
        {"exactly 255", std::string(255, 'x'), std::string(255, 'x')},
        {"256 ASCII", std::string(256, 'x'), std::string(255, 'x')},
        {"255 umlauts", Repeat("ü", 255), Repeat("ü", 255)},
        {"256 umlauts", Repeat("ü", 256), Repeat("ü", 255)},
        {"a three-byte character at the cut", std::string(254, 'x') + "€€",
         std::string(254, 'x') + "€"},
        {"a four-byte character at the cut", std::string(254, 'x') + "😀😀",
         std::string(254, 'x') + "😀"},
        {"a stray continuation byte counts as one", std::string(254, 'x') + "\x80" + "y",
         std::string(254, 'x') + "\x80"},
        {"a zero character counts", std::string(254, 'x') + std::string(1, '\0') + "yz",
         std::string(254, 'x') + std::string(1, '\0')},
    };
    // The limit counts characters, not bytes: 255 two-byte umlauts stay whole at 510 bytes, and
    // after 254 x's a three-byte character is kept or dropped as a unit.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TStringList list;
        list.Add(c.Line);
        EXPECT_EQ(list[0], c.Kept);
        // Every way of putting text in keeps the limit.
        list.Put(0, c.Line);
        EXPECT_EQ(list[0], c.Kept);
        // Inserting at 0 pushes the earlier line down, so list[0] is the newly cut one.
        list.Insert(0, c.Line);
        EXPECT_EQ(list[0], c.Kept);
        // The limit applies to each line after splitting, so the text behind the line break takes
        // no part in the cut.
        list.SetText(c.Line + "\r\nnext");
        EXPECT_EQ(list[0], c.Kept);
    }
}

TEST(StringListTest, IndexOutOfBounds) {
    TStringList list;
    list.Add("one");
    list.Add("two");
    struct TCase {
        const char* What;
        std::function<void()> Action;
        int Index;
    };
    // The actions are stored and called later, inside the try block. With two lines, 2 is too high
    // for reading and deleting, but for inserting the first bad index is 3.
    const TCase cases[] = {
        {"read -1", [&] { list.Strings(-1); }, -1},
        {"read Count", [&] { list.Strings(2); }, 2},
        {"put", [&] { list.Put(5, "x"); }, 5},
        {"delete", [&] { list.Delete(2); }, 2},
        {"insert past the end", [&] { list.Insert(3, "x"); }, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            c.Action();
            ADD_FAILURE() << "no exception";
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(c.Index) + ")");
        }
    }
    // None of the refused actions may have altered the list.
    EXPECT_EQ(list.Count(), 2);
    list.Insert(2, "three"); // at Count is an append
    EXPECT_EQ(list[2], "three");
}

TEST(StringListTest, AssignCopiesAllLines) {
    TStringList source;
    source.Add("a");
    source.Add("b");
    TStringList dest;
    dest.Add("old");
    dest.Assign(&source);
    ASSERT_EQ(dest.Count(), 2);
    EXPECT_EQ(dest[0], "a");
    EXPECT_EQ(dest[1], "b");
    source.Put(0, "changed");
    EXPECT_EQ(dest[0], "a") << "a copy, not shared lines";

    int changes = 0;
    dest.OnChange = TNotifyEvent::Lambda([&](TObject*) { ++changes; });
    // A copy that cleared the target first would lose the lines here, as source and target are the
    // same object.
    dest.Assign(&dest);
    EXPECT_EQ(dest.Count(), 2);
    EXPECT_EQ(changes, 0) << "assigning a list to itself changes nothing";

    try {
        dest.Assign(nullptr);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a nil to a TStringList");
    }
    class TOther : public TPersistent {};
    TOther other;
    try {
        dest.Assign(&other);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        // The expected text asks the object for its name instead of assuming what a class local to
        // this function reports.
        EXPECT_EQ(e.Message(), "Cannot assign a " + other.ClassName() + " to a TStringList");
    }
    EXPECT_EQ(dest.Count(), 2);
}

TEST(StringListTest, OnChangeFiresOncePerChange) {
    TStringList list;
    std::vector<TObject*> senders;
    list.OnChange = TNotifyEvent::Lambda([&](TObject* sender) { senders.push_back(sender); });
    list.Add("a");
    list.Put(0, "b");
    list.Insert(0, "c");
    list.Delete(0);
    list.Clear();
    list.Clear(); // already empty: no change
    list.SetText("x\ny");
    TStringList other;
    list.Assign(&other);
    // Seven events: Add, Put, Insert, Delete, the first Clear, SetText, and the Assign that
    // empties the list. The second Clear adds none.
    EXPECT_EQ(senders.size(), 7u);
    for (TObject* sender : senders)
        EXPECT_EQ(sender, &list);

    senders.clear();
    list.BeginUpdate();
    list.Add("1");
    list.Add("2");
    EXPECT_TRUE(senders.empty());
    list.EndUpdate();
    EXPECT_EQ(senders.size(), 1u);
}

TEST(StringListTest, AnUpdateFiresOnChangeOnlyIfSomethingChanged) {
    // One list through a row of updates: each must fire OnChange once if it changed the lines
    // and not at all if it did not, whatever the updates before it did.
    TStringList list;
    int changes = 0;
    list.OnChange = TNotifyEvent::Lambda([&](TObject*) { ++changes; });
    struct TCase {
        const char* What;
        std::function<void()> Inside;
        int Fired;
    };
    // The order of rows matters. "several changes" turns a into c by way of [a, b] and [c, b], and
    // "clearing" needs the lines put in by SetText two rows before it.
    const TCase cases[] = {
        {"adding", [&] { list.Add("a"); }, 1},
        {"nothing, after a change", [] {}, 0},
        {"several changes",
         [&] {
             list.Add("b");
             list.Put(0, "c");
             list.Delete(1);
         },
         1},
        {"looking only", [&] { list.IndexOf("c"); }, 0},
        {"setting the text", [&] { list.SetText("x\ny"); }, 1},
        {"nothing, after setting the text", [] {}, 0},
        {"clearing", [&] { list.Clear(); }, 1},
        {"clearing an empty list", [&] { list.Clear(); }, 0},
        {"a nested update that adds",
         [&] {
             list.BeginUpdate();
             list.Add("n");
             list.EndUpdate();
         },
         1},
        {"a nested update that does nothing",
         [&] {
             list.BeginUpdate();
             list.EndUpdate();
         },
         0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        changes = 0;
        list.BeginUpdate();
        c.Inside();
        // For the nested rows this also proves that the inner EndUpdate does not fire by itself.
        EXPECT_EQ(changes, 0) << "deferred to the outer EndUpdate";
        list.EndUpdate();
        EXPECT_EQ(changes, c.Fired);
    }
}

TEST(StringListTest, TextSplitsAtEveryLineEnd) {
    TStringList list;
    // A CR LF pair is one break, so the two pairs in a row after "four" leave a single empty line.
    list.SetText("one\r\ntwo\nthree\rfour\r\n\r\nsix");
    const char* expected[] = {"one", "two", "three", "four", "", "six"};
    ASSERT_EQ(list.Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list[i], expected[i]);
    list.SetText("a\r\nb\r\n");
    EXPECT_EQ(list.Count(), 2);
    // The final break ends line b and starts no third line; Text puts CR LF after the last line
    // too.
    EXPECT_EQ(list.Text(), "a\r\nb\r\n");
    EXPECT_EQ(list.IndexOf("b"), 1);
    // Unlike property lookup, this search respects case.
    EXPECT_EQ(list.IndexOf("B"), -1);
}

} // namespace
