/*
 * Checks how a help topic becomes an address and what happens when its page is opened. An address
 * is built from a location and a topic; a page in a folder must exist before it goes to the
 * opener, while a web location goes there directly. HelpTest passes an opener that records
 * addresses, so no browser is started.
 */
#include "model/help_topics.h"
#include "platform/ini_file.h"
#include "testkit/test_files.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace morv::test {
namespace {

const QString connection_topic = QString::fromLatin1(help_topic_connection);

TEST(HelpTopics, TheAddressIsLocationSeparatorTopicAndHtm) {
    struct Case {
        const char* location;
        const char* address;
    };
    // The cases cover a missing separator, one already present, and backslashes, which become
    // slashes. The same rule holds for folders and web locations.
    const Case cases[] = {
        {"/usr/share/morvane/help", "/usr/share/morvane/help/morvane/parametri_connessione_DB.htm"},
        {"/usr/share/morvane/help/",
         "/usr/share/morvane/help/morvane/parametri_connessione_DB.htm"},
        {"C:\\aiuto\\", "C:/aiuto/morvane/parametri_connessione_DB.htm"},
        {"https://aiuto.example/morv",
         "https://aiuto.example/morv/morvane/parametri_connessione_DB.htm"},
        {"http://aiuto.example/morv\\",
         "http://aiuto.example/morv/morvane/parametri_connessione_DB.htm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(help_address(connection_topic, QString::fromLatin1(c.location)),
                  QString::fromLatin1(c.address))
            << c.location;
}

struct HelpTest : ::testing::Test {
    // The opener captures this, so it must not outlive the test object.
    help_page_opener recorder() {
        return [this](const QString& address) {
            opened << address;
            return true;
        };
    }
    // One message must be shown and the opener must not have been called.
    void expect_unavailable() {
        ASSERT_EQ(script().shown().size(), 1u);
        EXPECT_EQ(script().shown()[0].text, "Aiuto non disponibile");
        EXPECT_EQ(script().shown()[0].caption, "AIUTO");
        EXPECT_TRUE(opened.isEmpty());
    }
    QStringList opened;
};

TEST_F(HelpTest, AnEmptyTopicIsNotAvailable) {
    // The result is true even though no page was opened, so it does not tell a caller whether the
    // help was found.
    EXPECT_TRUE(show_help_topic(QString(), temp_dir(), recorder()));
    expect_unavailable();
}

TEST_F(HelpTest, APageMissingFromTheHelpFolderIsNotAvailable) {
    EXPECT_TRUE(show_help_topic(connection_topic, temp_dir(), recorder()));
    expect_unavailable();
}

TEST_F(HelpTest, ThePageOfTheTopicIsOpened) {
    const QString folder = temp_dir();
    // The page lies in a morvane folder below the location, which has to exist before the file can
    // be put there.
    QDir(folder).mkpath(QStringLiteral("morvane"));
    const QString page = folder + QStringLiteral("/morvane/parametri_connessione_DB.htm");
    put_file(page, "<html></html>");
    EXPECT_TRUE(show_help_topic(connection_topic, folder, recorder()));
    EXPECT_EQ(opened, QStringList{page});
    EXPECT_TRUE(script().shown().empty());
}

TEST_F(HelpTest, AWebLocationIsOpenedWithoutLookingForAFile) {
    EXPECT_TRUE(
        show_help_topic(connection_topic, QStringLiteral("https://aiuto.example"), recorder()));
    EXPECT_EQ(opened, QStringList{QStringLiteral(
                          "https://aiuto.example/morvane/parametri_connessione_DB.htm")});
}

TEST(HelpLocation, TheSettingComesFirstElseThePagesBesideTheProgram) {
    // Checked before the setting is written, because from then on the setting wins over the
    // installed folder.
    EXPECT_TRUE(help_location().endsWith(QStringLiteral("/share/morvane/help"))) << help_location();
    morvane_ini().write_string(QStringLiteral("help"), QStringLiteral("location"),
                               QStringLiteral("https://aiuto.example/morvane"));
    EXPECT_EQ(help_location(), "https://aiuto.example/morvane");
}

// Every topic the programs open has its page among the pages that are installed.
TEST(HelpLocation, EveryTopicHasAnInstalledPage) {
    // The pages are looked up in the source tree, so a topic added without its page fails here
    // before anything is installed.
    const QString pages = source_dir() + QStringLiteral("/packaging/help");
    for (const char* topic : {help_topic_connection, help_topic_answer_format})
        EXPECT_TRUE(QFileInfo(help_address(QString::fromLatin1(topic), pages)).isFile()) << topic;
}

} // namespace
} // namespace morv::test
