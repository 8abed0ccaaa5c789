/*
 * Exercises a registry-like settings store kept in an ini file, and the saving and restoring of
 * window geometry built on it. The tests write through one call and read back through another, so
 * key paths, case handling and defaults are checked as stored state. The application key is shared
 * state that outlives a test and takes part in the path of values stored without an explicit root,
 * so a test that depends on it sets it first and the fixture puts it back afterwards.
 */
#include "platform/settings_store.h"
#include "platform_ui/form_geometry.h"

#include "platform_testing.h"
#include "support/errors.h"
#include "testkit/testkit.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace morv {
namespace {

class SettingsStore : public ::testing::Test {
protected:
    // The first test expects "generic" on entry, so a key left behind by another test would break
    // it. TearDown also runs after a failed assertion.
    void TearDown() override { set_application_key(QStringLiteral("generic")); }
};

TEST_F(SettingsStore, ValuesLiveUnderTheApplicationKey) {
    EXPECT_EQ(application_key(), QStringLiteral("generic"));
    set_application_key(QStringLiteral("MORVANE"));
    // The backslash inside the subkey becomes a slash, so "a\b" and "fields" end up as a/b/fields
    // below the application key.
    EXPECT_EQ(program_key_path(QStringLiteral("a\\b"), QStringLiteral("fields")),
              QStringLiteral("software/MORVANE/a/b/fields"));

    write_registry_string(QString(), QStringLiteral("opzioni"), QStringLiteral("cartella report"),
                          QStringLiteral("/srv/report"));
    const QByteArray ini = test::read_file(test::config_dir() + QStringLiteral("/registry.ini"));
    // The first part of the path becomes the ini section. The remaining parts are joined with
    // backslashes in the entry's name, and a space is written as %20.
    EXPECT_TRUE(ini.contains("[software]")) << ini.constData();
    EXPECT_TRUE(ini.contains("MORVANE\\opzioni\\cartella%20report=/srv/report")) << ini.constData();

    // Found again without regard to case, as the registry does.
    set_application_key(QStringLiteral("morvane"));
    EXPECT_EQ(read_registry_string(QString(), QStringLiteral("OPZIONI"),
                                   QStringLiteral("Cartella Report"), QStringLiteral("none")),
              QStringLiteral("/srv/report"));
}

TEST_F(SettingsStore, DefaultOnlyWhenTheValueDoesNotExist) {
    EXPECT_EQ(read_registry_string(QStringLiteral("sub"), QStringLiteral("k"), QStringLiteral("v"),
                                   QStringLiteral("default")),
              QStringLiteral("default"));
    // A stored empty string counts as an existing value, so the next read gives the empty string
    // and not "default".
    write_registry_string(QStringLiteral("sub"), QStringLiteral("k"), QStringLiteral("v"),
                          QString());
    EXPECT_EQ(read_registry_string(QStringLiteral("sub"), QStringLiteral("k"), QStringLiteral("v"),
                                   QStringLiteral("default")),
              QString());
}

TEST_F(SettingsStore, KeysAreOpenedCreatedOrRefused) {
    const QString path = QStringLiteral("software/morvane");
    EXPECT_FALSE(registry_key_exists(path));
    // The second argument asks for read-only access and the third for creation. Without creation,
    // a missing key throws in either mode.
    EXPECT_THROW(TMyRegistry(path, true, false), Error);
    EXPECT_THROW(TMyRegistry(path, false, false), Error);

    TMyRegistry created(path, false, true);
    // The key was created as software/morvane, so this lookup and the backslash path below must
    // reach it despite different case and separators.
    EXPECT_TRUE(registry_key_exists(QStringLiteral("Software/MORVANE")));
    TMyRegistry read_only(QStringLiteral("SOFTWARE\\Morvane"), true, false);
    EXPECT_THROW(read_only.write_string(QStringLiteral("x"), {}), Error);

    delete_registry_key(path);
    EXPECT_FALSE(registry_key_exists(path));
}

TEST_F(SettingsStore, NumberedValues) {
    TMyRegistry key(QStringLiteral("software/generic/numbers"), false, true);
    key.write_numbered(0, 42);
    key.write_numbered(1, QStringLiteral("abc"));
    key.write_numbered(2, 0);
    key.write_numbered(3, QString());
    // The number serves as the value's name and the content is kept as text, so write_numbered(0,
    // 42) can be read as the string "42" under "0".
    EXPECT_EQ(key.read_string(QStringLiteral("0")), QStringLiteral("42"));
    EXPECT_EQ(key.read_numbered_int(0, 7), 42);
    EXPECT_EQ(key.read_numbered_int(1, 7), 0); // not a number
    // A stored zero gives the default 7, while the text "abc" gives 0. A caller therefore cannot
    // tell a stored zero from a missing value.
    EXPECT_EQ(key.read_numbered_int(2, 7), 7); // zero
    EXPECT_EQ(key.read_numbered_int(3, 7), 7); // empty
    EXPECT_EQ(key.read_numbered_int(9, 7), 7); // missing
}

TEST_F(SettingsStore, GeometryRoundTripByFormNameOrGivenName) {
    set_application_key(QStringLiteral("MORVANE"));
    QWidget form;
    form.setObjectName(QStringLiteral("objs_elenco"));
    form.setGeometry(110, 120, 330, 240);
    save_restore_geometry(form, true);
    EXPECT_EQ(
        read_registry_string(QString(), QStringLiteral("objs_elenco"), QStringLiteral("2"), {}),
        QStringLiteral("330"));

    QWidget again;
    again.setObjectName(QStringLiteral("objs_elenco"));
    // All four numbers differ from the saved ones, so a part that was not restored would show.
    again.setGeometry(1, 2, 50, 60);
    save_restore_geometry(again, false);
    EXPECT_EQ(again.geometry(), QRect(110, 120, 330, 240));

    QWidget fields;
    fields.setGeometry(5, 6, 70, 80);
    save_restore_geometry(fields, false, QStringLiteral("fields")); // never saved
    EXPECT_EQ(fields.geometry(), QRect(5, 6, 70, 80));
    // One stored value is enough for a restore to take place: the left edge becomes 15 and the
    // other parts fall back.
    write_registry_string(QString(), QStringLiteral("fields"), QStringLiteral("0"),
                          QStringLiteral("15"));
    save_restore_geometry(fields, false, QStringLiteral("fields"));
    // Missing top counts as 0; a missing size keeps the window's own.
    EXPECT_EQ(fields.geometry(), QRect(15, 0, 70, 80));
}

} // namespace
} // namespace morv
