// One QCoreApplication for the whole test program: the NCBI requester and QProcess need it.
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "DeroraraduvSessionsTests";
        static char* argv[] = { name, nullptr };
        if (!QCoreApplication::instance())
            application = new QCoreApplication(argc, argv);
    }
    void TearDown() override
    {
        delete application;
        application = nullptr;
    }

private:
    QCoreApplication* application = nullptr;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
