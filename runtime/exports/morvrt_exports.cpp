// The exported functions of libmorvrt.so (morvrt.h). Each checks the calling thread, turns
// the wire types into the library's own, and catches everything: nothing escapes into the
// host. The version script exports these names and nothing else.

#include "morvrt.h"

#include "runtime/job_settings.h"
#include "runtime/open_and_print.h"
#include "runtime/report_info.h"
#include "runtime/runtime_job.h"
#include "runtime/runtime_session.h"
#include "runtime/wire.h"

#include "support/error_messages.h"

#include <cstdint>
#include <optional>

namespace {

using namespace morv::rt;

// Runs while the dynamic loader brings the library in, before a host can call an export. The
// thread recorded is therefore the one that loaded the library, and guarded() compares every later
// caller with it.
__attribute__((constructor)) void library_loaded() {
    remember_loading_thread();
}

// Records the text of whatever was thrown; a failure to read it is not allowed out either.
void record_failure(int job) {
    // To be called from inside a catch block, since the text comes from the exception being
    // handled.
    try {
        set_last_error(job, morv::current_exception_text());
    } catch (...) {
    }
}

// Runs an export's body on the loading thread with everything caught; `failed` otherwise.
template <class R, class F> R guarded(int job, R failed, F&& body) noexcept {
    // The test comes before the body, so a call from another thread never reaches the engine.
    if (!on_loading_thread()) {
        try {
            // The text goes under job 0 and also under a real handle: a call for job 1 leaves it
            // in both places, a call for job 0 in one. The host can then ask with whichever number
            // it has.
            set_last_error(0, wrong_thread_text);
            if (job > 0)
                set_last_error(job, wrong_thread_text);
        } catch (...) {
        }
        return failed;
    }
    try {
        return body();
    } catch (...) {
        // This function is noexcept, so an exception escaping from here would end the host's
        // process; record_failure swallows its own failures for that reason.
        record_failure(job);
        return failed;
    }
}

// guarded() needs a value to return, so the body is wrapped to give a 0 that is then dropped. A
// void export has no failure result of its own; the host learns of a failure from
// MRV_get_last_error.
template <class F> void guarded_void(int job, F&& body) noexcept {
    guarded(job, 0, [&] {
        body();
        return 0;
    });
}

// Results leave as exactly 1 or 0, while incoming flags are tested with != 0 and so accept any
// nonzero byte as true.
mrv_boolean flag(bool b) {
    return b ? 1 : 0;
}

// Keeps "no list" apart from "an empty list": a null pointer gives no value, while a list with
// null items or a count of 0 or less gives an empty QStringList.
std::optional<QStringList> list_items(const mrv_string_list* list) {
    if (!list)
        return std::nullopt;
    QStringList items;
    // The items pointer is tested before each read, so a count of 3 with a null array reads
    // nothing.
    for (mrv_integer i = 0; list->items && i < list->count; ++i)
        items << from_zero_terminated(list->items[i]);
    return items;
}

// Gathers the host's strings for both open-and-print exports. Alias and report name lose
// surrounding blanks; the search path and the two long strings are passed on untrimmed.
open_request request_of(const unsigned char* alias, const unsigned char* search_path,
                        const unsigned char* report_name, mrv_long_string params,
                        mrv_long_string page_files) {
    open_request r;
    r.alias = from_short_string(alias).trimmed();
    r.search_path = from_short_string(search_path);
    r.report_name = from_short_string(report_name).trimmed();
    r.connection_params = from_long_string(params);
    r.page_files = from_long_string(page_files);
    return r;
}

} // namespace

extern "C" {

void MRV_get_descrizione_path(mrv_long_string report_name, mrv_long_string search_path,
                              mrv_boolean* found, mrv_long_string* result) {
    // Cleared outside the guard, so the host reads false even when the call comes from the wrong
    // thread or the body throws.
    if (found)
        *found = 0;
    guarded_void(0, [&] {
        bool was_found = false;
        const QString text = report_description(from_long_string(report_name),
                                                from_long_string(search_path), was_found);
        if (found)
            *found = flag(was_found);
        // Skipped when the lookup throws or the thread is wrong; *result then keeps what the host
        // had in it, so the variable must be initialised before the call.
        deliver_long_string(text, result);
    });
}

// Searches with an empty path and drops the found flag; the host sees only the text.
void MRV_get_descrizione(mrv_long_string report_name, mrv_long_string* result) {
    guarded_void(0, [&] {
        bool found = false;
        deliver_long_string(report_description(from_long_string(report_name), QString(), found),
                            result);
    });
}

// Returns a constant without going through guarded(), so it answers on any thread and leaves the
// last error alone.
mrv_integer MRV_get_version(void) {
    return library_version;
}

void MRV_get_version_signature(mrv_boolean single_line, unsigned char* signature) {
    guarded_void(0, [&] { to_short_string(version_signature(single_line != 0), signature); });
}

void MRV_genera_parm_protetto(mrv_long_string text, mrv_long_string* result) {
    guarded_void(0, [&] { deliver_long_string(from_long_string(text), result); });
}

mrv_boolean MRV_get_obj_option(mrv_integer job, const unsigned char* object_name,
                               mrv_integer option, mrv_value* value, mrv_boolean must_exist) {
    // The cast below treats the host's mrv_value as a std::intptr_t, which holds only when both
    // have the same size. With 64-bit long and 64-bit pointers both are 8 bytes; where long has 4
    // and pointers 8, the build stops here.
    static_assert(sizeof(mrv_value) == sizeof(std::intptr_t));
    return guarded(job, mrv_boolean(0), [&] {
        return flag(get_obj_option(job, from_short_string(object_name), option,
                                   reinterpret_cast<std::intptr_t*>(value), must_exist != 0));
    });
}

// The value is passed on as it came, number or address; the option decides how it is read.
mrv_boolean MRV_set_obj_option(mrv_integer job, const unsigned char* object_name,
                               mrv_integer option, mrv_value value, mrv_boolean must_exist) {
    return guarded(job, mrv_boolean(0), [&] {
        return flag(
            set_obj_option(job, from_short_string(object_name), option, value, must_exist != 0));
    });
}

// Reads into a 32-bit integer, while MRV_set_option takes a pointer-sized value because some of
// its options carry the address of a text.
mrv_boolean MRV_get_option(mrv_integer job, mrv_integer page, const unsigned char* section,
                           mrv_integer option, mrv_integer* value) {
    return guarded(job, mrv_boolean(0), [&] {
        return flag(get_option(job, page, from_short_string(section), option, value));
    });
}

mrv_boolean MRV_set_option(mrv_integer job, mrv_integer page, const unsigned char* section,
                           mrv_integer option, mrv_value value) {
    return guarded(job, mrv_boolean(0), [&] {
        return flag(set_option(job, page, from_short_string(section), option, value));
    });
}

// Does without guarded(), which on another thread would write the wrong-thread text over the very
// error being asked for.
void MRV_get_last_error(mrv_integer job, unsigned char* error) {
    // Any thread may read it: the texts are kept apart from the engine.
    try {
        QString text;
        // The range test comes first, so read_last_error sees only numbers from 0 to max_jobs. Job
        // 0 is valid here because failures without a handle are recorded under it; -1 gets the
        // fixed text.
        if (job < 0 || job > max_jobs || !read_last_error(job, text))
            text = QStringLiteral("Impossibile reperire l'ultimo errore di stampa");
        to_short_string(text, error);
    } catch (...) {
        // A length byte of 0 makes an empty short string, and writing it cannot throw.
        if (error)
            error[0] = 0;
    }
}

mrv_boolean MRV_set_textvar_listvalue(mrv_integer job, const unsigned char* name,
                                      const mrv_string_list* list,
                                      const unsigned char* default_value, mrv_boolean must_exist) {
    return guarded(job, mrv_boolean(0), [&] {
        // Items "A" and "B" become "A,B"; default_value serves when the list is null or has no
        // items.
        const QString value = list_value(list_items(list), from_short_string(default_value));
        return flag(set_text_variable(job, from_short_string(name), value, must_exist != 0));
    });
}

mrv_boolean MRV_set_double_value(mrv_integer job, mrv_long_string name, double value,
                                 mrv_boolean must_exist) {
    return guarded(job, mrv_boolean(0), [&] {
        return flag(set_number_variable(job, from_long_string(name), value, must_exist != 0));
    });
}

// Shares the numeric setter with MRV_set_double_value. The cast loses nothing, since a 64-bit
// double holds every 32-bit integer exactly, 2147483647 included.
mrv_boolean MRV_set_longint_value(mrv_integer job, mrv_long_string name, mrv_integer value,
                                  mrv_boolean must_exist) {
    return guarded(job, mrv_boolean(0), [&] {
        return flag(set_number_variable(job, from_long_string(name), static_cast<double>(value),
                                        must_exist != 0));
    });
}

// The value is zero-terminated, so it is not bound by the 255 characters of a short string, though
// the name is.
mrv_boolean MRV_set_asciizvar_value(mrv_integer job, const unsigned char* name, const char* value,
                                    mrv_boolean must_exist) {
    return guarded(job, mrv_boolean(0), [&] {
        return flag(set_text_variable(job, from_short_string(name), from_zero_terminated(value),
                                      must_exist != 0));
    });
}

// A 0 from this and the next two exports can mean "not there" or that the call itself failed,
// since guarded() returns the same value for both.
mrv_boolean MRV_exists_section(mrv_integer job, const unsigned char* name, mrv_integer* page) {
    return guarded(job, mrv_boolean(0),
                   [&] { return flag(exists_section(job, from_short_string(name), page)); });
}

mrv_boolean MRV_exists_obj(mrv_integer job, const unsigned char* name) {
    return guarded(job, mrv_boolean(0),
                   [&] { return flag(exists_obj(job, from_short_string(name))); });
}

mrv_boolean MRV_exists_parm(mrv_integer job, const unsigned char* name) {
    return guarded(job, mrv_boolean(0),
                   [&] { return flag(exists_parm(job, from_short_string(name))); });
}

mrv_boolean MRV_set_string_value(mrv_integer job, mrv_long_string name, mrv_long_string value,
                                 mrv_boolean must_exist) {
    return guarded(job, mrv_boolean(0), [&] {
        return flag(set_text_variable(job, from_long_string(name), from_long_string(value),
                                      must_exist != 0));
    });
}

// Name and value are both short strings, so the value ends at 255 characters; MRV_set_string_value
// takes longer ones.
mrv_boolean MRV_set_textvar_value(mrv_integer job, const unsigned char* name,
                                  const unsigned char* value, mrv_boolean must_exist) {
    return guarded(job, mrv_boolean(0), [&] {
        return flag(set_text_variable(job, from_short_string(name), from_short_string(value),
                                      must_exist != 0));
    });
}

mrv_boolean MRV_print(mrv_integer job, mrv_integer mode) {
    return guarded(job, mrv_boolean(0), [&] { return flag(print_job(job, mode)); });
}

// The handle is given to the guard as well, so a failure while closing is recorded under the job
// being closed.
void MRV_close(mrv_integer job) {
    guarded_void(job, [&] { close_job(job); });
}

mrv_boolean MRV_open_and_print_proc(void* owner, const unsigned char* alias,
                                    const unsigned char* description,
                                    const unsigned char* search_path,
                                    const unsigned char* report_name, mrv_callback_proc callback,
                                    mrv_integer mode, mrv_long_string params, mrv_integer runs,
                                    mrv_long_string page_files) {
    (void)owner;
    // No handle exists yet, so an exception that gets out of open_and_print is recorded under job
    // 0.
    return guarded(0, mrv_boolean(0), [&] {
        job_callback call;
        // A null callback leaves call empty instead of wrapping a null pointer that would later be
        // called. The handle is narrowed to short because the host's callback type takes one.
        if (callback)
            call = [callback](int job) { return callback(static_cast<short>(job)) != 0; };
        // The host's strings are converted before open_and_print starts, so the callback works
        // with a request that no longer depends on those buffers.
        return flag(open_and_print(request_of(alias, search_path, report_name, params, page_files),
                                   from_short_string(description), call, mode, runs));
    });
}

mrv_boolean MRV_open_and_print_method(void* owner, const unsigned char* alias,
                                      const unsigned char* description,
                                      const unsigned char* search_path,
                                      const unsigned char* report_name, mrv_method_code code,
                                      void* object, mrv_integer mode, mrv_long_string params,
                                      mrv_integer runs, mrv_long_string page_files) {
    (void)owner;
    return guarded(0, mrv_boolean(0), [&] {
        job_callback call;
        // Only code is tested; object may be null and is handed to the method as it is. The lambda
        // keeps the bare pointer, so the object must stay alive through all the runs.
        if (code)
            call = [code, object](int job) { return code(object, static_cast<short>(job)) != 0; };
        return flag(open_and_print(request_of(alias, search_path, report_name, params, page_files),
                                   from_short_string(description), call, mode, runs));
    });
}

mrv_boolean MRV_browse_files(void* owner, const unsigned char* search_path,
                             unsigned char* report_name, mrv_integer max_length) {
    (void)owner;
    return guarded(0, mrv_boolean(0), [&] {
        // Comes before the dialog because this may be the host's first call, with no job opened
        // earlier.
        start_engine();
        QString name = from_short_string(report_name);
        // On cancel the function returns before the write below, so report_name keeps the name the
        // host passed in.
        if (!browse_report(from_short_string(search_path), name, max_length))
            return mrv_boolean(0);
        // report_name is both input and output: it was read into name above and is overwritten
        // only now, limited to max_length.
        to_short_string(name, report_name, max_length);
        return mrv_boolean(1);
    });
}

mrv_boolean set_universal_callback(mrv_callback_proc callback) {
    // The failure value is 1 too, so the result does not reveal a failed call; its text is found
    // under job 0.
    return guarded(0, mrv_boolean(1), [&] {
        job_callback call;
        // A null callback leaves call empty, and passing that on clears the one set before. A
        // callback that is set must stay callable after this function returns, until it is
        // replaced or cleared.
        if (callback)
            call = [callback](int job) { return callback(static_cast<short>(job)) != 0; };
        // The full qualification picks the library's own function, not this export of the same
        // name.
        morv::rt::set_universal_callback(std::move(call));
        return mrv_boolean(1);
    });
}

} // extern "C"
