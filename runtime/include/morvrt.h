/*
 * morvrt.h - the C interface of the Morvane runtime print library, libmorvrt.so.
 *
 * A host prints a report made with the Morvane designer in one call:
 * MRV_open_and_print_proc (or _method) finds and loads the report, calls the host back
 * with a job handle, in which the host sets the report's variables and options with the
 * MRV_set_... functions, and then prints (or previews) it. MRV_get_last_error gives the
 * reason of a failure.
 *
 * Link with `pkg-config --cflags --libs morvrt` or, in CMake, find_package(morvrt) and
 * the target morvrt::morvrt. The library needs libmorvmm.so (morvmm.h), which allocates
 * the long strings both sides exchange.
 *
 * Wire types
 *   short string   mrv_short_string: one length byte (0 to 255) and that many 8-bit
 *                  characters, passed by address. An out short string is a buffer of
 *                  256 bytes.
 *   long string    mrv_long_string (morvmm.h): zero-terminated characters with a 32-bit
 *                  length before them and a 32-bit reference count before that; null is
 *                  the empty string. A long-string result is delivered into a variable of
 *                  the host whose address is the last argument: the variable must hold
 *                  null or a long string of morvmm, which is released first; the host
 *                  releases the result with morvmm_release.
 *   zero-terminated string  const char*.
 *   Boolean        mrv_boolean: one byte, 0 false, anything else true.
 *   Integer        mrv_integer: 32-bit signed.  Double: double (64-bit IEEE).
 *   value          mrv_value: the value argument of the option functions, pointer-sized
 *                  (it holds either a number or an address).
 * Characters are Windows-1252.
 *
 * Jobs. At most one job exists at a time; its handle is 1 and 0 means "no job". The
 * variable and option functions are meant for the callback, with the handle it receives.
 * After a job has been closed its last error stays readable until the next job opens.
 *
 * Threads. Every call must come from the thread that loaded the library (the host's
 * user-interface thread); a call from any other thread does nothing, returns false (or
 * 0) and leaves "Chiamata da un thread diverso da quello che ha caricato la libreria" as
 * the last error of job 0 and of the job it names.
 *
 * Failures. No function raises anything into the host: failures return false and leave
 * their reason as the job's last error. Null pointers are accepted for every pointer
 * argument (a null name or string counts as empty, a null out argument is not written).
 *
 * Windows. Without a display (no DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM
 * "offscreen") the library opens no window: messages go to standard error and print
 * mode 0 (preview) and 1 (print dialog) have no one to answer them.
 *
 * Valid C89 and C++.
 */
#ifndef MORVRT_H
#define MORVRT_H

#include "morvmm.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int mrv_integer;
typedef unsigned char mrv_boolean;
typedef long mrv_value;
/* A short string: s[0] is the length, s[1] .. s[s[0]] the characters. */
typedef unsigned char mrv_short_string[256];

/*
 * Callback procedure: receives the job handle and returns true to go on with the print,
 * false to cancel it. After a false (or a failed callback) the library shows the job's
 * last error, when there is one, and closes the job without printing.
 */
typedef mrv_boolean (*mrv_callback_proc)(short job);

/*
 * Callback method: the code of a method bound to an object. The library calls
 * code(object, job). The 32-bit layout packed code and object into one 8-byte method
 * pointer (code in the lower 4 bytes, object in the upper 4); pointers of a 64-bit system
 * do not fit there, so MRV_open_and_print_method takes the two as two pointer-sized
 * arguments, code then object, in the place of the method pointer.
 */
typedef mrv_boolean (*mrv_method_code)(void* object, short job);

/* A string list of the host for MRV_set_textvar_listvalue: `count` zero-terminated items. */
typedef struct mrv_string_list {
    mrv_integer count;
    const char* const* items;
} mrv_string_list;

/* Print modes. */
#define MRV_MODE_PREVIEW 0 /* the preview; the user prints from it */
#define MRV_MODE_DIALOG 1  /* the print dialog, then the print */
#define MRV_MODE_PRINT 2   /* printed at once, without a window */

/* Section and report options (MRV_set_option, MRV_get_option). */
#define MRV_OPT_PRINT_IF_EMPTY 1    /* section printed without records */
#define MRV_OPT_WITHOUT_DATA 2      /* section printed blank (sets option 1 too) */
#define MRV_OPT_DONT_PRINT 3        /* section not printed */
#define MRV_OPT_PAGE_WIDTH 4        /* logical page width, mm */
#define MRV_OPT_IMAGE_FOLDER 101    /* folder of image files (set only; text) */
#define MRV_OPT_EMAIL_ADDRESSES 102 /* e-mail addresses of the print dialog, one a line */
#define MRV_OPT_PRINTER 103         /* the report's printer (set only; text) */
#define MRV_OPT_PRINT_PROFILE 104   /* the logical page's print profile (set only; text) */

/* Object options (MRV_set_obj_option, MRV_get_obj_option). */
#define MRV_OPT_OBJ_MAKE_VARIABLE 1000  /* text object becomes a variable of type 0..4 */
#define MRV_OPT_OBJ_VISIBILITY 1001     /* visibility rule */
#define MRV_OPT_OBJ_COLUMN 1002         /* column name or SQL (text) */
#define MRV_OPT_OBJ_FORMULA 1003        /* set: becomes a formula; get: formula text */
#define MRV_OPT_OBJ_FORMULA_LENGTH 1004 /* get: length of the formula text + 1 */
#define MRV_OPT_OBJ_IMAGE_FILE 1101     /* set: picture file of an image ("" hides it) */
#define MRV_OPT_OBJ_LEFT 1201           /* mm */
#define MRV_OPT_OBJ_TOP 1202            /* mm */
#define MRV_OPT_OBJ_WIDTH 1203          /* mm */
#define MRV_OPT_OBJ_HEIGHT 1204         /* mm */
#define MRV_OPT_OBJ_AUTO_SIZE 1211      /* text object's automatic size */

/* ---- Browse, version and description (no job) ---------------------------------- */

/*
 * (1) The description of a report (the third line of its file). The report is searched
 * as MRV_open_and_print_proc searches it, on `search_path` (folders separated by ";").
 * `*found` (when not null) tells whether the file was found. The result is empty when it
 * was not, and the file name followed by " (non disponibile)" when it cannot be read.
 */
void MRV_get_descrizione_path(mrv_long_string report_name, mrv_long_string search_path,
                              mrv_boolean* found, mrv_long_string* result);

/* (2) As MRV_get_descrizione_path with no search path. */
void MRV_get_descrizione(mrv_long_string report_name, mrv_long_string* result);

/* (3) The library's version, 256 * major + minor: 571 (2.59). */
mrv_integer MRV_get_version(void);

/*
 * (4) "Stampe eseguite da", a blank (single_line true) or a line break, then
 * "MORVANE per Windows ver 2.59".
 */
void MRV_get_version_signature(mrv_boolean single_line, unsigned char* signature);

/* (5) The text of a protected parameter: the text itself. */
void MRV_genera_parm_protetto(mrv_long_string text, mrv_long_string* result);

/*
 * (24) A file dialog for choosing a report ("Files di Morvane (*.MRV)"), opened in the
 * report's folder (or the first folder of the search path). The chosen file, lower case,
 * cut to max_length characters, with the search-path folder it lies in and its ".mrv"
 * removed, goes back into report_name (a 256-byte buffer). True when a file was chosen.
 * `owner` is not used (the library's windows have no host parent); pass null.
 */
mrv_boolean MRV_browse_files(void* owner, const unsigned char* search_path,
                             unsigned char* report_name, mrv_integer max_length);

/* ---- Jobs ---------------------------------------------------------------------- */

/*
 * (22) Opens, prints and closes a report, `runs` times (0 counts as 1; with more than
 * one run the mode is forced to 2).
 *   owner          not used (pass null).
 *   alias          database alias (a section of aliases.ini) replacing the report's
 *                  connection; empty: the report's own.
 *   description    shown in the progress window as "description (run/runs)".
 *   search_path    folders separated by ";".
 *   report_name    the report file; ".mrv" replaces an extension of up to three
 *                  characters. Searched in its own folder, then in each folder of the
 *                  search path (with its folder part, then without), then in the
 *                  current folder; "Il report non esiste." is shown when none has it.
 *   callback       called with the job handle before the print; may be null. The
 *                  universal callback (set_universal_callback) follows it.
 *   mode           MRV_MODE_PREVIEW, MRV_MODE_DIALOG or MRV_MODE_PRINT.
 *   params         connection parameters "NAME=value;NAME=value" put in place of the
 *                  report's parameters of the same names.
 *   runs           how many times the whole cycle repeats.
 *   page_files     lines "page_id=file" (line breaks between them): an external logical
 *                  page with that id is loaded from that file (".VXP" appended).
 * True when the last run printed (print status "done").
 */
mrv_boolean MRV_open_and_print_proc(void* owner, const unsigned char* alias,
                                    const unsigned char* description,
                                    const unsigned char* search_path,
                                    const unsigned char* report_name, mrv_callback_proc callback,
                                    mrv_integer mode, mrv_long_string params, mrv_integer runs,
                                    mrv_long_string page_files);

/*
 * (23) As MRV_open_and_print_proc with a callback method: `code` and `object` take the
 * place of the callback (see mrv_method_code).
 */
mrv_boolean MRV_open_and_print_method(void* owner, const unsigned char* alias,
                                      const unsigned char* description,
                                      const unsigned char* search_path,
                                      const unsigned char* report_name, mrv_method_code code,
                                      void* object, mrv_integer mode, mrv_long_string params,
                                      mrv_integer runs, mrv_long_string page_files);

/*
 * (20) Prints the open job in a mode: the report's printer (or its alternative), its
 * connection, then the print. True when the print status is "done" afterwards (in
 * preview: the user printed from it). Hosts normally let MRV_open_and_print_... call it.
 */
mrv_boolean MRV_print(mrv_integer job, mrv_integer mode);

/* (21) Closes a job and frees its slot. */
void MRV_close(mrv_integer job);

/*
 * (10) The job's last error, cut to 255 characters, as a short string into `error` (256
 * bytes); "Impossibile reperire l'ultimo errore di stampa" when there is none to read.
 */
void MRV_get_last_error(mrv_integer job, unsigned char* error);

/* (25) The callback called for every job after its own (null clears it). Always true. */
mrv_boolean set_universal_callback(mrv_callback_proc callback);

/* ---- Variables (inside the callback) ------------------------------------------- */
/*
 * Each finds the variable (a text object of kind "VARIABILE") by name on any logical page,
 * ignoring case, and gives it the value. A missing variable is an error ("Variabile
 * <name> non trovata") only with must_exist; without it the call returns true. The
 * numeric setters fail with "La variabile <name> non è di tipo numerico" on a text
 * variable (the value is stored all the same).
 */

/* (18) */
mrv_boolean MRV_set_string_value(mrv_integer job, mrv_long_string name, mrv_long_string value,
                                 mrv_boolean must_exist);
/* (19) */
mrv_boolean MRV_set_textvar_value(mrv_integer job, const unsigned char* name,
                                  const unsigned char* value, mrv_boolean must_exist);
/* (14) */
mrv_boolean MRV_set_asciizvar_value(mrv_integer job, const unsigned char* name,
                                    const char* value, mrv_boolean must_exist);
/* (12) */
mrv_boolean MRV_set_double_value(mrv_integer job, mrv_long_string name, double value,
                                 mrv_boolean must_exist);
/* (13) The integer is set as the double of the same value. */
mrv_boolean MRV_set_longint_value(mrv_integer job, mrv_long_string name, mrv_integer value,
                                  mrv_boolean must_exist);
/*
 * (11) The value is the list's items joined with "," when the list is given and not
 * empty, else the first 30 characters of default_value.
 */
mrv_boolean MRV_set_textvar_listvalue(mrv_integer job, const unsigned char* name,
                                      const mrv_string_list* list,
                                      const unsigned char* default_value,
                                      mrv_boolean must_exist);

/* (17) A variable of that name exists. */
mrv_boolean MRV_exists_parm(mrv_integer job, const unsigned char* name);
/* (16) An object of any kind of that name exists. */
mrv_boolean MRV_exists_obj(mrv_integer job, const unsigned char* name);
/*
 * (15) A section of that name exists: on logical page *page when it is between 1 and the
 * report's number of pages; otherwise on any page, the one found stored into *page.
 */
mrv_boolean MRV_exists_section(mrv_integer job, const unsigned char* name, mrv_integer* page);

/* ---- Options (inside the callback) --------------------------------------------- */

/*
 * (9) Sets a section or report option (MRV_OPT_...). page: 1..n, or -1 for every
 * logical page; section: its name, empty for every section of the page. Numbers are
 * given in `value` (lengths in whole millimetres); texts as the address of a
 * zero-terminated string cast to mrv_value.
 */
mrv_boolean MRV_set_option(mrv_integer job, mrv_integer page, const unsigned char* section,
                           mrv_integer option, mrv_value value);
/* (8) Reads section option 1, 2, 3 or 4 of the named section of a logical page. */
mrv_boolean MRV_get_option(mrv_integer job, mrv_integer page, const unsigned char* section,
                           mrv_integer option, mrv_integer* value);
/* (7) Sets an object option (MRV_OPT_OBJ_...); texts as for MRV_set_option. */
mrv_boolean MRV_set_obj_option(mrv_integer job, const unsigned char* object_name,
                               mrv_integer option, mrv_value value, mrv_boolean must_exist);
/*
 * (6) Reads an object option into *value: numbers directly; for the texts (1002, 1003)
 * *value must hold the address of the host's buffer, into which the text is copied with
 * its terminating zero (1002: at most 1024 characters; 1003: ask 1004 for the size).
 */
mrv_boolean MRV_get_obj_option(mrv_integer job, const unsigned char* object_name,
                               mrv_integer option, mrv_value* value, mrv_boolean must_exist);

#ifdef __cplusplus
}
#endif

#endif /* MORVRT_H */
