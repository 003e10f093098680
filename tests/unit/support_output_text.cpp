// The texts the output phase writes: kept in memory or in a temporary file
// of TMPDIR that has no name, read back whole and copied out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/cli_run.h"
#include "support/output_text.h"

using test_support::TempDir;

namespace {

// TMPDIR set to `folder` while the object lives.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string &folder) {
        if (const char *old = std::getenv("TMPDIR")) old_ = old;
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolder() {
        if (old_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", old_.c_str(), 1);
    }

private:
    std::string old_;
};

}  // namespace

// A large text goes to a file of TMPDIR that no name leads to, so that
// nothing is left behind however the run ends; a TMPDIR that takes no
// file leaves it to /tmp.
TEST(OutputText, TemporaryFileLeavesNoNameBehind) {
    TempDir dir;
    for (const std::string &folder : {dir.path(), dir.path() + "/missing"}) {
        SCOPED_TRACE(folder);
        TemporaryFolder tmpdir(folder);
        OutputText text("g.tbc", OutputText::Storage::temporary_file);
        const std::string big(100000, 'x');
        text.write(big);
        text.write("\nend\n");
        EXPECT_EQ(dir.files(), std::vector<std::string>{});
        EXPECT_EQ(text.text(), big + "\nend\n");
        EXPECT_EQ(text.lines().line_ends, 2);

        FILE *copy = std::tmpfile();
        ASSERT_TRUE(text.copy_to(copy));
        EXPECT_EQ(test_support::stream_contents(copy), big + "\nend\n");
        std::fclose(copy);
    }
}
