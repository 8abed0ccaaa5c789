#pragma once
// Print-time data of page composition: one object's value inside a snapshot
// (cl_print_campo), one snapshot of a section for one record group (cl_print_section) and
// one physical page with the copies of the snapshots placed on it (cl_print_page).

#include <QByteArray>
#include <QString>

#include <list>
#include <vector>

namespace morv {

struct cl_print_campo {
    // The object's index in the logical page's object table.
    int object = 0;
    // Database field type of the column the value came from (0 when none).
    int data_type = 0;
    // The number behind a numeric value (numeric below), so that restoring it does not
    // format it twice.
    bool has_numeric = false;
    // On a placed copy: the object must not be drawn on that page.
    bool hidden = false;
    QString value;
    double numeric = 0;
    // Centimetres: print-time vertical displacement and stretch.
    double top_shift = 0;
    double stretch = 0;
};

// Marks a snapshot made again from a kept page: it has the id it was kept with.
struct copy_of_placed {};

struct cl_print_section {
    // A new snapshot takes the next instance id; copies keep it.
    explicit cl_print_section(int section_number);
    explicit cl_print_section(copy_of_placed) {}

    int section = 0;
    QString group_key;
    int instance_id = 0;
    // Centimetres, relative to the logical page's printable origin.
    double y = 0;
    double height = 0;
    bool all_empty = true;
    // Physical page on which the record group is first placed (0 = not yet) and on which
    // it was completed (-1 = it continues on the next page).
    int first_page = 0;
    int last_page = 0;
    // Composition marks this snapshot for removal from the pending list.
    bool remove_mark = false;

    // One per object of the section, in object order.
    std::vector<cl_print_campo>& values();
    const std::vector<cl_print_campo>& values() const;
    cl_print_campo* value_of(int object);
    const cl_print_campo* value_of(int object) const;
    cl_print_campo& value_slot(int object);
    // A continuation: same section, key and positions, a new instance id.
    cl_print_section continuation() const;
    // Keeps the values as bytes until they are asked for again: the many snapshots read
    // ahead of composition then hold a few bytes per value instead of objects.
    void pack_values();

private:
    void unpack_values() const;
    mutable std::vector<cl_print_campo> values_;
    mutable QByteArray packed_values_;
};

// Instance ids come from one process-wide counter that is never reset (first id 1).
int next_instance_id();

using snapshot_list = std::list<cl_print_section>;

struct cl_print_page {
    explicit cl_print_page(int page_number) : number(page_number) {}
    // The job's physical page number.
    int number = 0;
    // Copies of the snapshots placed on the page, in placing order.
    std::vector<cl_print_section> placed;
};

} // namespace morv
