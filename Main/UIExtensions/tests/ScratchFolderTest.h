// A test fixture with a fresh platform and a scratch folder of its own, removed afterwards.
#pragma once

#include "Main/UIExtensions/Path.h"
#include "Platform/PlatformReset.h"

#include <gtest/gtest.h>

#include <filesystem>

class ScratchFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        folder_ = (TemporaryFolderPath() / ("ui-extensions-" + Path::uniqueName().utf8())).ensureDirectory();
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder_.toFilesystemPath());
        Platform::ResetPlatformForTests();
    }
    Path folder_;
};
