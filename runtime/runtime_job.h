#pragma once
// The job slot of the runtime library: at most one job, handle 1, holding the hidden
// global context of the loaded report. Every function that takes a handle makes that job
// current first.

#include <QString>

#include <memory>

namespace morv {
class Tglobale;
}

namespace morv::rt {

inline constexpr int max_jobs = 1;

struct runtime_job {
    int handle = 0;
    std::unique_ptr<Tglobale> g;
    // The report file's full path and the title of the job's messages.
    QString path;
    QString title;
    // Entries written to the parameter log so far.
    int parameter_entries = 0;
    ~runtime_job();
};

// What the host gives to open a job.
struct open_request {
    QString alias;
    QString search_path;
    QString report_name;
    QString connection_params; // NAME=value;NAME=value
    QString page_files;        // page_id=file lines
};

// Opens a job: the slot, the printer check, the report found and loaded, the connection
// given. Returns the handle, or 0 after showing or recording why (a slot taken by another
// job is left as it is).
int open_job(const open_request& request);

// The open job of a handle, made current; raises Error when the handle names no open job.
runtime_job& job_for_call(int handle);
// The open job, or null.
runtime_job* open_job_if_any();

// Closes the job and frees its slot; a handle of no open job does nothing.
void close_job(int handle);

// The path of a report as the open step finds it: the name with ".mrv" for its extension,
// its own folder, each folder of the search path, the current folder. Empty when missing.
QString find_report(const QString& name, const QString& search_path);

} // namespace morv::rt
