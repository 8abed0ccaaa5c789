// Kept pages and packed snapshot values come back exactly as they went in.

#include "print/page_store.h"

#include <gtest/gtest.h>

namespace morv::test {
namespace {

// The only fields filled are the object number and the text. A null QString handed in stays null
// in its slot, which lets the tests below tell null from empty.
cl_print_section snapshot(int section, const std::vector<std::pair<int, QString>>& texts) {
    cl_print_section s(section);
    for (const auto& [object, text] : texts)
        s.value_slot(object).value = text;
    return s;
}

// Doubles are compared with EXPECT_EQ and no tolerance, so a value rounded on its way through
// storage fails here.
void expect_same(const cl_print_section& a, const cl_print_section& b) {
    EXPECT_EQ(a.section, b.section);
    EXPECT_EQ(a.group_key, b.group_key);
    EXPECT_EQ(a.instance_id, b.instance_id);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.all_empty, b.all_empty);
    EXPECT_EQ(a.first_page, b.first_page);
    EXPECT_EQ(a.last_page, b.last_page);
    // The loop below indexes both lists by the size of the first, so unequal sizes must end the
    // comparison here.
    ASSERT_EQ(a.values().size(), b.values().size());
    for (std::size_t i = 0; i < a.values().size(); ++i) {
        const cl_print_campo& x = a.values()[i];
        const cl_print_campo& y = b.values()[i];
        EXPECT_EQ(x.object, y.object);
        EXPECT_EQ(x.data_type, y.data_type);
        EXPECT_EQ(x.value, y.value);
        // QString's == takes a null and an empty string as equal, so the check above would miss
        // one turned into the other.
        EXPECT_EQ(x.value.isNull(), y.value.isNull()) << "null and empty stay apart";
        EXPECT_EQ(x.has_numeric, y.has_numeric);
        EXPECT_EQ(x.numeric, y.numeric);
        EXPECT_EQ(x.hidden, y.hidden);
        EXPECT_EQ(x.top_shift, y.top_shift);
        EXPECT_EQ(x.stretch, y.stretch);
    }
}

TEST(PageStore, PagesComeBackAsTheyWereKeptWithoutTakingInstanceIds) {
    cl_print_page page(7);
    cl_print_section a = snapshot(2, {{3, QStringLiteral("Fattura N. 12")}, {5, QString()}});
    a.group_key = QStringLiteral("chiave €");
    // One third has no exact decimal form, so it comes back equal only if all its bits are kept.
    a.y = 1.0 / 3;
    a.height = 2.5;
    a.first_page = 6;
    a.last_page = -1;
    a.all_empty = false;
    a.values()[0].data_type = 1;
    a.values()[1].has_numeric = true;
    a.values()[1].numeric = -1234.5678e-3;
    a.values()[1].hidden = true;
    a.values()[1].top_shift = -0.25;
    a.values()[1].stretch = 1e-9;
    page.placed.push_back(a);
    page.placed.push_back(snapshot(3, {{8, QStringLiteral("Città \u4e2d\u6587 \U0001F600")}}));
    // A section without values covers the case of an empty list between the kept records.
    page.placed.push_back(cl_print_section(1));

    page_store store;
    store.add(page);
    store.add(cl_print_page(8));
    // The id is taken after both pages are added, so the check at the end measures unpacking
    // alone: with next_id 40, the next call must give 41.
    const int next_id = next_instance_id();
    ASSERT_EQ(store.size(), 2u);
    EXPECT_EQ(store.first_number(), 7);
    EXPECT_EQ(store.last_number(), 8);
    const cl_print_page back = store.at(0);
    EXPECT_EQ(back.number, 7);
    ASSERT_EQ(back.placed.size(), page.placed.size());
    for (std::size_t i = 0; i < page.placed.size(); ++i)
        expect_same(back.placed[i], page.placed[i]);
    EXPECT_TRUE(store.at(1).placed.empty());
    EXPECT_EQ(next_instance_id(), next_id + 1) << "unpacking took instance ids";
}

TEST(PageStore, PackedSnapshotValuesAreReadAndWrittenAsBefore) {
    cl_print_section s = snapshot(2, {{1, QStringLiteral("uno")}, {4, QStringLiteral("quattro")}});
    // Asking again for object 4 must find its existing slot. A second slot would break the count
    // of three values checked later.
    s.value_slot(4).numeric = 4;
    s.value_slot(4).has_numeric = true;
    const cl_print_section before = s;
    s.pack_values();
    const cl_print_section copy = s; // copied while packed
    expect_same(s, before);
    ASSERT_NE(s.value_of(4), nullptr);
    // Object 2 is new and lies between 1 and 4. It is expected at index 1, so values stay ordered
    // by object number and not by insertion.
    s.value_slot(2).value = QStringLiteral("due");
    s.pack_values();
    ASSERT_EQ(s.values().size(), 3u);
    EXPECT_EQ(s.values()[1].object, 2);
    EXPECT_EQ(s.value_of(2)->value, QStringLiteral("due"));
    // The copy was made before object 2 was added, so it must still hold the two old values:
    // packed data may not be changed through another section.
    expect_same(copy, before);
}

} // namespace
} // namespace morv::test
