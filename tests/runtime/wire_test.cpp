// The wire types across the boundary: long strings made on one side and released on the
// other, short strings at their limits, and calls with null pointers and bad handles.

#include "runtime_test_support.h"

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morvrt_test {
namespace {

using ::testing::HasSubstr;

class Wire : public RuntimeTest {};

TEST_F(Wire, LongStringsOfEveryLengthCrossBothWaysAndAreReleasedOnTheOtherSide) {
    // The lengths cover the empty string, a single character, both sides of the 255-character
    // limit of short strings, and 1,048,576 characters, so a long string cut or counted like a
    // short one would be noticed.
    for (const int length : {0, 1, 255, 256, 1 << 20}) {
        std::string text(static_cast<std::size_t>(length), 'a');
        // The text repeats the alphabet, so index 27 gives 'b'. A shifted or partly copied result
        // would differ from it, which a run of equal letters would hide.
        for (int i = 0; i < length; ++i)
            text[static_cast<std::size_t>(i)] = static_cast<char>('a' + i % 26);
        char* given = lib().mm_copy(text.data(), length); // made by the host
        char* result = lib().mm_copy("old", 3);           // released by the library
        lib().MRV_genera_parm_protetto(given, &result);
        // The input is released before the result is read, so the result must not depend on the
        // host's reference.
        lib().mm_release(given);
        ASSERT_EQ(MORVMM_LENGTH(result), length);
        if (length == 0) {
            // An empty long string is represented by a null pointer, not by a block of length
            // zero.
            EXPECT_EQ(result, nullptr);
        } else {
            // A count of one means the host is the only owner, so the single release below ends
            // the string's life.
            EXPECT_EQ(MORVMM_REFCOUNT(result), 1);
            EXPECT_EQ(std::string(result, static_cast<std::size_t>(length)), text);
            EXPECT_EQ(result[length], '\0');
        }
        lib().mm_release(result); // made by the library
    }
}

TEST_F(Wire, TheMemoryManagerResizesSharedStringsWithoutTouchingTheOtherOwner) {
    char* s = lib().mm_copy("abc", 3);
    char* shared = lib().mm_add_ref(s);
    EXPECT_EQ(MORVMM_REFCOUNT(s), 2);
    // The block has two owners, so it cannot be changed in place. The resize returns a new block
    // and gives up one reference to the old one, taking its count from 2 to 1. After this call the
    // pointer shared must not be used as an owner any more.
    char* grown = lib().mm_resize(shared, 5);
    ASSERT_NE(grown, s);
    EXPECT_EQ(std::string(grown, 3), "abc");
    // The length is now 5 but only three characters were copied, so the text must still end with a
    // zero right after them.
    EXPECT_EQ(grown[3], '\0');
    EXPECT_EQ(MORVMM_LENGTH(grown), 5);
    EXPECT_EQ(MORVMM_REFCOUNT(s), 1);
    // Resizing to zero gives the string up and returns null, so grown needs no release afterwards.
    EXPECT_EQ(lib().mm_resize(grown, 0), nullptr);
    EXPECT_EQ(lib().mm_allocate(-1), nullptr);
    lib().mm_release(s);
    lib().mm_release(nullptr);
}

TEST_F(Wire, VersionAndSignature) {
    EXPECT_EQ(lib().MRV_get_version(), 571);
    short_string out;
    // The flag chooses the layout: 1 gives the signature on a single line, 0 breaks it with a
    // carriage return and line feed after "da".
    lib().MRV_get_version_signature(1, out.p());
    EXPECT_EQ(out.text(), "Stampe eseguite da MORVANE per Windows ver 2.59");
    lib().MRV_get_version_signature(0, out.p());
    EXPECT_EQ(out.text(), "Stampe eseguite da\r\nMORVANE per Windows ver 2.59");
}

// The description read by a user who may not read the file (root reads everything, so a
// child process gives itself up to "nobody" first).
std::string description_as_reader(const std::string& name) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return "pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        // The identity is changed only in the child, so the test process keeps its rights for the
        // remaining tests and the clean-up.
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(2);
        long_string n(name);
        char* description = nullptr;
        lib().MRV_get_descrizione(n.s, &description);
        const std::string text = description ? description : "";
        if (write(pipe_ends[1], text.data(), text.size()) < 0)
            _exit(3);
        // Leaving with _exit skips the static destructors and exit handlers copied from the parent
        // by the fork.
        _exit(0);
    }
    // The parent must close its own copy of the write end. While it stays open the pipe never
    // reports its end, and the loop below would wait forever.
    close(pipe_ends[1]);
    std::string text;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(pipe_ends[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    close(pipe_ends[0]);
    int status = 0;
    // Waiting collects the child's exit status so that no zombie process remains.
    waitpid(child, &status, 0);
    return text;
}

TEST_F(Wire, TheDescriptionOfAFileThatCannotBeReadSaysSo) {
    const std::string report = dir + "/fatture.MRV";
    // mkdtemp creates the folder for its owner alone. Opening it to others lets the child reach
    // the report, so that only the file's own mode can stop it.
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    ASSERT_EQ(chmod(report.c_str(), 0), 0);
    EXPECT_EQ(description_as_reader(dir + "/fatture"), report + " (non disponibile)");
    // The same call now succeeds with only the file's mode changed, which ties the earlier message
    // to the permission.
    ASSERT_EQ(chmod(report.c_str(), 0644), 0);
    EXPECT_EQ(description_as_reader(dir + "/fatture"), "Fatture di vendita");

    long_string missing(dir + "/nessuno");
    // The out string starts with old contents and the flag with 1, so the checks prove that the
    // library cleared both rather than leaving them alone.
    char* description = lib().mm_copy("old", 3);
    mrv_boolean found = 1;
    lib().MRV_get_descrizione_path(missing.s, nullptr, &found, &description);
    EXPECT_FALSE(found);
    EXPECT_EQ(description, nullptr);
}

TEST_F(Wire, LastErrorsAreCutTo255CharactersAndBadHandlesGetTheFallbackText) {
    const std::string fallback = "Impossibile reperire l'ultimo errore di stampa";
    EXPECT_EQ(last_error(7), fallback);
    EXPECT_EQ(last_error(-1), fallback);
    // With 300 characters in the name, the "not found" message would be 324 characters long, more
    // than the 255 a short string can hold.
    std::string long_name(300, 'N');
    long_string name(long_name);
    open_and_print(
        "fatture", dir,
        [&](short job) {
            // The setter's result is ignored and the callback accepts the print, so the run goes
            // on after the error has been recorded.
            lib().MRV_set_string_value(job, name.s, nullptr, 1);
            return true;
        },
        MRV_MODE_PRINT, 1);
    // The print failed or not, the job's last error of the setter stays until the next open.
    const std::string error = last_error(1);
    EXPECT_LE(error.size(), 255u);
}

TEST_F(Wire, BadCallsNeverCrash) {
    // These are the two limits of a short string: a length byte of 0 and one of 255 with every
    // byte of the array in use.
    const short_string empty, full(std::string(255, 'z'));
    mrv_value value = 0;
    mrv_integer page = 0;
    // No job is open at this point, so zero, a positive number and a negative one are all bad
    // handles. The functions without a result only have to return.
    for (const int job : {0, 7, -3}) {
        EXPECT_FALSE(lib().MRV_print(job, 2));
        lib().MRV_close(job);
        EXPECT_FALSE(lib().MRV_set_textvar_value(job, nullptr, nullptr, 1));
        EXPECT_FALSE(lib().MRV_set_textvar_value(job, full.p(), empty.p(), 1));
        EXPECT_FALSE(lib().MRV_set_string_value(job, nullptr, nullptr, 1));
        EXPECT_FALSE(lib().MRV_set_asciizvar_value(job, nullptr, nullptr, 1));
        EXPECT_FALSE(lib().MRV_set_double_value(job, nullptr, 1.0, 1));
        EXPECT_FALSE(lib().MRV_set_longint_value(job, nullptr, 1, 1));
        EXPECT_FALSE(lib().MRV_set_textvar_listvalue(job, nullptr, nullptr, nullptr, 1));
        EXPECT_FALSE(lib().MRV_exists_parm(job, nullptr));
        EXPECT_FALSE(lib().MRV_exists_obj(job, nullptr));
        EXPECT_FALSE(lib().MRV_exists_section(job, nullptr, nullptr));
        EXPECT_FALSE(lib().MRV_set_option(job, 1, nullptr, 1, 0));
        EXPECT_FALSE(lib().MRV_get_option(job, 1, nullptr, 1, nullptr));
        EXPECT_FALSE(lib().MRV_set_obj_option(job, nullptr, 1201, 0, 1));
        EXPECT_FALSE(lib().MRV_get_obj_option(job, nullptr, 1201, nullptr, 1));
        lib().MRV_get_last_error(job, nullptr);
    }
    lib().MRV_get_version_signature(0, nullptr);
    lib().MRV_get_descrizione(nullptr, nullptr);
    lib().MRV_get_descrizione_path(nullptr, nullptr, nullptr, nullptr);
    lib().MRV_genera_parm_protetto(nullptr, nullptr);
    EXPECT_FALSE(lib().MRV_browse_files(nullptr, nullptr, nullptr, 255));
    EXPECT_FALSE(lib().MRV_open_and_print_proc(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               2, nullptr, 1, nullptr));
    // The method variant is also given a mode below the valid range and zero runs.
    EXPECT_FALSE(lib().MRV_open_and_print_method(nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, -1, nullptr, 0, nullptr));
    // Removing the universal callback with a null pointer is reported as success.
    EXPECT_TRUE(lib().set_universal_callback(nullptr));

    // Inside a callback, with the job open: null out arguments and limits of short strings.
    EXPECT_FALSE(open_and_print("fatture", dir, [&](short job) {
        EXPECT_FALSE(lib().MRV_set_textvar_value(job, empty.p(), full.p(), 1));
        // A name of the full 255 characters matches no variable, but it is accepted because the
        // variable need not exist.
        EXPECT_TRUE(lib().MRV_set_textvar_value(job, full.p(), empty.p(), 0));
        EXPECT_TRUE(lib().MRV_exists_section(job, nullptr, nullptr) == 0);
        const short_string fatture("FATTURE"), totale("TOTALE");
        // For a numeric option a null out pointer is tolerated and the call still succeeds. The
        // formula text below is different: it needs a buffer, so both a zero address and a null
        // pointer make it fail.
        EXPECT_TRUE(lib().MRV_get_option(job, 1, fatture.p(), 1, nullptr));
        EXPECT_TRUE(lib().MRV_get_obj_option(job, totale.p(), 1201, nullptr, 1));
        value = 0; // no buffer for a text
        EXPECT_FALSE(lib().MRV_get_obj_option(job, totale.p(), MRV_OPT_OBJ_FORMULA, &value, 1));
        EXPECT_FALSE(lib().MRV_get_obj_option(job, totale.p(), MRV_OPT_OBJ_FORMULA, nullptr, 1));
        EXPECT_TRUE(lib().MRV_set_option(job, 1, fatture.p(), MRV_OPT_IMAGE_FOLDER, 0));
        EXPECT_FALSE(lib().MRV_exists_section(job, fatture.p(), &page) == 0);
        EXPECT_FALSE(lib().MRV_print(job, -1));
        // The refusal makes the outer open return false, which is the result expected around this
        // callback.
        return false;
    }));
}

} // namespace
} // namespace morvrt_test
