// Open, callback, print and close through the C interface, as a host calls them.

#include "runtime_test_support.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <thread>

namespace morvrt_test {
namespace {

using ::testing::HasSubstr;

class OpenPrint : public RuntimeTest {};

TEST_F(OpenPrint, TheReportPrintsIntoAPdfWithTheVariablesTheCallbackSet) {
    // The longint setter takes its name as a long string, while the text setter below takes name
    // and value as 256-byte short strings; mixing up the two layouts would hand the library a
    // wrong pointer.
    long_string anno_name("ANNO");
    const bool done = open_and_print("fatture", dir, [&](short job) {
        use_pdf_printer(job);
        const short_string name("intestazione");
        const short_string value("Copia per il cliente");
        // The callback accepts the print only when both setters succeed. A failure makes it return
        // false, so the open fails and the assertion below shows the recorded error.
        return lib().MRV_set_textvar_value(job, name.p(), value.p(), 1) &&
               lib().MRV_set_longint_value(job, anno_name.s, 2026, 1);
    });
    ASSERT_TRUE(done) << last_error(1);
    // This has to be an assertion, because the next line indexes the first PDF.
    ASSERT_EQ(pdfs().size(), 1u);
    const std::string text = pdf_text(pdfs()[0]);
    EXPECT_THAT(text, HasSubstr("Copia per il cliente"));
    EXPECT_THAT(text, HasSubstr("2026"));
    EXPECT_THAT(text, HasSubstr("Fattura N."));
}

TEST_F(OpenPrint, TheReportIsFoundInTheSecondFolderOfTheSearchPath) {
    const std::string a = dir + "/A", b = dir + "/B";
    ASSERT_EQ(mkdir(a.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(b.c_str(), 0700), 0);
    // The rename moves the only copy of the report into the second folder and also changes the
    // case of its name and extension. The first folder stays empty, so a hit there is impossible.
    ASSERT_EQ(rename((dir + "/fatture.MRV").c_str(), (b + "/Fatture.mrv").c_str()), 0);
    EXPECT_TRUE(open_and_print("Fatture", a + ";" + b, [](short job) {
        use_pdf_printer(job);
        return true;
    })) << last_error(1);
    EXPECT_EQ(pdfs().size(), 1u);

    // The description is found the same way.
    long_string name("Fatture.xyz"), path(a + ";" + b);
    // The pointer starts null, the library fills it with a string of its own, and this test then
    // owns that string and releases it below. The requested extension .xyz differs from the file's
    // .mrv, and the report is still expected to be found.
    char* description = nullptr;
    mrv_boolean found = 0;
    lib().MRV_get_descrizione_path(name.s, path.s, &found, &description);
    EXPECT_TRUE(found);
    EXPECT_EQ(std::string(description ? description : ""), "Fatture di vendita");
    lib().mm_release(description);
}

TEST_F(OpenPrint, AReportFoundNowhereIsShownAsMissingAndNothingPrints) {
    testing::internal::CaptureStderr();
    // Neither folder A nor B is created in this test, so the search path holds only folders that
    // do not exist. The null callback reaches the library as a null function pointer.
    const bool done = open_and_print("Fatture2", dir + "/A;" + dir + "/B", nullptr);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(done);
    EXPECT_THAT(shown, HasSubstr("Il report non esiste."));
    EXPECT_THAT(shown, HasSubstr("Fatture2"));
    EXPECT_THAT(last_error(1), HasSubstr("Il report non esiste."));
    EXPECT_TRUE(pdfs().empty());
}

TEST_F(OpenPrint, ACallbackThatRecordsAnErrorAndRefusesShowsItAndPrintsNothing) {
    testing::internal::CaptureStderr();
    const bool done = open_and_print("fatture", dir, [](short job) {
        use_pdf_printer(job);
        const short_string name("NESSUNA"), value("x");
        // The last argument demands that the variable exist, so the setter fails and its false
        // result becomes the callback's refusal.
        return lib().MRV_set_textvar_value(job, name.p(), value.p(), 1) != 0;
    });
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(done);
    EXPECT_THAT(shown, HasSubstr("Variabile <NESSUNA> non trovata"));
    EXPECT_EQ(last_error(1), "Variabile <NESSUNA> non trovata");
    EXPECT_TRUE(pdfs().empty());
    // The job was closed: its handle no longer works.
    const short_string name("ANNO");
    // The fixture report does have ANNO, so a false answer here comes from the handle and not from
    // an unknown name.
    EXPECT_FALSE(lib().MRV_exists_parm(1, name.p()));
}

TEST_F(OpenPrint, ThreeRunsInPreviewModePrintThreeTimesWithoutAWindow) {
    int calls = 0;
    EXPECT_TRUE(open_and_print(
        "fatture", dir,
        [&](short job) {
            // With three runs requested, the callback is entered once for each run, and so it
            // selects the printer each time.
            ++calls;
            use_pdf_printer(job);
            return true;
        },
        MRV_MODE_PREVIEW, 3))
        << last_error(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(pdfs().size(), 3u);
}

TEST_F(OpenPrint, ASecondOpenWhileAJobIsOpenFailsWithTheConcurrentJobMessage) {
    // Starting from true means the later check can only pass if the nested open really ran and
    // returned false.
    bool second = true;
    std::string error;
    EXPECT_TRUE(open_and_print("fatture", dir, [&](short job) {
        use_pdf_printer(job);
        const short_string name("fatture"), path(dir), none;
        // This open is made from within the outer callback, on the same thread, while the outer
        // job is still open. It must leave that job usable, since one PDF is still expected at the
        // end.
        second = lib().MRV_open_and_print_proc(nullptr, none.p(), none.p(), path.p(), name.p(),
                                               nullptr, MRV_MODE_PRINT, nullptr, 1, nullptr);
        error = last_error(job);
        return true;
    })) << last_error(1);
    EXPECT_FALSE(second);
    // The expected text holds an accented letter, which is two bytes in this source and a single
    // byte in the library's messages, hence the conversion.
    EXPECT_EQ(error, cp1252("Impossibile aprire più di 1 lavori di stampa contemporanei"));
    EXPECT_EQ(pdfs().size(), 1u);
}

struct method_target {
    int calls = 0;
    short job = 0;
};

// A method is passed as a code pointer plus an object pointer. The library hands the object back
// as the first argument, so the target must outlive the open call.
mrv_boolean method_code(void* object, short job) {
    auto* target = static_cast<method_target*>(object);
    ++target->calls;
    target->job = job;
    use_pdf_printer(job);
    return 1;
}

TEST_F(OpenPrint, TheCallbackMethodIsCalledWithItsObjectAndTheUniversalCallbackAfterIt) {
    method_target target;
    std::vector<std::string> order;
    on_callback = [&](short job) {
        // The method raises its count before the universal callback runs, so a count of 1 seen
        // here proves the order. The single entry expected below also proves that the universal
        // callback ran once.
        order.push_back(target.calls == 1 ? "universal after method" : "universal first");
        return job == 1;
    };
    lib().set_universal_callback(callback_trampoline);
    const short_string name("fatture"), path(dir), none;
    const bool done =
        lib().MRV_open_and_print_method(nullptr, none.p(), none.p(), path.p(), name.p(),
                                        method_code, &target, MRV_MODE_PRINT, nullptr, 1, nullptr);
    // The universal callback is process-wide, so it is removed before the checks.
    lib().set_universal_callback(nullptr);
    EXPECT_TRUE(done) << last_error(1);
    EXPECT_EQ(target.calls, 1);
    EXPECT_EQ(target.job, 1);
    EXPECT_EQ(order, std::vector<std::string>{"universal after method"});
}

TEST_F(OpenPrint, PrintModesOutsideZeroToTwoFailWithoutPrinting) {
    bool inside = true;
    std::string why;
    EXPECT_FALSE(open_and_print(
        "fatture", dir,
        [&](short job) {
            use_pdf_printer(job);
            // Two invalid modes are tried: 3 directly on the open job, and 7 for the open itself.
            // The mode 7 is refused only after the callback has run, and its message then replaces
            // the one about 3, which is why that one is saved here.
            inside = lib().MRV_print(job, 3);
            why = last_error(job);
            return true;
        },
        7));
    EXPECT_FALSE(inside);
    EXPECT_THAT(why, HasSubstr("Modo di stampa non valido: 3"));
    EXPECT_THAT(last_error(1), HasSubstr("Modo di stampa non valido: 7"));
    EXPECT_TRUE(pdfs().empty());
}

TEST_F(OpenPrint, ConnectionParametersReplaceTheReportsOwn) {
    const short_string name("fatture"), path(dir), none;
    // The folder manca is never created, so a connection made with these parameters must fail. The
    // same report prints in the other tests, so the failure shows that the parameters were used.
    long_string params("DATABASE NAME=" + dir + "/manca/x.db");
    on_callback = [](short job) {
        use_pdf_printer(job);
        return true;
    };
    testing::internal::CaptureStderr();
    const bool done =
        lib().MRV_open_and_print_proc(nullptr, none.p(), none.p(), path.p(), name.p(),
                                      callback_trampoline, MRV_MODE_PRINT, params.s, 1, nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(done);
    EXPECT_TRUE(pdfs().empty());
    EXPECT_FALSE(last_error(1).empty());
}

TEST_F(OpenPrint, ACallFromAnotherThreadFailsWithAClearError) {
    bool answered = true;
    // SetUp has already called lib() on the main thread, so the library was loaded there and this
    // thread is a foreign one.
    std::thread other([&] {
        const short_string name("ANNO");
        answered = lib().MRV_exists_parm(1, name.p());
    });
    // Joining first makes the write to the shared flag visible before it is read.
    other.join();
    EXPECT_FALSE(answered);
    EXPECT_EQ(last_error(0), "Chiamata da un thread diverso da quello che ha caricato la libreria");
    std::thread opener([&] { answered = open_and_print("fatture", dir, nullptr); });
    opener.join();
    EXPECT_FALSE(answered);
    EXPECT_TRUE(pdfs().empty());
}

} // namespace
} // namespace morvrt_test
