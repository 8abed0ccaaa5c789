// Under AddressSanitizer: long strings of 0, 1, 255, 256 and 1 MiB characters crossing the
// boundary both ways, each released on the side that did not make it, and 1,000
// open-print-close cycles of the fixture report; LeakSanitizer then checks at exit that
// nothing was lost.

#include "morvrt_host.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace morvrt_test {
namespace {

std::string folder;

std::string text_of_length(int length) {
    std::string text(static_cast<std::size_t>(length), ' ');
    for (int i = 0; i < length; ++i)
        text[static_cast<std::size_t>(i)] = static_cast<char>('A' + i % 26);
    return text;
}

TEST(UnderAsan, LongStringsCrossBothWaysAndAreReleasedOnTheOtherSide) {
    for (const int length : {0, 1, 255, 256, 1 << 20}) {
        const std::string text = text_of_length(length);
        // Host to library: the name and the value of a description and a protected parameter.
        char* given = lib().mm_copy(text.data(), length);
        char* back = nullptr;
        lib().MRV_genera_parm_protetto(given, &back);
        lib().mm_release(given);
        ASSERT_EQ(MORVMM_LENGTH(back), length);
        ASSERT_EQ(std::string(back ? back : "", static_cast<std::size_t>(length)), text);
        // Library to host, into a variable that already holds a string the host made.
        lib().MRV_genera_parm_protetto(back, &back);
        ASSERT_EQ(MORVMM_LENGTH(back), length);
        lib().mm_release(back);
        char* description = lib().mm_copy(text.data(), length);
        lib().MRV_get_descrizione(description, &description);
        lib().mm_release(description);
    }
}

int callbacks = 0;

mrv_boolean set_up(short job) {
    ++callbacks;
    static const char printer[] = "Morvane PDF";
    const short_string none, name("INTESTAZIONE");
    long_string big(text_of_length(256)), long_name("INTESTAZIONE"), anno("ANNO");
    return lib().MRV_set_option(job, 1, none.p(), MRV_OPT_PRINTER,
                                reinterpret_cast<mrv_value>(printer)) &&
           lib().MRV_set_string_value(job, long_name.s, big.s, 1) &&
           lib().MRV_set_asciizvar_value(job, name.p(), "ciclo", 1) &&
           lib().MRV_set_longint_value(job, anno.s, 2026, 1);
}

TEST(UnderAsan, AThousandOpenPrintCloseCycles) {
    const short_string none, path(folder), name("fatture");
    int printed = 0;
    for (int i = 0; i < 1000; ++i) {
        printed += lib().MRV_open_and_print_proc(nullptr, none.p(), none.p(), path.p(), name.p(),
                                                 set_up, MRV_MODE_PRINT, nullptr, 1, nullptr);
        std::system(("rm -f '" + folder + "/pdf/'*.pdf").c_str());
    }
    EXPECT_EQ(callbacks, 1000);
    EXPECT_EQ(printed, 1000) << last_error(1);
}

} // namespace
} // namespace morvrt_test

int main(int argc, char** argv) {
    char made[] = "/tmp/morvrt-asan-XXXXXX";
    if (!mkdtemp(made))
        return 1;
    morvrt_test::folder = made;
    const std::string pdf = morvrt_test::folder + "/pdf";
    mkdir(pdf.c_str(), 0700);
    setenv("MORVANE_PDF_DIR", pdf.c_str(), 1);
    setenv("MORVANE_CONFIG_DIR", made, 1);
    setenv("CUPS_SERVER", (morvrt_test::folder + "/nobody.sock").c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    {
        std::ifstream in(FIXTURE_REPORT, std::ios::binary);
        std::ofstream out(morvrt_test::folder + "/fatture.MRV", std::ios::binary);
        out << in.rdbuf();
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::system(("rm -rf '" + morvrt_test::folder + "'").c_str());
    return status;
}
