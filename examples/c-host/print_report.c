/*
 * A small host of the Morvane runtime library: prints a report on the built-in PDF
 * printer ("Morvane PDF", which writes into $MORVANE_PDF_DIR) with variables given on the
 * command line.
 *
 *   print_report SEARCH_PATH REPORT [NAME=VALUE]...
 *
 * Exits with 0 when the report printed, 1 with the library's last error otherwise.
 */
#include <morvrt.h>

#include <stdio.h>
#include <string.h>

static char** variables;
static int variable_count;

/* A short string: the length byte, then the characters (cut to 255). */
static void to_short(const char* text, size_t length, unsigned char* out) {
    if (length > 255)
        length = 255;
    out[0] = (unsigned char)length;
    memcpy(out + 1, text, length);
}

/* Called with the job handle between loading and printing. */
static mrv_boolean set_up(short job) {
    static const char printer[] = "Morvane PDF";
    unsigned char none[256];
    unsigned char name[256];
    int i;
    to_short("", 0, none);
    if (!MRV_set_option(job, 1, none, MRV_OPT_PRINTER, (mrv_value)printer))
        return 0;
    for (i = 0; i < variable_count; ++i) {
        const char* equals = strchr(variables[i], '=');
        if (!equals)
            continue;
        to_short(variables[i], (size_t)(equals - variables[i]), name);
        if (!MRV_set_asciizvar_value(job, name, equals + 1, 1))
            return 0;
    }
    return 1;
}

int main(int argc, char** argv) {
    unsigned char search_path[256];
    unsigned char report[256];
    unsigned char none[256];
    unsigned char error[256];
    mrv_boolean printed;
    if (argc < 3) {
        fprintf(stderr, "uso: print_report SEARCH_PATH REPORT [NAME=VALUE]...\n");
        return 2;
    }
    variables = argv + 3;
    variable_count = argc - 3;
    to_short(argv[1], strlen(argv[1]), search_path);
    to_short(argv[2], strlen(argv[2]), report);
    to_short("", 0, none);
    printed = MRV_open_and_print_proc(NULL, none, none, search_path, report, set_up,
                                      MRV_MODE_PRINT, NULL, 1, NULL);
    if (!printed) {
        MRV_get_last_error(1, error);
        fprintf(stderr, "stampa non riuscita: %.*s\n", (int)error[0], (const char*)error + 1);
        return 1;
    }
    printf("%s\n", "stampa eseguita");
    return 0;
}
