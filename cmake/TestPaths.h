// The folders a test executable reads from: the checkout, the build, and its folder's tests/data.
// Every test source sees this header (rw_add_test_executable in cmake/RwTargets.cmake); the paths
// themselves live in one small file generated for each executable, so that no other object holds
// the checkout's absolute path and a compiler cache can share the objects between checkouts.
#pragma once

namespace rw_test_paths {
const char* sourceDir();
const char* binaryDir();
const char* testDataDir();
} // namespace rw_test_paths

#define RW_SOURCE_DIR (::rw_test_paths::sourceDir())
#define RW_BINARY_DIR (::rw_test_paths::binaryDir())
#define RW_TEST_DATA_DIR (::rw_test_paths::testDataDir())
