// The skeleton folder of this installation, found from the running program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "driver/installation.h"

namespace fs = std::filesystem;

TEST(DriverInstallation, SkeletonFolderBesideTheExecutable) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/usr/bin/murla", "/usr/bin/../share/murla"},
        {"/opt/murla-0.1/bin/murla", "/opt/murla-0.1/bin/../share/murla"},
        {"/murla", "/../share/murla"},
        {"", ""},
    };
    for (const auto &[executable, dir] : cases) EXPECT_EQ(skeleton_dir_beside(executable), dir) << executable;
}

// The running program here is this test program itself.
TEST(DriverInstallation, RunningExecutableIsThisProgram) {
    fs::path self = running_executable();
    EXPECT_TRUE(self.is_absolute()) << self;
    EXPECT_EQ(self.filename(), "unit_driver_installation");
    EXPECT_TRUE(fs::is_regular_file(self)) << self;
    EXPECT_EQ(installed_file("murla.sim"), skeleton_dir_beside(self.string()) + "/murla.sim");
}
