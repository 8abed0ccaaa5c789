#pragma once
// The report's database "db_report" for one print: the report's connection applied and
// opened when the print starts, its transaction ended and the connection closed when the
// print ends.

namespace morv {

class Tglobale;

class report_connection {
public:
    // Applies the report's connection and opens db_report; when that fails the data
    // layer has said why and the print is abandoned.
    explicit report_connection(Tglobale& g);
    // Not closed by the print: a failure is unwinding, so its work is rolled back.
    ~report_connection();
    report_connection(const report_connection&) = delete;
    report_connection& operator=(const report_connection&) = delete;

    // Ends the report transaction (committed when commit is set, else rolled back) and
    // closes db_report. A failure to end it is shown; nothing is raised.
    void close(bool commit);

private:
    bool open_ = false;
};

} // namespace morv
