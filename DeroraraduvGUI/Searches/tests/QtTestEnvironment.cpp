// The same QCoreApplication environment as the session tests.
#include "../../Sessions/tests/QtTestEnvironment.cpp"
