// Where the configuration database is looked for.

#include "database/data_location.h"
#include "database/data_location_internal.h"
#include "database/database_target.h"
#include "temp_database.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <utility>

namespace dbn {
namespace {

using testing::TempDataRoot;

// Sets an environment variable (nullptr: unsets it) until destroyed.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            saved_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { saved_ ? ::setenv(name_, saved_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(DataLocation, PrimaryRootWhenItsProductFolderExistsElseTheUncheckedFallback) {
    TempDataRoot root;  // holds <root>/Corvell/Sonavis+/
    // A trailing "/" on either side does not double the separator.
    EXPECT_EQ(detail::ProductFolderUnder(root.Root() + "/", "/elsewhere"),
              root.Root() + "/Corvell/Sonavis+/");
    EXPECT_EQ(detail::ProductFolderUnder(root.Root() + "/Corvell", "/no/such/root/"),
              "/no/such/root/Corvell/Sonavis+/");
}

TEST(DataLocation, FallbackIsTheUsersDataFolderOrElseTheHomesLocalShare) {
    if (std::filesystem::is_directory("/var/lib/Corvell/Sonavis+")) {
        GTEST_SKIP() << "this machine has the machine-wide product folder";
    }
    ScopedVariable home("HOME", "/home/op/");
    const std::pair<const char*, const char*> cases[] = {
        {"/data/user", "/data/user/Corvell/Sonavis+/"},
        {"", "/home/op/.local/share/Corvell/Sonavis+/"},
        {nullptr, "/home/op/.local/share/Corvell/Sonavis+/"}};
    for (const auto& [xdg, folder] : cases) {
        ScopedVariable variable("XDG_DATA_HOME", xdg);
        EXPECT_EQ(GetProductFolder(), folder);
    }
}

TEST(DataLocation, OverrideAnswersForBothSourcesAndTheFileIsUsedAsAPath) {
    SetDataRootOverride("/srv/lab/");
    EXPECT_EQ(GetDatabaseFolder(), "/srv/lab/Corvell/Sonavis+/Database/");
    const std::string expected =
        "Provider=SQLite;Data Source=/srv/lab/Corvell/Sonavis+/Database/NewDB.mdb";
    EXPECT_EQ(BuildConnectionString(), expected);
    SetDataRootOverride(std::nullopt);
    EXPECT_NE(BuildConnectionString(), expected);

    // Roots with the connection string's own separators, quotes, blanks,
    // non-ASCII letters or a leading "-" reach the file path unchanged.
    for (const std::string root :
         {"/tmp/a;b", "/tmp/x=y", "/tmp/it's \"q\"", "/tmp/Zürich ö", "-lead"}) {
        SetDataRootOverride(root);
        EXPECT_EQ(GetDatabaseFilePath(), root + "/Corvell/Sonavis+/Database/NewDB.mdb");
        EXPECT_EQ(ResolveDatabaseTarget().location, GetDatabaseFilePath());
    }
    SetDataRootOverride(std::nullopt);
}

TEST(DataLocation, TheOptionWinsOverTheVariableAndTheVariableOverTheDerivedFile) {
    SetDataRootOverride("/srv/lab");
    const std::string derived = "/srv/lab/Corvell/Sonavis+/Database/NewDB.mdb";
    ScopedVariable variable("DBN_DATABASE", nullptr);
    EXPECT_EQ(ResolveDatabaseTarget().location, derived);
    {
        ScopedVariable set("DBN_DATABASE", "host=db.example dbname=cfg");
        EXPECT_TRUE(ResolveDatabaseTarget().IsServer());
        SetDatabaseOverride("/data/other.mdb");
        EXPECT_FALSE(ResolveDatabaseTarget().IsServer());
        EXPECT_EQ(ResolveDatabaseTarget().location, "/data/other.mdb");
        SetDatabaseOverride(std::nullopt);
    }
    {
        ScopedVariable empty("DBN_DATABASE", "");
        EXPECT_EQ(ResolveDatabaseTarget().location, derived);
    }
    SetDataRootOverride(std::nullopt);
}

TEST(DataLocation, TargetsAreServersOrFilesAndServersAreShownWithoutPassword) {
    struct Case {
        const char* text;
        bool server;
        const char* shown;
    };
    const Case cases[] = {
        {"postgresql://op:s3cret@db.example:5433/cfg?sslmode=require", true,
         "user=op dbname=cfg host=db.example port=5433 sslmode=require"},
        {"postgres:///cfg?host=/run/pg", true, "dbname=cfg host=/run/pg"},
        {"host=db dbname='my cfg' password=s3cret", true, "dbname='my cfg' host=db"},
        {"/tmp/a=b;c/NewDB.mdb", false, "/tmp/a=b;c/NewDB.mdb"},
        {"relative/New DB.mdb", false, "relative/New DB.mdb"},
        {"-x.mdb", false, "-x.mdb"},
    };
    for (const Case& c : cases) {
        const DatabaseTarget target = ParseDatabaseTarget(c.text);
        EXPECT_EQ(target.IsServer(), c.server) << c.text;
        EXPECT_EQ(target.location, c.text);
        EXPECT_EQ(DisplayName(target), c.shown) << c.text;
    }
}

}  // namespace
}  // namespace dbn
