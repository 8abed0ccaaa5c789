// The variable and option functions inside the callback: their codes, their messages and
// the report left as it was by a failing call.

#include "runtime_test_support.h"

#include <gmock/gmock.h>

namespace morvrt_test {
namespace {

using ::testing::HasSubstr;

class InsideCallback : public RuntimeTest {
protected:
    // Opens the fixture report and runs `body` in the callback; the print is refused so
    // that only the calls are tested.
    void run(const std::function<void(short job)>& body) {
        // If the open failed before reaching the callback, none of the checks in the body would
        // run and the test would pass without testing anything. This flag turns that case into a
        // failure.
        bool called = false;
        open_and_print("fatture", dir, [&](short job) {
            called = true;
            body(job);
            // Refusing makes the open return false every time, so its result is ignored here and
            // says nothing about the body.
            return false;
        });
        ASSERT_TRUE(called) << last_error(1);
    }
};

// Each setter by its wire types, for one name and one value.
using setter = std::function<mrv_boolean(short job, const std::string& name, bool must_exist)>;
// The label names the setter in failure messages. The numeric flag marks the setters that a text
// variable must refuse.
struct setter_case {
    const char* what;
    setter set;
    bool numeric;
};

// The table lets one loop drive every setter despite their different signatures. Each lambda
// builds the name in the layout its function takes: a long string for string, double and longint,
// a short string for textvar, asciiz and list. The values are fixed, because the tests using this
// table compare only success and messages.
std::vector<setter_case> setters() {
    return {
        {"string",
         [](short job, const std::string& name, bool must) {
             long_string n(name), v("testo");
             return lib().MRV_set_string_value(job, n.s, v.s, must);
         },
         false},
        {"textvar",
         [](short job, const std::string& name, bool must) {
             const short_string n(name), v("testo");
             return lib().MRV_set_textvar_value(job, n.p(), v.p(), must);
         },
         false},
        {"asciiz",
         [](short job, const std::string& name, bool must) {
             const short_string n(name);
             // Only the name is a short string here; the value is an ordinary zero-terminated C
             // string.
             return lib().MRV_set_asciizvar_value(job, n.p(), "testo", must);
         },
         false},
        {"double",
         [](short job, const std::string& name, bool must) {
             long_string n(name);
             return lib().MRV_set_double_value(job, n.s, 12.5, must);
         },
         true},
        {"longint",
         [](short job, const std::string& name, bool must) {
             long_string n(name);
             return lib().MRV_set_longint_value(job, n.s, 12, must);
         },
         true},
        {"list",
         [](short job, const std::string& name, bool must) {
             const char* items[] = {"a", "b", "c"};
             const mrv_string_list list{3, items};
             const short_string n(name), fallback("X");
             return lib().MRV_set_textvar_listvalue(job, n.p(), &list, fallback.p(), must);
         },
         false},
    };
}

TEST_F(InsideCallback, EverySetterFailsOnAMissingNameOnlyWhenItMustExist) {
    run([](short job) {
        for (const setter_case& c : setters()) {
            // A missing name counts as success when it need not exist. The strict call comes
            // second so that the message read afterwards is its own.
            EXPECT_TRUE(c.set(job, "NESSUNA", false)) << c.what;
            EXPECT_FALSE(c.set(job, "NESSUNA", true)) << c.what;
            EXPECT_EQ(last_error(job), "Variabile <NESSUNA> non trovata") << c.what;
        }
    });
}

TEST_F(InsideCallback, NumericSettersRefuseATextVariableButKeepTheValue) {
    run([](short job) {
        for (const setter_case& c : setters()) {
            // INTESTAZIONE is a text variable, ANNO a number.
            EXPECT_EQ(c.set(job, "Intestazione", true) != 0, !c.numeric) << c.what;
            // Only the double and longint setters fail on the text variable, so only they leave a
            // message to compare. The message repeats the name as the caller spelled it, not as
            // the report does.
            if (c.numeric)
                EXPECT_EQ(last_error(job),
                          cp1252("La variabile <Intestazione> non è di tipo numerico"))
                    << c.what;
            // A numeric variable accepts every setter in the table, the text ones with "testo"
            // included: the type check works in one direction only.
            EXPECT_TRUE(c.set(job, "ANNO", true)) << c.what << ": " << last_error(job);
        }
    });
}

TEST_F(InsideCallback, ExistenceOfVariablesObjectsAndSections) {
    run([](short job) {
        // The lower-case "anno" finds the variable that other tests address as ANNO, so names
        // match without regard to case.
        const short_string anno("anno"), logo("LOGO"), righe("righe"), nothing("NESSUNA");
        EXPECT_TRUE(lib().MRV_exists_parm(job, anno.p()));
        EXPECT_FALSE(lib().MRV_exists_parm(job, logo.p())); // an image
        EXPECT_TRUE(lib().MRV_exists_obj(job, logo.p()));
        EXPECT_FALSE(lib().MRV_exists_obj(job, nothing.p()));
        // The page goes in as the place to look and comes back as the place where the section was
        // found: 7 goes in and 1 comes out.
        mrv_integer page = 7; // beyond the report's pages: every page is searched
        EXPECT_TRUE(lib().MRV_exists_section(job, righe.p(), &page));
        EXPECT_EQ(page, 1);
        page = 1;
        EXPECT_TRUE(lib().MRV_exists_section(job, righe.p(), &page));
        EXPECT_FALSE(lib().MRV_exists_section(job, nothing.p(), &page));
    });
}

TEST_F(InsideCallback, SectionOptionsOnEveryPageAndTheirCodes) {
    run([](short job) {
        const short_string every, fatture("FATTURE"), missing("NESSUNA");
        mrv_integer value = -1;
        // Page -1 with an empty section name addresses all sections on all pages. Reading the
        // option back from one named section on page 1 shows that the broad call reached it.
        EXPECT_TRUE(lib().MRV_set_option(job, -1, every.p(), MRV_OPT_DONT_PRINT, 1));
        EXPECT_TRUE(lib().MRV_get_option(job, 1, fatture.p(), MRV_OPT_DONT_PRINT, &value));
        EXPECT_EQ(value, 1);
        // The option is set under one code and read back under another, so the two codes must stay
        // tied to the same section setting.
        EXPECT_TRUE(lib().MRV_set_option(job, 1, fatture.p(), MRV_OPT_WITHOUT_DATA, 1));
        EXPECT_TRUE(lib().MRV_get_option(job, 1, fatture.p(), MRV_OPT_PRINT_IF_EMPTY, &value));
        EXPECT_EQ(value, 1);
        EXPECT_TRUE(lib().MRV_set_option(job, 1, fatture.p(), MRV_OPT_PAGE_WIDTH, 185));
        EXPECT_TRUE(lib().MRV_get_option(job, 1, fatture.p(), MRV_OPT_PAGE_WIDTH, &value));
        EXPECT_EQ(value, 185);

        // When setting, an unknown section and an unknown option code give the same message. When
        // reading, they are told apart: a bad code is an invalid parameter, while a bad section is
        // named in the text.
        EXPECT_FALSE(lib().MRV_set_option(job, 1, missing.p(), MRV_OPT_DONT_PRINT, 1));
        EXPECT_EQ(last_error(job), "Errore durante l'impostazione delle sezioni di stampa");
        EXPECT_FALSE(lib().MRV_set_option(job, 1, every.p(), 999, 1));
        EXPECT_EQ(last_error(job), "Errore durante l'impostazione delle sezioni di stampa");
        EXPECT_FALSE(lib().MRV_get_option(job, 1, fatture.p(), 999, &value));
        EXPECT_EQ(last_error(job), "Parametro non valido");
        // The printer can be set through this interface but not read back, so its code is treated
        // like an unknown one.
        EXPECT_FALSE(lib().MRV_get_option(job, 1, fatture.p(), MRV_OPT_PRINTER, &value));
        EXPECT_EQ(last_error(job), "Parametro non valido");
        EXPECT_FALSE(lib().MRV_get_option(job, 1, missing.p(), MRV_OPT_DONT_PRINT, &value));
        EXPECT_EQ(last_error(job), "Sezione <NESSUNA> non riconosciuta");
        // A printer that is not installed changes nothing and is no failure.
        EXPECT_TRUE(lib().MRV_set_option(job, 1, every.p(), MRV_OPT_PRINTER,
                                         reinterpret_cast<mrv_value>("NON INSTALLATA")));
    });
}

TEST_F(InsideCallback, ObjectOptionsByKindAndTheirMessages) {
    run([](short job) {
        // The variable called ditta holds the object name NUMERO, which is the name that appears
        // in the messages below.
        const short_string ditta("NUMERO"), logo("LOGO"), totale("TOTALE"), nothing("NESSUNO");
        mrv_value value = 0;
        EXPECT_TRUE(lib().MRV_set_obj_option(job, ditta.p(), MRV_OPT_OBJ_LEFT, 150, 1));
        EXPECT_TRUE(lib().MRV_get_obj_option(job, ditta.p(), MRV_OPT_OBJ_LEFT, &value, 1));
        EXPECT_EQ(value, 150);
        // Setting a width by hand must also switch automatic sizing off, or the new width would
        // not hold; the next read therefore expects 0.
        EXPECT_TRUE(lib().MRV_set_obj_option(job, ditta.p(), MRV_OPT_OBJ_WIDTH, 90, 1));
        EXPECT_TRUE(lib().MRV_get_obj_option(job, ditta.p(), MRV_OPT_OBJ_AUTO_SIZE, &value, 1));
        EXPECT_EQ(value, 0);
        EXPECT_TRUE(lib().MRV_set_obj_option(job, ditta.p(), MRV_OPT_OBJ_VISIBILITY, 3, 1));
        EXPECT_TRUE(lib().MRV_get_obj_option(job, ditta.p(), MRV_OPT_OBJ_VISIBILITY, &value, 1));
        EXPECT_EQ(value, 3);

        // The formula's text, after asking its length.
        EXPECT_TRUE(
            lib().MRV_get_obj_option(job, totale.p(), MRV_OPT_OBJ_FORMULA_LENGTH, &value, 1));
        // The length includes the terminating zero: the formula has 16 characters, so 17 is
        // expected and a buffer of exactly that size is enough.
        EXPECT_EQ(value, static_cast<mrv_value>(sizeof "IMPONIBILE + IVA"));
        // Filling the buffer with a letter means a missing terminator would show up in the string
        // comparison.
        std::vector<char> buffer(static_cast<std::size_t>(value), 'x');
        // The same variable works in both directions: it now carries the buffer's address in,
        // where before it brought the length out.
        value = reinterpret_cast<mrv_value>(buffer.data());
        EXPECT_TRUE(lib().MRV_get_obj_option(job, totale.p(), MRV_OPT_OBJ_FORMULA, &value, 1));
        EXPECT_STREQ(buffer.data(), "IMPONIBILE + IVA");

        EXPECT_FALSE(lib().MRV_set_obj_option(job, totale.p(), MRV_OPT_OBJ_FORMULA_LENGTH, 1, 1));
        EXPECT_EQ(last_error(job), "MRV_OPT_OBJ_GET_LENGTH_FORMULA: parametro di sola lettura");
        // NUMERO is not an image, so the option is refused for the kind of object before the file
        // matters. On LOGO, which is an image, the same option gets as far as loading and fails on
        // the absent file.
        EXPECT_FALSE(lib().MRV_set_obj_option(job, ditta.p(), MRV_OPT_OBJ_IMAGE_FILE,
                                              reinterpret_cast<mrv_value>("x.bmp"), 1));
        EXPECT_EQ(last_error(job), cp1252("L'opzione non è applicabile al tipo di oggetto"));
        EXPECT_FALSE(lib().MRV_set_obj_option(job, logo.p(), MRV_OPT_OBJ_IMAGE_FILE,
                                              reinterpret_cast<mrv_value>("/manca/x.bmp"), 1));
        EXPECT_EQ(last_error(job), "Errore durante il caricamento di /manca/x.bmp");
        EXPECT_FALSE(lib().MRV_set_obj_option(job, ditta.p(), 9999, 0, 1));
        EXPECT_EQ(last_error(job), "Opzione non valida per l'oggetto <NUMERO>");
        // This code can be refused for reading with the same text as an unknown option.
        EXPECT_FALSE(
            lib().MRV_get_obj_option(job, ditta.p(), MRV_OPT_OBJ_MAKE_VARIABLE, &value, 1));
        EXPECT_EQ(last_error(job), "Opzione non valida per l'oggetto <NUMERO>");
        // The last argument decides what a missing object means: 0 lets the call succeed without
        // effect on any object, 1 makes it an error.
        EXPECT_TRUE(lib().MRV_set_obj_option(job, nothing.p(), MRV_OPT_OBJ_LEFT, 1, 0));
        EXPECT_FALSE(lib().MRV_set_obj_option(job, nothing.p(), MRV_OPT_OBJ_LEFT, 1, 1));
        EXPECT_EQ(last_error(job), "Variabile <NESSUNO> non trovata");
    });
}

TEST_F(InsideCallback, AListValueJoinsItsItemsOrTakesTheDefault) {
    long_string check;
    std::string printed_with;
    // The open is called directly instead of through run(), because run() refuses the print and
    // this test needs the PDF.
    const bool done = open_and_print("fatture", dir, [&](short job) {
        use_pdf_printer(job);
        const short_string name("INTESTAZIONE");
        const short_string fallback("X");
        const char* items[] = {"a", "b", "c"};
        const mrv_string_list list{3, items};
        // A count of zero with a null item pointer is a valid empty list, for which the default
        // text is passed.
        const mrv_string_list empty{0, nullptr};
        // Both calls must succeed for the print to go on. The second replaces the value set by the
        // first, so the PDF shows the joined items.
        return lib().MRV_set_textvar_listvalue(job, name.p(), &empty, fallback.p(), 1) &&
               lib().MRV_set_textvar_listvalue(job, name.p(), &list, fallback.p(), 1);
    });
    ASSERT_TRUE(done) << last_error(1);
    ASSERT_EQ(pdfs().size(), 1u);
    EXPECT_THAT(pdf_text(pdfs()[0]), HasSubstr("a,b,c"));
}

} // namespace
} // namespace morvrt_test
