// The catch ladders: which code each exception class leaves, in which ladder, and the read-and-
// reset of the operation code.
#include "BridgeGateWay/FailureCodes.h"

#include "BridgeGateWay/Exports.h"
#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/ReportServices.h"
#include "BridgeGateWay/VXRException.h"
#include "Utilities/Launch.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>

namespace {

// The errno value travels in the system category, so one helper can stand for a missing file, a
// full disk or a read-only volume. "op" is filler text, as the cases tell these errors apart by
// number alone.
boost::filesystem::filesystem_error fsError(int error)
{
    return boost::filesystem::filesystem_error("op", boost::system::error_code(error, boost::system::system_category()));
}

// One row of the table: raise is run inside ladder and must leave code. The name becomes the last
// part of the test's name, so it has to be unique in the table and hold only letters, digits and
// underscores.
struct LadderCase {
    const char* name;
    vxr::Ladder ladder;
    std::function<void()> raise;
    int code;
};

class Ladder : public testing::TestWithParam<LadderCase> { };

// Checks the code by both routes, the return value of runLaddered and the stored operation code,
// since a caller of the exports sees only the second.
TEST_P(Ladder, StoresTheCodeOfTheFirstMatchingClause)
{
    // The read also resets, so this drops a code that an earlier test in the same process may have
    // left.
    dllOperationFailed();
    EXPECT_EQ(vxr::runLaddered(GetParam().ladder, GetParam().raise), GetParam().code);
    EXPECT_EQ(dllOperationFailed(), GetParam().code);
    // The read just above took the code away. A second read that still gave it would make a later,
    // successful operation look failed.
    EXPECT_EQ(dllOperationFailed(), 0);
}

// Makes a callable that throws a default-constructed E by its exact type. Exceptions that need an
// argument, such as std::ios_base::failure, are thrown from a lambda in the table instead.
template <class E>
std::function<void()> raise()
{
    return [] { throw E(); };
}

// Several exceptions appear under two ladders because the ladder decides the code.
// CufflinksUnsupportedVersion leaves 20 under basicLadder, the same as UnsupportedVersion, but 25
// under fullLadder. GsnapReferenceDatabaseInputFileCopyFailed leaves the general 47 under
// basicLadder and 37 under its own task's ladder. ProcessLaunchItemNotFound leaves 47 under a
// report ladder and 16 under launchLadder. In the other direction, full_falls_to_basic shows that
// fullLadder still gives ExternalProcessFailed its basic code, 19. A new clause placed ahead of a
// broader or narrower one can change any of these pairs.
INSTANTIATE_TEST_SUITE_P(FailureCodes, Ladder,
    testing::Values(LadderCase { "basic_unsupported_version", vxr::basicLadder, raise<Services::UnsupportedVersion>(), 20 },
        LadderCase { "basic_not_found", vxr::basicLadder, raise<Services::ExternalProcessNotFound>(), 18 },
        LadderCase { "basic_failed", vxr::basicLadder, raise<Services::ExternalProcessFailed>(), 19 },
        LadderCase { "basic_params_unusable", vxr::basicLadder, raise<Services::CurrentParamsUnusable>(), 21 },
        LadderCase { "basic_installation", vxr::basicLadder, raise<Services::ServiceInstallationError>(), 22 },
        LadderCase { "basic_folder_missing", vxr::basicLadder, raise<ExternalDataHomeDNE>(), 9 },
        LadderCase { "basic_stream", vxr::basicLadder, [] { throw std::ios_base::failure("x"); }, 8 },
        LadderCase { "basic_fs_enoent", vxr::basicLadder, [] { throw fsError(ENOENT); }, 9 },
        LadderCase { "basic_fs_enospc", vxr::basicLadder, [] { throw fsError(ENOSPC); }, 10 },
        LadderCase { "basic_fs_eacces", vxr::basicLadder, [] { throw fsError(EACCES); }, 11 },
        LadderCase { "basic_fs_erofs", vxr::basicLadder, [] { throw fsError(EROFS); }, 12 },
        LadderCase { "basic_fs_enetreset", vxr::basicLadder, [] { throw fsError(ENETRESET); }, 13 },
        LadderCase { "basic_fs_enotdir", vxr::basicLadder, [] { throw fsError(ENOTDIR); }, 14 },
        LadderCase { "basic_fs_enodev", vxr::basicLadder, [] { throw fsError(ENODEV); }, 15 },
        LadderCase { "basic_fs_eexist", vxr::basicLadder, [] { throw fsError(EEXIST); }, 7 },
        LadderCase { "basic_vxr_exception", vxr::basicLadder, raise<LaunchFailure>(), 4 },
        LadderCase { "basic_other_standard", vxr::basicLadder, [] { throw std::runtime_error("x"); }, 47 },
        LadderCase { "basic_not_standard", vxr::basicLadder, [] { throw 5; }, 47 },
        LadderCase { "basic_cufflinks_version", vxr::basicLadder, raise<Services::CufflinksUnsupportedVersion>(), 20 },
        LadderCase { "basic_copy_failed", vxr::basicLadder, raise<Services::GsnapReferenceDatabaseInputFileCopyFailed>(), 47 },
        LadderCase { "full_cufflinks_version", vxr::fullLadder, raise<Services::CufflinksUnsupportedVersion>(), 25 },
        LadderCase { "full_samtools_missing", vxr::fullLadder, raise<Services::SamToolsExternalProcessNotFound>(), 24 },
        LadderCase { "full_fastqc_version", vxr::fullLadder, raise<Services::FastQcUnsupportedVersion>(), 34 },
        LadderCase { "full_java", vxr::fullLadder, raise<Services::JavaExternalProcessNotFound>(), 36 },
        LadderCase { "full_falls_to_basic", vxr::fullLadder, raise<Services::ExternalProcessFailed>(), 19 },
        LadderCase { "viewer_not_recognized", vxr::viewerLadder, raise<Services::ExternalProcessNotRecognized>(), 46 },
        LadderCase { "maq_copy", vxr::maqTaskLadder, raise<MaqInputFileCopyFailed>(), 39 },
        LadderCase { "gsnap_database_copy", vxr::gsnapDatabaseTaskLadder, raise<Services::GsnapReferenceDatabaseInputFileCopyFailed>(), 37 },
        LadderCase { "bwa_index_copy", vxr::bwaIndexTaskLadder, raise<Services::BwaIndexInputFileCopyFailed>(), 38 },
        LadderCase { "snp_report", vxr::snpReportLadder, raise<SnpReportService::SnpReportNotFound>(), 42 },
        LadderCase { "meth_report", vxr::methReportLadder, raise<MethReportService::MethReportNotFound>(), 43 },
        LadderCase { "rna_report", vxr::rnaTolerantReportLadder, raise<RnaTolerantReportService::RnaTolerantReportNotFound>(), 44 },
        LadderCase { "report_process_not_found", vxr::snpReportLadder, raise<HXUtilities::ProcessNotFound>(), 16 },
        LadderCase { "report_process_failed", vxr::snpReportLadder, raise<HXUtilities::ProcessFailed>(), 17 },
        LadderCase { "report_launch_item_missing", vxr::snpReportLadder, raise<HXUtilities::ProcessLaunchItemNotFound>(), 47 },
        LadderCase { "report_folder_missing", vxr::snpReportLadder, raise<ExternalDataHomeDNE>(), 9 },
        LadderCase { "report_stream", vxr::methReportLadder, [] { throw std::ios_base::failure("x"); }, 8 },
        LadderCase { "report_fs_enospc", vxr::rnaTolerantReportLadder, [] { throw fsError(ENOSPC); }, 10 },
        LadderCase { "report_vxr_exception", vxr::snpReportLadder, raise<LaunchFailure>(), 4 },
        LadderCase { "launch_fs_erofs", vxr::launchLadder, [] { throw fsError(EROFS); }, 12 },
        LadderCase { "launch_item_missing", vxr::launchLadder, raise<HXUtilities::ProcessLaunchItemNotFound>(), 16 },
        LadderCase { "launch_bad_alloc", vxr::launchLadder, raise<std::bad_alloc>(), 47 }),
    [](const testing::TestParamInfo<LadderCase>& info) { return std::string(info.param.name); });

// The stored code is a single slot and not a queue: a failure overwrites it, and only reading it
// clears it.
TEST(FailureCodes, LaterFailureWinsAndSuccessLeavesTheCode)
{
    dllOperationFailed();
    // Stores 19, which the next call replaces with 20 before anything has read it.
    vxr::runLaddered(vxr::basicLadder, [] { throw Services::ExternalProcessFailed(); });
    vxr::runLaddered(vxr::basicLadder, [] { throw Services::UnsupportedVersion(); });
    // A run that throws nothing must not write 0, or a success at the end of a sequence would hide
    // the failure before it. So 20 is still there to be read.
    vxr::runLaddered(vxr::basicLadder, [] {});
    EXPECT_EQ(dllOperationFailed(), 20);
    EXPECT_EQ(dllOperationFailed(), 0);
}

// Goes through the exports themselves, so it also covers which ladder each one runs under. Every
// path is absent, yet the three codes differ.
TEST(FailureCodes, ViewerExportsStoreTheirCodes)
{
    dllOperationFailed();
    // The missing folder gives 9, the same code as ExternalDataHomeDNE and ENOENT in the table
    // above.
    viewInTablet("/nonexistent/run/folder");
    EXPECT_EQ(dllOperationFailed(), 9);
    openSnpReport("/nonexistent/run/folder");
    EXPECT_EQ(dllOperationFailed(), 42) << "the report services test only the report file";
    // A missing file gives 16 here and not 9, the code launchLadder leaves for
    // ProcessLaunchItemNotFound. Each read in this test resets the code, so no export can pass on
    // the value of the one before.
    openExternalFile("/nonexistent/file.html");
    EXPECT_EQ(dllOperationFailed(), 16);
}

} // namespace
